// The management half of the local record page: loop recording settings,
// the save paths with their use flags, and the status table of the
// scheduled channels with Start and Stop for the ticked ones.
#pragma once

#include <QBasicTimer>
#include <QFrame>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TqFileComboBox;
class TQLocalRecordRunningInfoModel;
class TqTableView;

class Widget_local_record_RunningInfo : public QFrame
{
    Q_OBJECT
public:
    // model: the status table shown, the process's when null.
    explicit Widget_local_record_RunningInfo(QWidget* parent = nullptr, TQLocalRecordRunningInfoModel* model = nullptr);
    // Writes the save-path list to the settings file.
    ~Widget_local_record_RunningInfo() override;

    QCheckBox* loopBox() const { return m_pCheckLoop; }
    QCheckBox* autoDeleteBox() const { return m_pChkAutoDel; }
    QLineEdit* durationField() const { return m_pEditDurationDay; }
    QTableWidget* diskTable() const { return m_pTableDisk; }
    QCheckBox* diskHeaderBox() const { return m_headerBox; }
    TqTableView* infoTable() const { return m_pTableInfo; }
    QGroupBox* diskGroup() const { return m_pGroupBoxDisk; }
    QPushButton* showOrHideButton() const { return m_pBtnShowOrHide; }
    QPushButton* saveButton() const { return m_pBtnSave; }
    QPushButton* startButton() const { return m_pBtnStart; }
    QPushButton* stopButton() const { return m_pBtnStop; }

signals:
    void StopOrStartRecord(bool loop);

public slots:
    void OnShowOrHideDisk();
    void OnSave();
    void OnStartCheckedRecord();
    void OnStopCheckedRecord();
    void OnDiskItemCheckeChanged(int row, int column);
    void OnDiskItemDoubleClick(QTableWidgetItem* item);
    void currentItemChangedRes(QTableWidgetItem* current, QTableWidgetItem* previous);
    void currentIndexChangedRes(const QString& folder);
    void OnCheckDisk();
    void OnLoopStateChanged();
    void onHeaderClicked(int section);

protected:
    // While the page shows, the save paths' sizes follow the disks.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateWidget();
    void CreateConnection();
    void InitText();
    // Puts the chooser's folder into its cell and takes the chooser out.
    void closeChooser(QTableWidgetItem* item);

    QGroupBox* m_pGroupBoxDisk = nullptr;
    QCheckBox* m_pCheckLoop = nullptr;
    QLineEdit* m_pEditDurationDay = nullptr;
    QCheckBox* m_pChkAutoDel = nullptr;
    QTableWidget* m_pTableDisk = nullptr;
    QCheckBox* m_headerBox = nullptr;
    QPushButton* m_pBtnSave = nullptr;
    QPushButton* m_pBtnShowOrHide = nullptr;
    QGroupBox* m_pGroupBoxInfo = nullptr;
    TqTableView* m_pTableInfo = nullptr;
    QPushButton* m_pBtnStart = nullptr;
    QPushButton* m_pBtnStop = nullptr;
    QWidget* m_labels[2] = {nullptr, nullptr};
    TqFileComboBox* m_chooser = nullptr;
    TQLocalRecordRunningInfoModel* m_model;
    QBasicTimer m_spaceTimer;
};
