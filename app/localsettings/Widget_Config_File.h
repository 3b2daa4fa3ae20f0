// The file page of the local settings: the folders of recordings, snapshots
// and status reports, the record file type and the disk-space alarm (a
// switch and a threshold in MB). It checks the threshold as it is typed and
// hands its values to the dialog, which stores them. Its hidden import row
// reads the devices of another installation's database.
#pragma once

#include <QWidget>

class TQAppSettings;
class Ui_Widget_Config_File;

class Widget_Config_File : public QWidget
{
    Q_OBJECT
public:
    // Below this many MB the disk-space alarm cannot be set.
    static constexpr int MinDiskFreeAlarm = 500;

    explicit Widget_Config_File(QWidget* parent = nullptr);
    ~Widget_Config_File() override;

    QString videoPath() const;
    QString picturePath() const;
    QString reportPath() const;
    // The index of the record type; -1 when the stored type has no entry.
    int RecordType() const;
    // The threshold field as a decimal number; 0 when it holds none.
    int diskFreeAlarm() const;
    bool isSetDiskFreeAlarm() const;
    // Puts 500 back into the threshold field with the tooltip that says why.
    void setDiskFreeAlarmDefault();
    void setDefault();

    // Reads and prepares the devices of the database file path; true when
    // the file could be read. Nothing is stored.
    bool ImportDeviceInfor(const QString& path);

private slots:
    void doComboBoxTextChanged();
    void dotextEditedResponse(const QString& freeDisk);
    void StateChangeRes(int state);
    void OnImportBtnClicked();
    void OnExportBtnClicked();

private:
    void init();
    void InitText();
    void showFieldTip(const QString& text);

    Ui_Widget_Config_File* m_ui;
    TQAppSettings* m_settings = nullptr;
    QString m_defaultImportFolder;
};
