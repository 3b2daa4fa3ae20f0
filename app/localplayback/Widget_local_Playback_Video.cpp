#include "Widget_local_Playback_Video.h"
#include "TqLocalIndexObject.h"

#include <CXmlLanguage.h>
#include <LocalPlaybackAdapter.h>
#include <MimeData.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <PlaybackModes.h>
#include <QTQCodeEvent.h>
#include <TQAppSettings.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>
#include <TQTreeModel.h>
#include <Widget_Video.h>
#include <Widget_Video_Controlbar.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

const QString Widget_local_Playback_Video::DragFormat = QStringLiteral("Local-preview-video-drag");

namespace {

constexpr int kEndOfList = 11;

const char* const kUnselectedStyle = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(0,0,0);}";
const char* const kSelectedStyle = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(255,255,0);}";
const char* const kSelectedStylePelma = "QFrame#ui_Widget_local_Playback_Video{border:1px solid rgb(255,153,0);}";

using WindowDrag = MimeData<QPointer<Widget_local_Playback_Video>>;

tagMYRECT myRect(const QRect& r)
{
    return tagMYRECT{r.left(), r.top(), r.right(), r.bottom()};
}

bool slowSky()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && (s->bool_support_company_GIRU || s->bool_support_company_KOZ);
}

// The window a drag of this process carries; null for anything else.
Widget_local_Playback_Video* draggedWindow(const QMimeData* mime)
{
    const WindowDrag* drag = WindowDrag::from(mime);
    const QPointer<Widget_local_Playback_Video>* window =
        drag ? drag->data(Widget_local_Playback_Video::DragFormat) : nullptr;
    return window ? window->data() : nullptr;
}

} // namespace

Widget_local_Playback_Video::Widget_local_Playback_Video(TQTreeModel* model, int index, TqLocalIndexObject* selection,
                                                         QWidget* parent)
    : QFrame(parent)
    , m_model(model)
    , m_index(index)
    , m_selection(selection)
    , m_surface(new Widget_Video(this))
{
    setObjectName(QStringLiteral("ui_Widget_local_Playback_Video"));
    resize(400, 269);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAcceptDrops(true);
    setMouseTracking(true);
    setStyleSheet(QString::fromLatin1(kUnselectedStyle));
    m_surface->setObjectName(QStringLiteral("video"));
    // Presses on the picture are the window's: selection, menu, drag. In
    // zoom mode the surface watches them too, for the band in its pixels.
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_surface->installEventFilter(this);
    buildControls();
    changeBtnStatus(0, false);
    m_titleTimer = new QTimer(this);
    m_titleTimer->setInterval(1000);
    connect(m_titleTimer, &QTimer::timeout, this, qOverload<>(&Widget_local_Playback_Video::SetTitelTime));
}

Widget_local_Playback_Video::~Widget_local_Playback_Video()
{
    // A group member is the page's to stop.
    if (m_play && !m_synchronised)
        stop();
    if (m_selection && m_selection->m_selectedVideo == this)
        m_selection->m_selectedVideo = nullptr;
}

