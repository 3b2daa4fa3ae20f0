/*
 * Plays one local recording at a time through the QTQAdapter library, in a dialog with a playlist,
 * buttons and a time slider. Choosing a file ends in play(), which opens the current list entry
 * and fills m_handle and m_instance; stop() closes it and resets both. A non-null m_handle means a
 * file is open. m_state decides which buttons are enabled, and a timer moves the time text and
 * slider. While zoom is on, the mouse over the video draws a band that a callback paints and that
 * becomes the viewed area. The end-of-file event leads to stop().
 */
#include "Widget_Menu_OpenVideo.h"

#include "FileManagementAsk.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Dialog_Base.h>
#include <FileSearch.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <QConnectEvent.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Size limit given to FileSearch::QMemcpy for paths copied into the library's parameter structs.
// If the copy reports failure, play() opens nothing and capture() counts the snapshot as failed.
constexpr int kPathField = 260;
// Lies above QEvent::User (1000), so Qt delivers it to customEvent(). stop() uses the same number
// to drop queued messages.
constexpr int kPlayMessageEvent = 1005;
constexpr int kEndOfFile = 11;
// Every control of the player goes to the play library with this flag.
constexpr int kPlayerFlag = 256;

QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QLatin1String(name)));
}

tagMYRECT areaOf(const QRect& r)
{
    // QRect's right and bottom are inclusive: a rectangle at 10, 20 of 100 x 50 becomes 10, 20,
    // 109, 69.
    return tagMYRECT{r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace

// The zoom band over the picture, drawn while the video surface draws; the
// play library calls it on the GUI thread in its compatibility context,
// with the origin at the bottom left.
void localPlayerDrawCallback(void*, unsigned w, unsigned h, void* user, unsigned, unsigned)
{
    // zoom() registers its own this as the user pointer, so the cast has to name that same class.
    auto* player = static_cast<Widget_Menu_OpenVideo*>(user);
    const QRect band = player->m_rubberBand;
    // The band is null except during a drag, so an ordinary frame ends here. The size test also
    // keeps the divisions below from dividing by zero.
    if (band.isNull() || w == 0 || h == 0)
        return;
    QRect box = band;
    const QRect view = player->m_viewArea;
    if (view.isValid()) {
        // When the picture is already zoomed, the band is mapped into the viewed area. With a
        // surface 704 wide and an area 352 wide starting at 100, the scale is 0.5, so a band at
        // 200 of width 100 is drawn at 200 with width 50.
        const double sx = double(view.width()) / w;
        const double sy = double(view.height()) / h;
        box = QRect(view.left() + int(band.left() * sx), view.top() + int(band.top() * sy), int(band.width() * sx),
                    int(band.height() * sy));
    }
    QOpenGLContext* context = QOpenGLContext::currentContext();
    auto* gl = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context) : nullptr;
    if (!gl)
        return;
    // Widget y runs down and OpenGL y runs up, hence the subtraction. With h 470, a band at y 100
    // and 50 high gets its edges at 370 and 320.
    const int H = int(h);
    gl->glColor3f(1, 1, 0);
    gl->glLineWidth(5);
    gl->glBegin(GL_LINE_LOOP);
    gl->glVertex2i(box.x(), H - box.y());
    gl->glVertex2i(box.x() + box.width(), H - box.y());
    gl->glVertex2i(box.x() + box.width(), H - box.y() - box.height());
    gl->glVertex2i(box.x(), H - box.y() - box.height());
    gl->glEnd();
    // The current colour is context state that outlasts this call, so white is put back for
    // whatever is drawn next.
    gl->glColor3f(1, 1, 1);
}

Widget_Menu_OpenVideo::Widget_Menu_OpenVideo(QObject* associated, QWidget* parent)
    : Widget_DialogBase(associated, parent)
{
    init();
}

Widget_Menu_OpenVideo::~Widget_Menu_OpenVideo()
{
    // Runs while the child widgets still exist, since stop() resets the label, the slider and the
    // buttons. It also closes the library handle, which was opened with this object as receiver.
    stop();
}

QToolButton* Widget_Menu_OpenVideo::makeButton(const char* name, const char* iconName, int tip)
{
    // The button starts as a child of the dialog; the layout it is added to later moves it under
    // the button panel.
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon(iconName));
    b->setToolTip(LoadStringFromID(tip));
    return b;
}

