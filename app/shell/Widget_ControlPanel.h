// The launcher page of the main window: one large button per module and a
// box below that describes the module under the mouse. A click only emits
// the module's request; the main window opens the page. A module whose page
// (or dialog) no linked subsystem offers has its button disabled.
#pragma once

#include <QFrame>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TQToolButton;
class ToolButton;

class Widget_ControlPanel : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_ControlPanel(QWidget* parent = nullptr);

    // The thirteen buttons in declaration order, and the information box.
    QList<TQToolButton*> buttons() const;
    QLabel* infoLabel() const { return m_info; }
    // The description shown for a button's text: the first of texts 910 to
    // 921 it equals picks its row; 926 gets the program's file name.
    static QString descriptionFor(const QString& buttonText, const QString& applicationFilePath);
    // Enables each button whose page or dialog the catalogue offers.
    void refreshAvailability();

signals:
    void mainviewRequest();
    void playbackRequest();
    void logRequest();
    void accountRequest();
    void deviceRequest();
    void systemRequest();
    void importRequest();
    void fileRequest();
    void eMapRequest();
    void localPlayBackRequest();
    void localRecordScheduleReq();
    void AlarmConfigReq();
    void GetDevInfoReq();

protected:
    // Lets the style sheet's background show on the page.
    void paintEvent(QPaintEvent* event) override;

private slots:
    void showInfo(ToolButton* const btn);

private:
    void CreateWidget();
    void CreateConnetion();
    void CreateLayout();
    void SetStyle();

    QVBoxLayout* m_outer;
    QGridLayout* m_grid;
    QHBoxLayout* m_row;
    QLabel* m_info;
    TQToolButton* m_mainview;
    TQToolButton* m_playback;
    TQToolButton* m_log;
    TQToolButton* m_account;
    TQToolButton* m_device;
    TQToolButton* m_system;
    TQToolButton* m_import;
    TQToolButton* m_file;
    TQToolButton* m_emap;
    TQToolButton* m_localPlayback;
    TQToolButton* m_localRecordSchedule;
    TQToolButton* m_alarmConfig;
    TQToolButton* m_devInfo;
};
