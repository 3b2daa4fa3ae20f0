// The live-view page: the channel tree on the left, the video wall in the
// middle and a bottom bar with the date panel, the wall-wide commands, the
// page buttons and the page text. It turns the tree's double clicks, drags
// and menu entries into wall operations, keeps the bottom bar in step with
// the selected cell, runs the commands of the tree's device menu, and saves
// and restores its wall for the window layout file. Several pages may exist,
// one per live-view tab; each has the object name "mainview". The shell
// reaches it as a PageKind.
//
// GUI thread only.
#pragma once

#include <PageKind.h>

#include <QFrame>
#include <QModelIndex>
#include <QPointer>
#include <QVector>

class MainViewTree;
class PreviewVideoFrame;
class TQGroupChannel;
class TQGroupDevice;
class TQVideoScreen;
class DeviceClockSetter;
class LivePageBar;
class LiveStreamSwitcher;
class LiveTalk;
class LiveTreeCommands;
class TQGroup;
class Widget_MainView_Date;
class Widget_MainView_LayoutMenu;
class Widget_MainView_PTZ;
class WallPtzControl;
class ScreenSwitchCtrlMenu;
struct MainViewStatus;
struct ViewStatus;

namespace Ui {
class Widget_MainView;
}

class Widget_MainView : public QFrame, public PageKind
{
    Q_OBJECT
public:
    explicit Widget_MainView(QWidget* parent = nullptr);
    ~Widget_MainView() override;

    // The first layout index whose cell count is at least n (17, the
    // 128-cell layout, when none is).
    static int layoutIndexFor(int n);

    QWidget* getParent1() const { return hostWindow(); }
    void setParent1(QWidget* host) { setHostWindow(host); }

    void getLastStatus(MainViewStatus& status) const;
    void restoreLastStatus(const MainViewStatus& status);
    bool isPreviewing() const;
    // Stops the wall, remembering its channels for restorePreview().
    void stopAllPreview();
    // Reopens what stopAllPreview() closed; the tab widget calls it each
    // time the page is shown.
    void restorePreview();
    void syncMainViewSoundBtn();

    // PageKind: busy while previewing; stopping and becoming current stop and
    // reopen the wall; the wall is its record in the window layout file.
    bool isBusy() const override { return isPreviewing(); }
    void stopBusy() override { stopAllPreview(); }
    void becameCurrent() override { restorePreview(); }
    void saveStatus(ViewStatus& status) override;
    void restoreStatus(const ViewStatus& status) override;
    void autoStart() override;

    TQVideoScreen* videoScreen() const { return m_wall; }
    MainViewTree* groupTree() const;
    int layoutIndex() const { return m_layoutIndex; }
    Widget_MainView_LayoutMenu* layoutMenu() const { return m_layoutMenu; }
    DeviceClockSetter* clockSetter() const { return m_clockSetter; }
    LiveTalk* talk() const { return m_talk; }
    WallPtzControl* ptzControl() const { return m_ptz; }
    // The PTZ panel docked under the tree, which only Brelvane shows: built
    // at the first call, so the other editions never build it.
    Widget_MainView_PTZ* dockedPtzPanel();
    ScreenSwitchCtrlMenu* switchMenu() const { return m_switchMenu; }

public slots:
    void showLayoutMenu();
    void showScreenAutoSwitchMenu();
    void switchScreenLayout(int index);
    void ChangeScreenLayout(int chCount);
    void showGroupList();
    void openAllChannel();
    void closeAllChannel();
    void remoteConfig();
    // Two-way talk with the tree's current device, on or off by whether its
    // device holds one; the argument is not used.
    void devDualTalk(bool);
    void subscribeAlarm(bool on);
    void setDevTimeAll();
    void syncCurrentVideo(QModelIndex index);
    void doTreeItemDoubleClicked(QModelIndex index);
    void doSyncCurrentTreeIndex(QModelIndex index);
    void doCurVideoStatusChanged(PreviewVideoFrame* cell);
    void doSoundButtonClicked();
    void doRecordButtonClicked();
    void doCaptureButtonClicked();
    void doStopAllClicked();
    void startOrStopAllPreview();

    // The stream a channel opens on, stored with it and applied to a tile
    // that shows it. A null argument means the tree's current item, which
    // must then be of that kind.
    void mainStream(TQGroupChannel* channel = nullptr);
    void subStream(TQGroupChannel* channel = nullptr);
    void mobileStream(TQGroupChannel* channel = nullptr);
    void mainStreamAll1(TQGroupDevice* device = nullptr);
    void subStreamAll1(TQGroupDevice* device = nullptr);
    void mobileStreamAll1(TQGroupDevice* device = nullptr);
    void mainStreamAll();
    void subStreamAll();
    // The stream-mode button: the selected cell between the main stream
    // and its reduced one.
    void doSwitchAllStreamMode();

protected:
    // The device's end of a talk (event 1011, code 350).
    void customEvent(QEvent* event) override;

public:
    // Every channel of every group on its device's reduced stream.
    void SwitchStreamToSD();
    int streamMode() const;
    // A resource-load guard for moving running tiles to the main or the
    // sub stream; nothing measures it yet.
    void setLoadPercent(int percent) { m_loadPercent = percent; }

private:
    TQGroupChannel* currentGroupChannel() const;
    void Init();
    void SetStyle();
    void CreateConnection();
    void InitText();
    // The group device of the tree's current index; null for another item.
    TQGroupDevice* currentGroupDevice() const;
    // The group of the tree's current index; null for another item.
    TQGroup* currentGroup() const;
    void setIcon(QWidget* button, const char* icon);

    QVector<int> m_layoutCounts;
    int m_layoutIndex = 1;
    TQVideoScreen* m_wall = nullptr;
    Ui::Widget_MainView* ui;
    Widget_MainView_LayoutMenu* m_layoutMenu;
    Widget_MainView_Date* m_date = nullptr;
    DeviceClockSetter* m_clockSetter;
    LiveTalk* m_talk;
    WallPtzControl* m_ptz = nullptr;
    Widget_MainView_PTZ* m_dockedPtz = nullptr;
    // What the selected cell allows the docked panel, kept for a panel built
    // after the selection.
    bool m_dockedPtzAllowed = true;
    ScreenSwitchCtrlMenu* m_switchMenu;
    LiveStreamSwitcher* m_streams = nullptr;
    LivePageBar* m_bar = nullptr;
    LiveTreeCommands* m_commands = nullptr;
    int m_loadPercent = 0;
};