QToolButton* Widget_Menu_OpenVideo::button(const char* objectName) const
{
    // The search is recursive, so buttons are found although the layouts have reparented them. An
    // unknown name gives null, and so does showOrHideBtn, which is a QPushButton.
    return findChild<QToolButton*>(QLatin1String(objectName));
}

void Widget_Menu_OpenVideo::init()
{
    setObjectName(QStringLiteral("Widget_Menu_OpenVideo"));
    resize(866, 547);
    // Read once per player. sound() later changes this member without writing the setting back.
    m_autoOpenSound = TQAppSettings::instance()->autoOpenSound.value();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* videoRow = new QHBoxLayout;
    videoRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    videoRow->setSpacing(0);
    m_video = new QWidget(this);
    m_video->setObjectName(QStringLiteral("widget"));
    m_video->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_video->setMinimumSize(704, 470);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setMinimumWidth(160);
    m_list->setMaximumWidth(200);
    m_list->setAlternatingRowColors(true);
    videoRow->addWidget(m_video, 1);
    videoRow->addWidget(m_list);
    layout->addLayout(videoRow, 1);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("buttonPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* rows = new QVBoxLayout(panel);
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);

    auto* sliderRow = new QHBoxLayout;
    sliderRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    sliderRow->setSpacing(20);
    m_slider = new QSlider(Qt::Horizontal, panel);
    m_slider->setObjectName(QStringLiteral("videoSlider"));
    m_slider->setMinimumWidth(330);
    m_slider->setPageStep(1);
    m_slider->setTracking(false);
    // m_sliderMax is also the divisor in videoSliderReleased(), so the range and that calculation
    // must stay in step.
    m_slider->setRange(0, m_sliderMax);
    sliderRow->addWidget(m_slider, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->setObjectName(QStringLiteral("horizontalLayout_3"));
    listButtons->setSpacing(3);
    listButtons->setContentsMargins(0, 3, 6, 0);
    m_add = makeButton("addRecFile", "add16", 1067);
    m_delete = makeButton("deleteRecFile", "minus16", 1069);
    m_clear = makeButton("ClearRecFiles", "del16", 1070);
    m_showOrHide = new QPushButton(panel);
    m_showOrHide->setObjectName(QStringLiteral("showOrHideBtn"));
    m_showOrHide->setIcon(icon("show"));
    m_showOrHide->setToolTip(LoadStringFromID(1071));
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_delete);
    listButtons->addWidget(m_clear);
    listButtons->addWidget(m_showOrHide);
    sliderRow->addLayout(listButtons);
    rows->addLayout(sliderRow);

    auto* controlRow = new QHBoxLayout;
    controlRow->setObjectName(QStringLiteral("horizontalLayout"));
    controlRow->setSpacing(8);
    controlRow->setContentsMargins(0, 0, 20, 0);
    controlRow->addStretch();
    const bool skyBack = TQAppSettings::instance()->bool_support_company_GIRU
        || TQAppSettings::instance()->bool_support_company_KOZ;
    m_play = makeButton("playBtn", "mainview-play", 1072);
    m_pause = makeButton("pauseBtn", "playback-stop", 1073);
    m_stop = makeButton("stopBtn", "playback-exit", 1074);
    m_slow = makeButton("slowBtn", skyBack ? "playback-back_sky" : "playback-back", 1075);
    m_fast = makeButton("fastBtn", "playback-forward", 1076);
    m_single = makeButton("single_stepBtn", "playback-ff", 1077);
    m_speed = new QLabel(panel);
    m_speed->setObjectName(QStringLiteral("Speed"));
    m_speed->setFixedWidth(30);
    m_zoom = makeButton("zoomBtn", "playback-zoomout", 1078);
    m_capture = makeButton("captureBtn", "playback-capture", 1079);
    m_sound = makeButton("soundBtn", "playback-sound_off", 1080);
    for (QToolButton* b : {m_play, m_pause, m_stop, m_slow, m_fast, m_single})
        controlRow->addWidget(b);
    controlRow->addWidget(m_speed);
    controlRow->addStretch();
    for (QToolButton* b : {m_zoom, m_capture, m_sound})
        controlRow->addWidget(b);
    for (QToolButton* b : {m_play, m_pause, m_stop, m_slow, m_fast, m_single, m_zoom, m_capture, m_sound})
        b->setIconSize(QSize(20, 20));
    rows->addLayout(controlRow);

    auto* timeRow = new QHBoxLayout;
    timeRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    timeRow->setContentsMargins(25, 0, 0, 0);
    m_timeLabel = new QLabel(QStringLiteral("00:00:00/00:00:00"), panel);
    m_timeLabel->setObjectName(QStringLiteral("label"));
    timeRow->addWidget(m_timeLabel);
    timeRow->addStretch();
    rows->addLayout(timeRow);
    layout->addWidget(panel);

    // The timer is a member as well as a child. Members are destroyed before the base class
    // deletes its children, and the timer then leaves the child list, so it is not deleted twice.
    m_timer.setParent(this);
    m_timer.setInterval(1000);

    connect(m_add, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::addNewFile);
    connect(m_delete, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::deleteOneItem);
    connect(m_clear, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::clearAllItems);
    connect(m_showOrHide, &QPushButton::clicked, this, &Widget_Menu_OpenVideo::hideListWidget);
    // play is overloaded, so the empty qOverload picks the version without arguments, and the bool
    // carried by clicked is dropped.
    connect(m_play, &QToolButton::clicked, this, qOverload<>(&Widget_Menu_OpenVideo::play));
    connect(m_pause, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::pause);
    connect(m_stop, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::stop);
    connect(m_slow, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::slow);
    connect(m_fast, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::fast);
    connect(m_single, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::single_step);
    connect(m_zoom, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::zoom);
    connect(m_capture, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::capture);
    connect(m_sound, &QToolButton::clicked, this, &Widget_Menu_OpenVideo::sound);
    connect(m_slider, &QSlider::sliderPressed, this, &Widget_Menu_OpenVideo::videoSliderPressed);
    connect(m_slider, &QSlider::sliderReleased, this, &Widget_Menu_OpenVideo::videoSliderReleased);
    connect(m_list, &QListWidget::doubleClicked, this, &Widget_Menu_OpenVideo::itemDoubleClicked);
    connect(&m_timer, &QTimer::timeout, this, &Widget_Menu_OpenVideo::OnTimer);

    // The playlist starts folded away along with the two buttons that edit it; the add button
    // stays. hideListWidget() switches these same three widgets together.
    m_list->hide();
    m_delete->hide();
    m_clear->hide();
    // Mouse events over the video go to eventFilter(), which uses them while zoom is on.
    m_video->installEventFilter(this);
    // Comes last because it touches the buttons, the slider and the speed label, which must all
    // exist by now.
    changeBtnStatus();
}