void Widget_local_Playback_Video::buildControls()
{
    struct ButtonDef {
        Control control;
        const char* icon;
        int iconSize;
        int text;
        void (Widget_local_Playback_Video::*slot)();
    };
    const ButtonDef buttons[] = {
        {Play, "mainview-play", 16, 1240, qOverload<>(&Widget_local_Playback_Video::play)},
        {Pause, "playback-stop", 16, 1241, &Widget_local_Playback_Video::pause},
        {Stop, "playback-exit", 16, 1242, &Widget_local_Playback_Video::stop},
        {Fast, "playback-forward", 16, 1244, &Widget_local_Playback_Video::fast},
        {Slow, slowSky() ? "playback-back_sky" : "playback-back", 16, 1243, &Widget_local_Playback_Video::slow},
        {Single, "playback-ff", 16, 1245, &Widget_local_Playback_Video::single},
        {Zoom, "playback-zoomout", 20, 1236, &Widget_local_Playback_Video::zoom},
        {Capture, "playback-capture", 16, 1237, &Widget_local_Playback_Video::capture},
        {Record, "playback-record", 16, 1238, &Widget_local_Playback_Video::record},
        {Sound, "playback-sound_off", 16, 1239, &Widget_local_Playback_Video::sound},
    };
    m_menu = new QMenu(this);
    for (const ButtonDef& s : buttons) {
        auto* b = new QToolButton(this);
        b->setIcon(icon(s.icon));
        b->setIconSize(QSize(s.iconSize, s.iconSize));
        b->setFixedSize(s.iconSize, s.iconSize);
        b->setToolTip(LoadStringFromID(s.text));
        connect(b, &QToolButton::clicked, this, s.slot);
        // The operation runs first, then the window is selected; the sound
        // selects the window itself.
        if (s.control != Sound)
            connect(b, &QToolButton::clicked, this, qOverload<>(&Widget_local_Playback_Video::setSelected));
        m_buttons[s.control] = b;
        auto* a = new QAction(icon(s.icon), LoadStringFromID(s.text), this);
        // The stop entry runs after the menu has closed.
        connect(a, &QAction::triggered, this, s.slot, s.control == Stop ? Qt::QueuedConnection : Qt::AutoConnection);
        m_actions[s.control] = a;
    }
    QList<QToolButton*> first{m_buttons[Play], m_buttons[Pause], m_buttons[Stop],
                              m_buttons[Slow], m_buttons[Fast],  m_buttons[Single]};
    QList<QToolButton*> second{m_buttons[Zoom], m_buttons[Capture], m_buttons[Record], m_buttons[Sound]};
    m_bar = new Widget_Video_Controlbar(this, first, second);
    m_bar->hide();

    const auto pageAction = [this](PageAction which, const char* iconName, int text) {
        auto* a = new QAction(icon(iconName), text ? LoadStringFromID(text) : QString(), this);
        m_pageActions[which] = a;
        return a;
    };
    pageAction(PreScreenAction, "local_playback_pre", 568);
    pageAction(NextScreenAction, "local_playback_next", 570);
    pageAction(FullScreenAction, "mainview-fullscreen", 1233);
    // Made for the page's all-channels sound, not placed in the menu.
    pageAction(OpenAllSoundAction, "playback-sound_on", 1248);
    pageAction(CloseAllSoundAction, "playback-sound_off", 1249);

    m_menu->addActions({m_actions[Play], m_actions[Pause], m_actions[Stop], m_actions[Fast], m_actions[Slow],
                        m_actions[Single], m_pageActions[PreScreenAction], m_pageActions[NextScreenAction]});
    m_menu->addSeparator();
    m_menu->addActions({m_actions[Zoom], m_actions[Capture], m_actions[Record], m_actions[Sound]});
    m_menu->addSeparator();
    m_menu->addAction(m_pageActions[FullScreenAction]);
}

QString Widget_local_Playback_Video::title() const
{
    return m_channel ? m_channel->Name : QString();
}

void Widget_local_Playback_Video::setChannel(TQGroupChannel* channel)
{
    if (channel)
        m_channel = channel;
}

void Widget_local_Playback_Video::clearChannelInfo()
{
    if (m_play)
        return;
    m_channel = nullptr;
    m_hasFiles = false;
    m_bar->hide();
    changeBtnStatus(0, m_synchronised);
    if (isSelected())
        setSelected(false);
}

void Widget_local_Playback_Video::showVideoCtrlBar(bool hasFiles)
{
    m_hasFiles = hasFiles;
    if (!hasFiles)
        m_bar->hide();
    changeBtnStatus(0, m_synchronised);
}

LocalPlaybackAdapter& Widget_local_Playback_Video::adapter()
{
    return TQSeam<LocalPlaybackAdapter>::one();
}

QIcon Widget_local_Playback_Video::icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

const TQAppSettings* Widget_local_Playback_Video::settings()
{
    return Model_ServiceLocator::getSettings();
}

bool Widget_local_Playback_Video::isSelected() const
{
    return m_selection && m_selection->m_selectedVideo == this;
}

void Widget_local_Playback_Video::SetTitelTime()
{
    if (!m_play || !m_channel || !m_handle)
        return;
    const QDateTime at = playedTime();
    if (at.isValid() && !m_synchronised)
        emit updateTimeposForPlay(at.time());
}

