// The local playback page: a tree of the channels with local recordings,
// a calendar marking their recording days, Search binding the ticked
// channels to windows 0, 1, 2 ... with that day's files, and Play running
// every window's day alone or all in one synchronised group; the ruler
// under the windows shows the selected window's files and seeks.
#pragma once

#include <PageKind.h>

#include <QDate>
#include <QFrame>
#include <QVector>

class QCheckBox;
class QLabel;
class QGridLayout;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeView;
class TQGroupChannel;
class TQTreeModel;
class TqCalendar;
class Widget_Playback_TimeCtrl;
class Widget_local_Playback_Video;
struct _TQ_PREVIEW_;

class widget_local_playback : public QFrame, public PageKind
{
    Q_OBJECT
public:
    static constexpr int kWindows = 32;

    explicit widget_local_playback(QWidget* host, TQTreeModel* model = nullptr);
    ~widget_local_playback() override;

    bool isPlaying() const;
    void stopAllPlayback() { stop(); }
    bool isBusy() const override { return isPlaying(); }
    void stopBusy() override { stop(); }
    // The group tree deleted a channel: windows showing it stop and forget
    // it.
    void deletePlaybackChannel(TQGroupChannel* channel);

    Widget_local_Playback_Video* window(int index) const { return m_windows.value(index); }
    Widget_Playback_TimeCtrl* ruler() const { return m_ruler; }
    TqCalendar* calendar() const { return m_calendar; }
    QTreeView* tree() const { return m_tree; }
    QCheckBox* synchronous() const { return m_synchronous; }
    bool hasGroup() const { return m_group != nullptr; }
    int selectedWindow() const { return m_selected; }
    // The group's play mode (2 without a group) and the speed label's text.
    int groupMode() const { return m_groupMode; }
    QString speedText() const;
    // Cells shown by the window grid: 1, 4, 9 or 16.
    void setLayoutCells(int cells);

public slots:
    void searchRecFilesByMonth();
    void searchRecFilesByDay();
    void clearAllRecfiles();
    void play();
    void pause();
    void stop();
    void fast();
    void slow();
    void changePlayPos(const QTime& time, int row);
    void selectWindow(int index);

private slots:
    void changeSysPointerTimer();
    void playStatusChangeRes(bool playing);
    void updateSpeedStatus(int mode, bool synchronised);
    void unbindRemovedRows(const QModelIndex& parent, int first, int last);

private:
    void CreateWidget();
    void CreateConnection();
    void InitText();
    void readBar(int index);
    void placeWindows();
    void setGroupMode(int mode);

    TQTreeModel* m_model;
    QTreeView* m_tree = nullptr;
    TqCalendar* m_calendar = nullptr;
    QCheckBox* m_synchronous = nullptr;
    QPushButton* m_search = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_pause = nullptr;
    QToolButton* m_stop = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QLabel* m_speed = nullptr;
    QWidget* m_videos = nullptr;
    QGridLayout* m_grid = nullptr;
    Widget_Playback_TimeCtrl* m_ruler = nullptr;
    QVector<Widget_local_Playback_Video*> m_windows;
    QTimer* m_pointerTimer = nullptr;
    void* m_groupHandle = nullptr;
    _TQ_PREVIEW_* m_group = nullptr;
    int m_groupMode = 2;
    int m_cells = 4;
    int m_selected = 0;
};