// ---- States and buttons ------------------------------------------------------

void Widget_Menu_OpenVideo::changeBtnStatus()
{
    // With no file open, Play is the one playback control left enabled. Paused disables Pause, and
    // Playing disables Play. In a state such as SingleFrame both are enabled, so Play can return
    // to normal speed.
    const bool stopped = m_state == Stopped;
    m_play->setEnabled(m_state != Playing);
    m_pause->setEnabled(!stopped && m_state != Paused);
    for (QWidget* w : std::initializer_list<QWidget*>{m_stop, m_slow, m_fast, m_single, m_zoom, m_capture, m_sound,
                                                      m_slider})
        w->setEnabled(!stopped);
    updateSpeedStatus(m_state);
}

void Widget_Menu_OpenVideo::updateSpeedStatus(int state)
{
    m_speed->setText(speedText(state));
}

void Widget_Menu_OpenVideo::setMode(int state)
{
    // Callers make sure that m_handle is open. The state is sent on even when it has not changed,
    // and the buttons and speed text follow it.
    m_state = state;
    QTQAdapterSetPlayMode(m_handle, m_instance, state, kPlayerFlag, 0, 0);
    changeBtnStatus();
}

// ---- Playing -------------------------------------------------------------------

void Widget_Menu_OpenVideo::play(quint64 time)
{
    // With a file already open this only returns to normal playing and ignores the time. Whoever
    // wants another file or another start must call stop() first, as setFileName() and
    // itemDoubleClicked() do.
    if (m_handle) {
        m_state = Playing;
        QTQAdapterSetPlayMode(m_handle, m_instance, Playing, kPlayerFlag, 0, 0);
        changeBtnStatus();
        // pause() stops the timer, while a change of speed leaves it running.
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    // The tooltip role holds the full path: it is shown on hover, identifies the entry in
    // setFileName() and is the path opened here.
    m_filePath = item->data(Qt::ToolTipRole).toString();
    if (!QFile::exists(m_filePath)) {
        // Deleting the item also takes it out of the list. It cannot be m_playingItem, which is
        // null while no file is open.
        delete item;
        if (Model_MsgHelper* toasts = Msg())
            toasts->Popup(LoadStringFromID(1082), 0, 3000);
        return;
    }
    m_kind = adapterKind(m_filePath);
    PlayPreviewParam view{};
    view.widget = m_video;
    view.flags = QTQPlayStartAtOnce | kPlayerFlag;
    QTQLocalRecordPlayParam record{};
    record.receiver = this;
    record.user = this;
    if (!FileSearch::QMemcpy(record.path, m_filePath, kPathField))
        return;
    void* handle = QTQAdapterStartLocalPlayHandle(m_kind, &view, &record);
    if (!handle) {
        // The file is there but its reader finds no frame in it. (The
        // second family's files have no player at all.)
        Model_MsgHelper* toasts = Msg();
        if (toasts && m_kind == 0)
            toasts->Popup(LoadStringFromID(4340).arg(QFileInfo(m_filePath).fileName()), 0, 3000);
        return;
    }
    // The handle is stored only after a successful start, so a failed one leaves the player
    // stopped. The calls below, including openSound() and closeSound(), depend on these two
    // members.
    m_handle = handle;
    m_instance = record.play;
    m_playingItem = item;
    // A time of 0 means no jump: the file plays from where the library starts it.
    if (time)
        QTQAdapterSetPlayTimePos(m_handle, m_instance, time);
    m_state = Playing;
    changeBtnStatus();
    // The else branch is needed too, since closeSound() brings the icon and m_soundOn into line
    // with the choice.
    if (m_autoOpenSound)
        openSound();
    else
        closeSound();
    m_playingItem->setData(Qt::DecorationRole, icon("mainview-play"));
    uint64_t first = 0, last = 0;
    // If the range cannot be read, start, end and duration all become 0.
    if (QTQAdapterGetPlayTimeRange(m_handle, m_instance, first, last) != 0)
        first = last = 0;
    m_startTime = first;
    m_endTime = last;
    // The times are unsigned: with first 500 and last 400 a plain subtraction would wrap to a huge
    // duration, so a reversed range counts as 0.
    m_duration = last > first ? last - first : 0;
    m_timer.start();
}

void Widget_Menu_OpenVideo::pause()
{
    if (!m_handle)
        return;
    // The position stands still while paused, so polling it stops; play() starts the timer again.
    m_timer.stop();
    setMode(Paused);
}

void Widget_Menu_OpenVideo::slow()
{
    if (m_handle)
        setMode(slowerState(m_state));
}

void Widget_Menu_OpenVideo::fast()
{
    if (m_handle)
        setMode(fasterState(m_state));
}

void Widget_Menu_OpenVideo::single_step()
{
    if (m_handle)
        setMode(SingleFrame);
}

void Widget_Menu_OpenVideo::stop()
{
    // Makes repeated calls harmless, which the destructor, closeRsp() and the playlist methods
    // count on.
    if (!m_handle)
        return;
    // Zoom and sound are ended while the handle is open, because zoom() and closeSound() return at
    // once without it. This also unregisters the draw callback, which holds a pointer to this
    // object.
    if (m_zoomOn)
        zoom();
    // closeSound() leaves m_autoOpenSound alone, so the next file starts with the sound the
    // operator last chose.
    if (m_soundOn)
        closeSound();
    QTQAdapterStopLocalPlayHandle(m_handle);
    // An end-of-file message of this play still queued must not stop the
    // next file.
    QCoreApplication::removePostedEvents(this, QEvent::Type(kPlayMessageEvent));
    // The entry must still exist here, so code that deletes the playing entry calls stop() first.
    if (m_playingItem)
        m_playingItem->setData(Qt::DecorationRole, QVariant());
    m_playingItem = nullptr;
    m_state = Stopped;
    m_startTime = m_endTime = m_duration = 0;
    m_instance = 0;
    m_handle = nullptr;
    m_timer.stop();
    m_timeLabel->setText(QStringLiteral("00:00:00/00:00:00"));
    m_slider->setValue(0);
    changeBtnStatus();
    update();
}

void Widget_Menu_OpenVideo::closeRsp()
{
    stop();
}

void Widget_Menu_OpenVideo::setFileName(const QString& file, quint64 time)
{
    // Without this, play() would take the open handle as a request to resume and would not open
    // the new file.
    if (m_handle)
        stop();
    const QFileInfo info(file);
    // Paths are compared in absolute form, so a file given once by a relative path and once by its
    // full path gets a single entry.
    const QString path = info.absoluteFilePath();
    QListWidgetItem* entry = nullptr;
    for (int i = 0; i < m_list->count() && !entry; ++i) {
        if (m_list->item(i)->data(Qt::ToolTipRole).toString() == path)
            entry = m_list->item(i);
    }
    if (!entry) {
        // Passing the list to the constructor appends the item and gives the list ownership of it.
        entry = new QListWidgetItem(info.fileName(), m_list);
        entry->setData(Qt::ToolTipRole, path);
    }
    // play() opens the current item, so the entry has to be selected before the call.
    m_list->setCurrentItem(entry);
    play(time);
}

void Widget_Menu_OpenVideo::itemDoubleClicked()
{
    // The double click has already made the entry current; closing the old file lets play() open
    // it, or restart it if it was the one playing.
    stop();
    play(0);
}

void Widget_Menu_OpenVideo::OnTimer()
{
    if (!m_handle)
        return;
    const quint64 played = QTQAdapterGetCurPlayedTime(m_handle, m_instance, kPlayerFlag, 0);
    // With a played time of 0 the text and slider keep what they last showed.
    if (played == 0)
        return;
    m_timeLabel->setText(timeText(played, m_startTime, m_endTime));
    const int value = sliderValue(played, m_startTime, m_endTime);
    // A negative value from sliderValue() leaves the slider where it is.
    if (value >= 0)
        m_slider->setValue(value);
}

void Widget_Menu_OpenVideo::videoSliderPressed()
{
    // Otherwise the next tick would move the slider away under the operator's hand.
    m_timer.stop();
}

void Widget_Menu_OpenVideo::videoSliderReleased()
{
    if (!m_handle)
        return;
    // Maps the slider linearly onto the recording: with start 1000, duration 600 and the slider at
    // half its maximum, the target is 1000 + 600 * 0.5 = 1300. The division is done in double, as
    // integer division would give 0 for anything below the maximum.
    const quint64 at = m_startTime + quint64(double(m_duration) * (double(m_slider->value()) / m_sliderMax));
    QTQAdapterSetPlayTimePos(m_handle, m_instance, at);
    m_timer.start();
}

// ---- Sound, snapshot, zoom ---------------------------------------------------

void Widget_Menu_OpenVideo::sound()
{
    if (!m_handle || !m_instance)
        return;
    // The old state is kept because the next line overwrites m_soundOn before the branch. That
    // line also records the choice for files opened later.
    const bool wasOn = m_soundOn;
    m_soundOn = m_autoOpenSound = !wasOn;
    if (wasOn)
        closeSound();
    else
        openSound();
}

void Widget_Menu_OpenVideo::openSound()
{
    if (!m_handle || !m_instance)
        return;
    // With a distributor the sound is opened through it, and its closeSoundRequest can then
    // silence this player. Without one the call goes straight to the library.
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    if (hub)
        hub->openSound(m_handle, m_instance, 1);
    else
        QTQAdapterPlayOpenSound(m_handle, m_instance, 1, 0);
    m_soundOn = true;
    m_sound->setIcon(icon("playback-sound_on"));
    // openSound() can run again while the sound is on; the unique connection keeps closeSound()
    // from being called several times for one request.
    if (hub)
        connect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_Menu_OpenVideo::closeSound,
                Qt::UniqueConnection);
}

