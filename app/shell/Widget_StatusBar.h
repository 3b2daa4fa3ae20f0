// The status dock's title bar: the Alarm (and hidden Event) button, clear,
// alarm sound, and at the right end auto-hide, maximise and fold. It keeps
// the dock's three states: folded or not, auto-hide on or off, docked or
// shown as a tab.
#pragma once

#include <QFrame>

class Model_Alarm;
class QPushButton;
class QToolButton;

class Widget_StatusBar : public QFrame
{
    Q_OBJECT
public:
    Widget_StatusBar(bool autoHide, bool collapsed, QWidget* parent = nullptr);
    // Writes the alarm sound switch back to its setting.
    ~Widget_StatusBar() override;

    bool isHide() const { return m_collapsed; }
    bool isAutoHide() const { return m_autoHide; }
    bool alarmSoundOn() const { return m_alarmSound; }
    bool inTab() const { return m_inTab; }
    void setInTab(bool inTab) { m_inTab = inTab; }
    // Shows or hides the auto-hide, maximise and hide buttons together.
    void setButtonVisiable(bool visible);

    QPushButton* alarmButton() const { return m_alarm; }
    QToolButton* clearButton() const { return m_clear; }
    QToolButton* autoHideButton() const { return m_autoHideBtn; }
    QToolButton* maxButton() const { return m_max; }
    QToolButton* hideButton() const { return m_hide; }
    QToolButton* alarmSoundButton() const { return m_alarmSoundBtn; }
    QWidget* counterStrip() const { return m_flicker; }

public slots:
    void setHide(bool hide);
    // As setHide, but only while auto-hide is on and the dock is docked.
    void setAutoHide(bool hide);
    void doAlarmInserted(Model_Alarm* alarm);

signals:
    void AlarmClicked();
    void EventClicked();
    void ClearClicked();
    void AutoHideClicked(bool on);
    void MaxClicked();
    void HideClicked(bool collapsed);
    void AlarmSoundClicked(bool on);

private slots:
    void btnAlarmClicked();
    void btnEventClicked();
    void btnClearClicked();
    void btnAutoHideClicked();
    void btnMaxClicked();
    void btnHideClicked();
    void btnAlarmSoundClicked();

private:
    void refreshIcons();

    bool m_inTab = false;
    QWidget* m_flicker;
    QPushButton* m_alarm;
    QPushButton* m_event;
    QToolButton* m_clear;
    QToolButton* m_autoHideBtn;
    QToolButton* m_max;
    QToolButton* m_hide;
    QToolButton* m_alarmSoundBtn;
    bool m_autoHide;
    bool m_collapsed;
    bool m_alarmSound;
};
