// The local settings dialog: this computer's settings of the client, never a
// device's. A list of three pages (general, files, alarm sounds) beside the
// page shown; Save stores the values of all three pages at once, Default
// resets the page shown and stores nothing. The caller wraps it in a
// Dialog_Base and runs it; closing without Save drops the changes.
#pragma once

#include <Widget_DialogBase.h>

class Ui_Widget_Config;
class Widget_Config_File;
class Widget_Config_General;
class widget_config_alarmsound;

class Widget_Config : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Config(QWidget* parent = nullptr);
    ~Widget_Config() override;

    Widget_Config_General* generalPage() const { return m_general; }
    Widget_Config_File* filePage() const { return m_file; }
    widget_config_alarmsound* alarmSoundPage() const { return m_alarmSound; }

signals:
    // After every save: the log clean-up runs with the keeping time just
    // stored, and the local playback tree follows the recordings folder.
    void triggerTimer();
    void recordFilePathSwitchReq();

private slots:
    void setCurrentWidget(int index);
    void SaveSet();
    void DefaultSet();

private:
    void CreatConfigWidget();
    void CreateConnection();
    void SetStyle();
    void InitText();

    Ui_Widget_Config* m_ui;
    Widget_Config_General* m_general = nullptr;
    Widget_Config_File* m_file = nullptr;
    widget_config_alarmsound* m_alarmSound = nullptr;
};