void Widget_Menu_OpenVideo::closeSound()
{
    if (!m_handle || !m_instance)
        return;
    m_sound->setIcon(icon("playback-sound_off"));
    QTQAdapterPlayCloseSound(m_handle, m_instance, 1, 0);
    m_soundOn = false;
    // Once silent, the player no longer listens for requests; openSound() connects it again.
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_Menu_OpenVideo::closeSound);
}

void Widget_Menu_OpenVideo::capture()
{
    if (!m_handle)
        return;
    const QString name = FileSearch::getCaptureFileName(m_filePath);
    QTQNetDevCaptureParam param{};
    // The steps run in order and stop at the first failure, so the library is asked for a snapshot
    // only when there is a name and it was copied. A result of 0 means success.
    const bool saved = !name.isEmpty() && FileSearch::QMemcpy(param.path, name, kPathField)
        && QTQAdapterCapture(m_handle, &param, 1, m_instance) == 0;
    Model_MsgHelper* toasts = Msg();
    if (saved && toasts)
        toasts->Popup(name, 1, 3000);
    else if (!saved)
        toasts << LoadStringFromID(1083);
}

void Widget_Menu_OpenVideo::zoom()
{
    if (!m_handle || !m_instance)
        return;
    if (!m_zoomOn) {
        // If the callback cannot be registered, zoom stays off and the cursor is unchanged.
        if (QTQAdapterPlayRegisterDrawFun(m_handle, m_instance, localPlayerDrawCallback, this, m_video) != 0)
            return;
        m_video->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
        m_viewArea = QRect();
        m_zoomOn = true;
        return;
    }
    // Switching off takes the callback away and asks for an all-zero area, then clears the band
    // and the stored area so that the next zoom starts fresh.
    QTQAdapterPlayRegisterDrawFun(m_handle, m_instance, nullptr, this, m_video);
    tagMYRECT whole{0, 0, 0, 0};
    QTQAdapterSetViewArea(m_handle, m_instance, whole, 0, 0, 0);
    m_video->unsetCursor();
    m_viewArea = QRect();
    m_rubberBand = QRect();
    // Zoom can end in the middle of a drag, for example through stop() at the end of a file; the
    // pending press must not carry over.
    m_pressed = false;
    m_zoomOn = false;
}