// ---- buttons ------------------------------------------------------------------

void Widget_local_Playback_Video::setControls(bool enabled, std::initializer_list<Control> which)
{
    for (Control c : which) {
        m_buttons[c]->setEnabled(enabled);
        m_actions[c]->setEnabled(enabled);
    }
}

void Widget_local_Playback_Video::changeBtnStatus(int, bool sync)
{
    m_synchronised = sync;
    const int mode = m_mode;
    const bool moving = mode == PlaybackModes::Normal || PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode);
    if (sync) {
        setControls(false, {Play, Pause, Stop, Fast, Slow, Single});
        if (moving)
            setControls(true, {Zoom, Capture, Record, Sound});
        else if (mode == PlaybackModes::Stopped || mode == PlaybackModes::Paused)
            setControls(false, {Zoom, Capture, Record, Sound});
    } else if (mode == PlaybackModes::Normal) {
        setControls(true, {Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
        setControls(false, {Play});
    } else if (mode == PlaybackModes::Stopped) {
        setControls(false, {Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
        setControls(m_hasFiles, {Play});
    } else if (mode == PlaybackModes::Paused) {
        setControls(true, {Play, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
        setControls(false, {Pause});
    } else if (PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode) || mode == PlaybackModes::Single) {
        setControls(true, {Play, Pause, Stop, Fast, Slow, Single, Zoom, Capture, Record, Sound});
    }
    if (isSelected())
        emit speedStatusChanged(m_mode, m_synchronised);
}

// ---- digital zoom ----------------------------------------------------------------

void Widget_local_Playback_Video::zoom()
{
    if (!m_handle || !m_play)
        return;
    if (!m_zoomMode) {
        if (adapter().registerDraw(m_handle, m_play, &Widget_local_Playback_Video::DrawCallback, this, m_surface)
            != 0)
            return;
        // The cursor's hot spot is the middle of the pixmap.
        m_surface->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_zoomMode = true;
    } else {
        adapter().registerDraw(m_handle, m_play, nullptr, this, m_surface);
        tagMYRECT whole = myRect(QRect());
        adapter().setViewArea(m_handle, m_play, whole, 0, 0);
        m_surface->unsetCursor();
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_zoomMode = false;
    }
    m_zoomBand.reset();
}

bool Widget_local_Playback_Video::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface || !m_zoomMode)
        return QFrame::eventFilter(watched, event);
    const TQZoomBand::Reaction reaction = m_zoomBand.mouseEvent(event, m_surface->size());
    // A failure (the picture's size not known yet) leaves the picture as
    // it was; the area is kept all the same.
    if (reaction.view) {
        tagMYRECT area = myRect(reaction.view->area);
        adapter().setViewArea(m_handle, m_play, area, reaction.view->surface.width(),
                              reaction.view->surface.height());
    }
    if (reaction.repaint)
        m_surface->update();
    // The press goes on to the window: it selects it and opens its menu.
    return QFrame::eventFilter(watched, event);
}

void Widget_local_Playback_Video::DrawCallback(void*, unsigned viewWidth, unsigned viewHeight, void* user, unsigned,
                                               unsigned)
{
    static_cast<Widget_local_Playback_Video*>(user)->m_zoomBand.draw(viewWidth, viewHeight);
}

// ---- selection -----------------------------------------------------------------------

void Widget_local_Playback_Video::selected(bool on)
{
    const TQAppSettings* s = settings();
    const char* style = !on ? kUnselectedStyle : (s && s->bool_support_company_PELMA) ? kSelectedStylePelma : kSelectedStyle;
    setStyleSheet(QString::fromLatin1(style));
}

void Widget_local_Playback_Video::setSelected(bool select)
{
    if (!m_selection || m_selection->m_selectedVideo == this)
        return;
    if (Widget_local_Playback_Video* previous = m_selection->m_selectedVideo) {
        previous->selected(false);
        previous->closeSoundSwitchVideo();
    }
    if (select && m_channel) {
        m_selection->m_selectedVideo = this;
        selected(true);
        openSoundSwitchVideo();
    } else {
        m_selection->m_selectedVideo = nullptr;
    }
    emit videoSelected2profressbarSel();
    emit curIndexChanged();
    emit speedStatusChanged(m_mode, m_synchronised);
}

// ---- adapter messages ------------------------------------------------------------------

void Widget_local_Playback_Video::customEvent(QEvent* event)
{
    if (int(event->type()) != kPlayMessage)
        return;
    const auto* e = static_cast<QTQCodeEvent*>(event);
    if (e->code() != kEndOfList || reinterpret_cast<quintptr>(e->user()) != m_playToken || !m_handle)
        return;
    // A group ends as a whole, stopped by the page.
    if (m_synchronised) {
        emit filePlayEnd();
        return;
    }
    stop();
    emit filePlayEnd();
}

// ---- frame, bar, mouse ------------------------------------------------------------------

void Widget_local_Playback_Video::placeSurface(bool barShown)
{
    const int w = width();
    const int h = height();
    const int barHeight = m_bar->height();
    if (barShown) {
        m_surface->setGeometry(1, 1, w - 2, h - barHeight - 3);
        m_bar->setGeometry(1, h - barHeight - 2, w - 2, barHeight);
    } else {
        m_surface->setGeometry(1, 1, w - 2, h - 2);
        m_bar->setGeometry(1, h - barHeight, w - 2, barHeight);
    }
}

void Widget_local_Playback_Video::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeSurface(false);
}

void Widget_local_Playback_Video::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    if (!m_channel)
        return;
    placeSurface(true);
    if (m_hasFiles) {
        m_bar->show();
        m_bar->raise();
    }
}

