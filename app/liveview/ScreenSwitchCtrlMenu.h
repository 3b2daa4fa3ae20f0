// The page-switching pop-up of a live-view page. A page turns its wall's
// pages either on its own count-down (independent) or on the one clock of
// the device message hub that every synchronised page follows. The global
// setting lives in the settings file; a page's own in its saved layout.
//
// GUI thread only.
#pragma once

#include <QFrame>

class DevMsgDistributor;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabBar;
class QTabWidget;
class QTimer;
struct MainViewStatus;

class ScreenSwitchCtrlMenu : public QFrame
{
    Q_OBJECT
public:
    // The process-wide switching: its interval index, force sync and on.
    struct GlobalConfig
    {
        int interval = 0;
        bool forceSync = false;
        bool isOn = false;
    };

    // hub: the clock of synchronised switching; the locator's by default.
    explicit ScreenSwitchCtrlMenu(QWidget* parent = nullptr, DevMsgDistributor* hub = nullptr);
    ~ScreenSwitchCtrlMenu() override;

    // Seconds of interval index 1 to 5; an index outside counts as the
    // nearest end.
    static int intervalSeconds(int index);

    void getLastStatus(MainViewStatus& status) const;
    void restoreLastStatus(int interval, bool independent, bool isOn);
    // Stops this page's count-down and the global switching.
    void StopSwitchTimer();
    void InitText();

    bool isIndependent() const { return m_independent; }
    bool isRunning() const { return m_running; }
    int intervalIndex() const { return m_intervalIndex; }
    static const GlobalConfig& globalConfig() { return mGlobalConfig; }
    // Tests start from the state of a fresh process.
    static void resetGlobalStateForTest();

    QTabWidget* mTabWidget = nullptr;
    QRadioButton* mSoleIndependent = nullptr;
    QRadioButton* mSoleSyncGlobal = nullptr;
    QSlider* mSoleSlider = nullptr;
    QPushButton* mSoleApply = nullptr;
    QPushButton* mSoleStop = nullptr;
    QSlider* mGlobalSlider = nullptr;
    QCheckBox* mGlobalForceSync = nullptr;
    QPushButton* mGlobalApply = nullptr;
    QPushButton* mGlobalStop = nullptr;

signals:
    void autoSwitchScreenRequest();
    void updateRemainTicksRequest(QString text);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void processGlobalScreenSwitch();
    void processGlobalRemainTicks(int remaining);
    void processSoleScreenSwitch();
    void doSoleApplyBtnClicked();
    void doGlobalApplyBtnClicked();
    void doSoleStopBtnClicked();
    void doGlobalStopBtnClicked();
    void setSyncWithGlobal(bool on);
    void setIndependent(bool on);
    void doSyncWithGlobal();

private:
    void CreateWidget();
    QWidget* createPage(const char* name, QSlider*& slider, QPushButton*& apply, QPushButton*& stop,
                        QWidget* extra, QList<QLabel*>& marks);
    void writeGlobalConfig();
    void startGlobal();
    QString remainText(int seconds) const;

    DevMsgDistributor* m_hub;
    QTabBar* m_tabBar = nullptr;
    QTimer* m_timer;
    QLabel* m_heading = nullptr;
    QLabel* m_soleCaption = nullptr;
    QLabel* m_globalCaption = nullptr;
    QList<QLabel*> m_soleMarks;
    QList<QLabel*> m_globalMarks;
    bool m_independent = true;
    int m_intervalIndex = 1;
    bool m_running = false;
    int m_remaining = 0;
    int m_intervalSeconds = 0;

    static GlobalConfig mGlobalConfig;
    static bool mWasInitialized;
};