bool Widget_Menu_OpenVideo::eventFilter(QObject* watched, QEvent* event)
{
    // Past this test the event is for the video while zoom is on. It is still handed to the base
    // class at the end, so nothing is swallowed.
    if (watched != m_video || !m_zoomOn)
        return Widget_DialogBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_pressed = true;
        m_pressPoint = m_lastPoint = at;
        m_moved = false;
        break;
    }
    case QEvent::MouseMove: {
        // A move without a press seen by this filter is ignored, for example when the button went
        // down before zoom was switched on.
        if (!m_pressed)
            break;
        m_moved = true;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (qAbs(at.x() - m_pressPoint.x()) > 3 || at.y() <= m_pressPoint.y() - 4) {
            m_lastPoint = at;
            // Normalizing keeps width and height positive when the drag runs up or to the left.
            m_rubberBand = QRect(m_pressPoint, m_lastPoint).normalized();
            // The band appears only when the surface draws, so a repaint is requested for each
            // change.
            QTQAdapterPlayRePaint(m_handle, m_instance);
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        // The new area depends on the current one, the band, whether the mouse moved and the
        // widget's size. A null result means the whole picture.
        m_viewArea = zoomAfterRelease(m_viewArea, m_rubberBand, m_moved, m_video->size());
        if (m_viewArea.isNull()) {
            tagMYRECT whole = areaOf(QRect());
            QTQAdapterSetViewArea(m_handle, m_instance, whole, 0, 0, 0);
        } else {
            tagMYRECT area = areaOf(m_viewArea);
            QTQAdapterSetViewArea(m_handle, m_instance, area, m_video->width(), m_video->height(), 0);
        }
        m_pressed = false;
        // The band is cleared before the repaint, so the callback finds it null and leaves no
        // frame on the new view.
        m_rubberBand = QRect();
        QTQAdapterPlayRePaint(m_handle, m_instance);
        break;
    }
    default:
        break;
    }
    return Widget_DialogBase::eventFilter(watched, event);
}