void Widget_local_Playback_Video::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    // The pointer may only have moved onto the bar's pop-up over the window.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_bar->setMenuHide();
        m_bar->hide();
    }
    placeSurface(false);
}

void Widget_local_Playback_Video::prepareMenu()
{
    const bool full = m_selection && m_selection->videosFullScreen();
    m_pageActions[FullScreenAction]->setText(LoadStringFromID(full ? 1232 : 1233));
    m_actions[Record]->setText(LoadStringFromID(m_recording ? 1234 : 1235));
    m_actions[Sound]->setText(LoadStringFromID(m_soundOpen ? 1247 : 1246));
    m_actions[Sound]->setIcon(icon(m_soundOpen ? "playback-sound_off" : "playback-sound_on"));
    const TQAppSettings* s = settings();
    const bool multi = s && s->enableMultiSound.value();
    m_pageActions[OpenAllSoundAction]->setEnabled(multi);
    m_pageActions[CloseAllSoundAction]->setEnabled(multi);
}

void Widget_local_Playback_Video::mousePressEvent(QMouseEvent* event)
{
    setSelected(true);
    if (event->button() == Qt::RightButton) {
        prepareMenu();
        m_menu->popup(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        m_dragPressPos = event->position().toPoint();
        m_leftHeld = true;
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void Widget_local_Playback_Video::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    if (!m_channel || m_zoomMode || !(event->buttons() & Qt::LeftButton) || !m_leftHeld)
        return;
    if ((event->position().toPoint() - m_dragPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_leftHeld = false;
    auto* mime = new WindowDrag;
    mime->setData(DragFormat, QPointer<Widget_local_Playback_Video>(this));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(Model_IconProvider::GetByName(QStringLiteral("channel-preview"))).scaledToHeight(30));
    drag->setHotSpot(QPoint(20, 13));
    runDrag(drag);
}

void Widget_local_Playback_Video::runDrag(QDrag* drag)
{
    drag->exec(Qt::MoveAction);
}

void Widget_local_Playback_Video::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Taken here: the video area around would otherwise toggle the layout
    // a second time.
    event->accept();
    emit mouseDoubleClickSignal(m_index);
}

void Widget_local_Playback_Video::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void Widget_local_Playback_Video::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedWindow(event->mimeData())) {
        // A channel from the tree is for the video area around.
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void Widget_local_Playback_Video::dropEvent(QDropEvent* event)
{
    Widget_local_Playback_Video* source = draggedWindow(event->mimeData());
    // A window of another page is not one to swap with.
    if (!source || source->m_selection != m_selection) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit switchVideoFrame(source, this);
}