void Widget_Menu_OpenVideo::customEvent(QEvent* event)
{
    // The type is tested first, because the cast to QConnectEvent holds only for this kind of
    // event. Other events, and other codes of this type, go to the base class.
    if (int(event->type()) == kPlayMessageEvent && static_cast<QConnectEvent*>(event)->code() == kEndOfFile) {
        stop();
        return;
    }
    Widget_DialogBase::customEvent(event);
}

// ---- Playlist ------------------------------------------------------------------

void Widget_Menu_OpenVideo::deleteOneItem()
{
    QListWidgetItem* current = m_list->currentItem();
    // The playing entry is closed before it is deleted, or m_playingItem would dangle and the next
    // stop() would write to it. Deleting another entry leaves playback alone, and with no current
    // entry the delete does nothing.
    if (current && current == m_playingItem)
        stop();
    delete current;
}

void Widget_Menu_OpenVideo::clearAllItems()
{
    // Must come before clear(), which deletes the items, including the one m_playingItem points
    // to.
    stop();
    m_list->clear();
}

void Widget_Menu_OpenVideo::hideListWidget()
{
    m_listHidden = !m_listHidden;
    m_showOrHide->setIcon(icon(m_listHidden ? "show" : "hide"));
    m_list->setVisible(!m_listHidden);
    m_delete->setVisible(!m_listHidden);
    m_clear->setVisible(!m_listHidden);
}

void Widget_Menu_OpenVideo::addNewFile()
{
    // Kept for the life of the process, as the operator's last folder.
    static QString lastFolder;
    // Only the first use starts in the configured video folder. The variable is static, so all
    // players share it.
    if (lastFolder.isEmpty())
        lastFolder = TQAppSettings::instance()->fileVideo.value();
    QString filter;
    // Builds one filter with the patterns separated by spaces, such as "*.a *.b " for suffixes a
    // and b.
    for (const QString& suffix : FileSearch::recordSuffixs())
        filter += QStringLiteral("*.") + suffix + QLatin1Char(' ');

    auto* dialog = new QFileDialog;
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(filter);
    QString chosen;
    // chosen is captured by reference and read straight after, so the callback has to run before
    // runFileDialog() returns. value(0) gives an empty string when nothing is selected.
    FileManagementAsk::runFileDialog(dialog, lastFolder, 1081,
                                     [&](QFileDialog* d) { chosen = d->selectedFiles().value(0); });
    if (chosen.isEmpty())
        return;
    // A cancelled dialog has returned by now, so only a real choice changes the remembered folder.
    lastFolder = QFileInfo(chosen).absolutePath();
    // The chosen file starts at once, replacing one that is playing.
    setFileName(chosen, 0);
}
