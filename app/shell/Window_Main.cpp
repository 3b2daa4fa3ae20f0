#include "Window_Main.h"
#include "CAppUpdate.h"
#include "CAppUpdateProgress.h"
#include "PageCatalog.h"
#include "ShellFirmwareUpgrade.h"
#include "ShellRecorders.h"
#include "ShellDialogs.h"
#include "TabBar.h"
#include "Widget_ControlPanel.h"
#include "Widget_TabWidget.h"

#include "ShellQuestion.h"
#include "WindowLayoutRules.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Dialog_Base.h>
#include <GlobalArg.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLogWriter.h>
#include <TQSeam.h>
#include <Widget_ConfirmBox.h>
#include <Widget_DialogBase.h>
#include <Widget_Status.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QUrl>

namespace {

// The view type of each page of the layout file, by object name.
const char* const kViewTypes[] = {"controlpanel", "mainview", "playback", "import", "log",
                                  "account", "device", "file", "emap", "localplayback",
                                  "localrecordschedule", "alarmconfig", "deviceinfo"};

int viewTypeOf(const QWidget* page)
{
    for (int i = 0; i < int(std::size(kViewTypes)); ++i) {
        if (page->objectName() == QLatin1String(kViewTypes[i]))
            return i;
    }
    return -1;
}

QPointer<Dialog_Base>& localVideoPlayerFrame()
{
    static QPointer<Dialog_Base> frame;
    return frame;
}

QList<TQGroup*> allGroups()
{
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    return groups ? groups->toList() : QList<TQGroup*>();
}

} // namespace

Window_Main::Window_Main(QWidget* parent)
    : Window_Base(parent)
{
    Init();
    CreateWidget();
    restoreWindowsStatus();
    CreateConnection();
    if (!mainwindow)
        mainwindow = this;
}

Window_Main::~Window_Main()
{
    qDebug() << "~Window_Main";
    if (mainwindow == this || !mainwindow)
        delete localVideoPlayerFrame().data();
    // The update worker ends with its thread: a transfer under way stops at
    // its next progress call.
    if (m_updater) {
        QThread* thread = m_updater->thread();
        m_updater->cancel();
        thread->quit();
        thread->wait();
        delete thread;
    }
}

void Window_Main::CheckForFtpUpgrade()
{
    TQSeam<ShellFirmwareUpgrade>::each([](ShellFirmwareUpgrade& p) { p.SetShowFlag(true); });
}

void Window_Main::CheckSoftwareUpdate()
{
    CheckSoftwareUpdate(CAppUpdate::GetInstance());
}

void Window_Main::CheckSoftwareUpdate(CAppUpdate* worker)
{
    if (m_updater)
        return;
    m_updater = worker;
    connect(worker, &CAppUpdate::updateCommandRequest, this, &Window_Main::updateCommandResponse);
    connect(worker, &CAppUpdate::downloadAppFinishRequest, this, &Window_Main::downloadAppFinishResponse);
    connect(this, &Window_Main::updateOrNotRequest, worker, &CAppUpdate::updateOrNotResponse);

    const TQAppSettings* settings = TQAppSettings::instance();
    const QString descriptor = QFileInfo(settings->fileName()).absolutePath() + QStringLiteral("/CMSUpdateCfg.ini");
    worker->SetUpdateInfo(settings->updateServer.value(), settings->updateUser.value(), settings->updatePassword.value(),
                          settings->version, descriptor, quint16(settings->updatePort.value()));

    auto* thread = new QThread;
    connect(thread, &QThread::started, worker, &CAppUpdate::StartUpdate);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    worker->moveToThread(thread);
    thread->start();
}

void Window_Main::updateCommandResponse(int n)
{
    if (n != -1) {
        if (m_updateProgress)
            static_cast<CAppUpdateProgress*>(m_updateProgress->getMainWidget())->SetProgressValue(n);
        return;
    }
    const QString message = QStringLiteral("%1<br>%2</br><br><font color=red>%3</font></br>")
                                .arg(LoadStringFromID(1354), LoadStringFromID(1355), LoadStringFromID(1356));
    int answer;
    {
        Dialog_Base question(new Widget_ConfirmBox(message, nullptr, false), LoadStringFromID(1353));
        answer = question.exec();
    }
    emit updateOrNotRequest(answer == 0);
    if (answer != 0)
        return;
    auto* progress = new Dialog_Base(new CAppUpdateProgress, LoadStringFromID(1666));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    connect(progress, &Dialog_Base::sendCloseReq, this, &Window_Main::closeUpdateResponse);
    m_updateProgress = progress;
    progress->show();
}

void Window_Main::downloadAppFinishResponse(const QString& path)
{
    if (m_updateCancelled) {
        // Finished after the operator gave up: nothing is handed over.
        QFile::remove(path);
        QDir().rmdir(QFileInfo(path).absolutePath());
        return;
    }
    if (Dialog_Base* progress = m_updateProgress) {
        m_updateProgress = nullptr;
        disconnect(progress, &Dialog_Base::sendCloseReq, this, &Window_Main::closeUpdateResponse);
        progress->hide();
        progress->close();
    }
    setAskBeforeClose(false);
    TQAppSettings::instance()->downloadedInstallerUrl = QUrl::fromLocalFile(path).toString();
    close();
}

void Window_Main::closeUpdateResponse()
{
    m_updateProgress = nullptr;
    m_updateCancelled = true;
    if (m_updater)
        m_updater->cancel();
    emit updateOrNotRequest(false);
}

void Window_Main::Init()
{
    m_liveViewRestored = false;
    TQLogWriter* writer = TQLogWriter::instance();
    writer->startThread();
    connect(this, &Window_Main::quitSig, writer, &TQLogWriter::wmQuit, Qt::BlockingQueuedConnection);
    TQSeam<ShellRecorders>::each([this](ShellRecorders& r) { r.mainWindowStarting(this); });
}

Dialog_Base* Window_Main::localVideoPlayer()
{
    QPointer<Dialog_Base>& frame = localVideoPlayerFrame();
    if (frame)
        return frame;
    Widget_DialogBase* content = TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeVideoPlayer(); });
    auto* player = dynamic_cast<LocalVideoPlayer*>(content);
    if (!player) {
        delete content;
        return nullptr;
    }
    frame = new Dialog_Base(content, LoadStringFromID(1318));
    QObject::connect(frame, &Dialog_Base::sendCloseReq, content, [player] { player->closeRsp(); });
    return frame;
}

void Window_Main::openVideo(QString file, quint64 time)
{
    Dialog_Base* frame = localVideoPlayer();
    if (!frame)
        return;
    frame->show();
    if (file.isEmpty())
        return;
    if (auto* player = dynamic_cast<LocalVideoPlayer*>(frame->getMainWidget()))
        player->setFileName(file, time);
}

void Window_Main::CreateWidget()
{
    m_controlPanel = new Widget_ControlPanel(this);
    m_controlPanel->setObjectName("controlpanel");
}

void Window_Main::restoreAlarmSubscriptions(bool firstStart)
{
    if (firstStart) {
        for (TQGroup* group : allGroups())
            for (TQGroupDevice* device : *group->toList())
                device->subScribeAlarm(true);
        return;
    }
    const QList<QVariant> ids = Model_ServiceLocator::getSettings()->alarmSubscribedDevices.value();
    for (const QVariant& id : ids) {
        const qint64 wanted = id.toLongLong();
        for (TQGroup* group : allGroups()) {
            for (TQGroupDevice* device : *group->toList()) {
                if (device->ID == wanted) {
                    device->subScribeAlarm(true);
                    break;
                }
            }
        }
    }
}

void Window_Main::restoreWindowsStatus()
{
    QList<WindowStatus> windows;
    if (!GlobalArg::statusConfigPath()->isEmpty())
        windows = Widget_Status().readWidgetsStatus();
    if (windows.isEmpty()) {
        // First start: the control panel alone, centred at 1024 x 768.
        addTab(m_controlPanel, QIcon(Model_IconProvider::GetByName("controlpanel")), LoadStringFromID(1319));
        if (QScreen* screen = this->screen()) {
            const QSize desktop = screen->size();
            move((desktop.width() - 1024) / 2, qMax(0, (desktop.height() - 768) / 2));
        }
        show1024768Response();
        restoreAlarmSubscriptions(true);
        return;
    }
    restoreAlarmSubscriptions(false);
    const bool autoLive = Model_ServiceLocator::getSettings()->autoLive.value();

    for (WindowStatus& saved : windows) {
        WindowLayoutRules::sortByOrder(saved.view_status);
        Window_Base* window = this;
        if (!saved.isMainWindow) {
            window = new Window_Base(nullptr);
            window->setSubWindowFlag();
        }
        window->setGeometry(saved.windowGeometry);
        switch (WindowLayoutRules::sizeFor(saved.windowGeometry, saved.isFullScreen)) {
        case WindowLayoutRules::Size::FullScreen: window->showFullScreenResponse(); break;
        case WindowLayoutRules::Size::Large1280x1024: window->show12801024Response(); break;
        case WindowLayoutRules::Size::Normal1024x768: window->show1024768Response(); break;
        }
        window->show();

        int current = 0;
        for (int i = 0; i < saved.view_status.size(); ++i) {
            if (saved.view_status.at(i).isCurView)
                current = i;
            if (saved.view_status.at(i).viewType == 1)
                m_liveViewRestored = true;
        }
        if (!m_liveViewRestored && autoLive)
            mainviewResponse();

        for (const ViewStatus& view : saved.view_status) {
            if (view.viewType == 0)
                controlpanelResponse();
            else
                restorePage(view, window, saved.maxTabIndex);
            window->tabBar()->setCurrentIndex(current);
        }

        if (autoLive) {
            for (QWidget* page : pageRegister()) {
                if (page->objectName() == QLatin1String("mainview"))
                    PageCatalog::autoStart(page);
            }
        }
    }
}

QWidget* Window_Main::restorePage(const ViewStatus& view, Window_Base* window, int maxTabIndex)
{
    if (view.viewType < 1 || view.viewType >= int(std::size(kViewTypes)))
        return nullptr;
    const QString name = QString::fromLatin1(kViewTypes[view.viewType]);
    const PageCatalog::Entry* found = PageCatalog::find(name);
    if (!found || !found->create)
        return nullptr;
    const PageCatalog::Entry kind = *found;
    QWidget* page = kind.create(this);
    if (!page)
        return nullptr;
    page->setObjectName(name);
    PageCatalog::setHost(page, window);
    registerPage(page);
    if (kind.instanceLimit == 1)
        m_singlePages.insert(name, page);

    QString title = kind.title ? kind.title() : QString();
    if (name == QLatin1String("alarmconfig"))
        title = LoadStringFromID(1316);
    else if (name == QLatin1String("deviceinfo"))
        title = QStringLiteral("deviceinfo");
    const QIcon icon(Model_IconProvider::GetByName(kind.icon));
    if (view.order > maxTabIndex)
        window->addActionToTabMenu(page, icon, title);
    else
        window->addTab(page, icon, title);
    PageCatalog::restoreStatus(page, view);
    return page;
}

void Window_Main::saveWindowsStatus()
{
    QList<QVariant> subscribed;
    for (TQGroup* group : allGroups()) {
        for (TQGroupDevice* device : *group->toList()) {
            if (device->m_alarmSubscribed)
                subscribed.append(QVariant(qlonglong(device->ID)));
        }
    }
    Model_ServiceLocator::getSettings()->alarmSubscribedDevices.setValue(subscribed);

    // The control panel is saved like a page.
    registerPage(m_controlPanel);
    const QList<QWidget*> pages = pageRegister();

    QList<QWidget*> windows;
    QList<WindowStatus> records;
    for (QWidget* page : pages) {
        QWidget* window = page->window();
        if (windows.contains(window))
            continue;
        auto* base = qobject_cast<Window_Base*>(window);
        WindowStatus record;
        record.windowGeometry = window->normalGeometry();
        record.isFullScreen = window->isFullScreen() || (base && base->isMaximized());
        record.isCurWindow = window->isActiveWindow();
        record.isMainWindow = !(base && base->isSubWindow());
        record.maxTabIndex = base ? base->tabBar()->count() - 1 : 0;
        windows.append(window);
        records.append(record);
        window->hide();
    }
    for (QWidget* page : pages) {
        const int w = windows.indexOf(page->window());
        auto* base = qobject_cast<Window_Base*>(windows.at(w));
        ViewStatus view;
        if (base) {
            view.isCurView = base->tabBar()->pageAt(base->tabBar()->currentIndex()) == page;
            view.order = base->tabWidget()->indexOf(page);
        }
        view.viewType = viewTypeOf(page);
        PageCatalog::saveStatus(page, view);
        records[w].view_status.append(view);
    }
    Widget_Status().saveWidgetsStatus(records);
}

void Window_Main::CreateConnection()
{
    connect(this, &Window_Base::closeWindowRequest, this, &Window_Main::closeResponse);
    connect(m_controlPanel, &Widget_ControlPanel::mainviewRequest, this, &Window_Main::mainviewResponse);
    connect(m_controlPanel, &Widget_ControlPanel::playbackRequest, this, &Window_Main::playbackResponse);
    connect(m_controlPanel, &Widget_ControlPanel::logRequest, this, &Window_Main::logResponse);
    connect(m_controlPanel, &Widget_ControlPanel::accountRequest, this, &Window_Main::accountResponse);
    connect(m_controlPanel, &Widget_ControlPanel::deviceRequest, this, &Window_Main::deviceResponse);
    connect(m_controlPanel, &Widget_ControlPanel::systemRequest, this, &Window_Main::systemResponse);
    connect(m_controlPanel, &Widget_ControlPanel::importRequest, this, &Window_Main::importResponse);
    connect(m_controlPanel, &Widget_ControlPanel::fileRequest, this, &Window_Main::fileResponse);
    connect(m_controlPanel, &Widget_ControlPanel::eMapRequest, this, &Window_Main::eMapResponse);
    connect(m_controlPanel, &Widget_ControlPanel::localRecordScheduleReq, this, &Window_Main::localRecordSchedule);
    connect(m_controlPanel, &Widget_ControlPanel::localPlayBackRequest, this, &Window_Main::localplayBackResponse);
    connect(m_controlPanel, &Widget_ControlPanel::AlarmConfigReq, this, &Window_Main::AlarmConfigResponse);
    connect(m_controlPanel, &Widget_ControlPanel::GetDevInfoReq, this, &Window_Main::DevInfoResponse);
}

QWidget* Window_Main::createPage(const PageCatalog::Entry& kind)
{
    QWidget* page = kind.create(this);
    if (!page)
        return nullptr;
    page->setObjectName(kind.objectName);
    PageCatalog::setHost(page, this);
    registerPage(page);
    return page;
}

void Window_Main::showPage(QWidget* page, const PageCatalog::Entry& kind)
{
    auto* host = qobject_cast<Window_Base*>(PageCatalog::host(page));
    if (!host)
        return;
    host->addTab(page, QIcon(Model_IconProvider::GetByName(kind.icon)), kind.title ? kind.title() : QString());
}

QWidget* Window_Main::openPage(const QString& objectName)
{
    const PageCatalog::Entry* found = PageCatalog::find(objectName);
    if (!found || !found->create)
        return nullptr;
    const PageCatalog::Entry kind = *found;

    if (kind.instanceLimit == 1) {
        QWidget* page = m_singlePages.value(objectName);
        if (!page || !isRegistered(page)) {
            page = createPage(kind);
            if (!page)
                return nullptr;
            m_singlePages.insert(objectName, page);
        }
        showPage(page, kind);
        return page;
    }

    // Pages of which several may exist: those in the main window are shown;
    // without one there a new one is made, up to the kind's limit.
    QList<QWidget*> existing;
    QWidget* shownHere = nullptr;
    for (QWidget* page : pageRegister()) {
        if (page->objectName() != objectName)
            continue;
        existing << page;
        if (PageCatalog::host(page) == this) {
            showPage(page, kind);
            shownHere = page;
        }
    }
    if (shownHere)
        return shownHere;
    if (kind.instanceLimit == 0 || existing.size() < kind.instanceLimit) {
        QWidget* page = createPage(kind);
        if (page)
            showPage(page, kind);
        return page;
    }
    showPage(existing.first(), kind);
    return existing.first();
}

void Window_Main::mainviewResponse() { openPage(QStringLiteral("mainview")); }
void Window_Main::playbackResponse() { openPage(QStringLiteral("playback")); }
void Window_Main::importResponse() { openPage(QStringLiteral("import")); }
void Window_Main::logResponse() { openPage(QStringLiteral("log")); }
void Window_Main::accountResponse() { openPage(QStringLiteral("account")); }
void Window_Main::deviceResponse() { openPage(QStringLiteral("device")); }
void Window_Main::fileResponse() { openPage(QStringLiteral("file")); }
void Window_Main::eMapResponse() { openPage(QStringLiteral("emap")); }
void Window_Main::localplayBackResponse() { openPage(QStringLiteral("localplayback")); }
void Window_Main::localRecordSchedule() { openPage(QStringLiteral("localrecordschedule")); }
void Window_Main::AlarmConfigResponse() { openPage(QStringLiteral("alarmconfig")); }
void Window_Main::DevInfoResponse() { openPage(QStringLiteral("deviceinfo")); }

void Window_Main::controlpanelResponse()
{
    addTab(m_controlPanel, QIcon(Model_IconProvider::GetByName("controlpanel")), LoadStringFromID(1319));
}

void Window_Main::runLocalSettings(int titleText)
{
    Widget_DialogBase* content =
        TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeLocalSettings(); });
    if (!content)
        return;
    Dialog_Base dialog(content, LoadStringFromID(titleText));
    dialog.exec();
}

void Window_Main::systemResponse()
{
    runLocalSettings(1352);
}

void Window_Main::systemConfigureationResponse()
{
    runLocalSettings(1330);
}

void Window_Main::showWizard()
{
    Widget_DialogBase* content = TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.makeWizard(); });
    if (!content)
        return;
    Dialog_Base dialog(content, LoadStringFromID(1345));
    dialog.exec();
}

void Window_Main::configChangedResponse(QString key, QVariant value)
{
    if (key == QLatin1String("mainwindow/fullscreen") && value.toBool())
        fullScreenAction()->trigger();
}

void Window_Main::closeResponse()
{
    close();
}

void Window_Main::resizeEvent(QResizeEvent* event)
{
    Window_Base::resizeEvent(event);
    pageArea()->setFixedHeight(height());
}

void Window_Main::closeEvent(QCloseEvent* event)
{
    QList<QWidget*> previewing;
    QWidget* playback = nullptr;
    QWidget* localPlayback = nullptr;
    for (QWidget* page : pageRegister()) {
        const QString name = page->objectName();
        if (name == QLatin1String("mainview")) {
            if (PageCatalog::isBusy(page))
                previewing << page;
        } else if (name == QLatin1String("playback")) {
            playback = page;
        } else if (name == QLatin1String("localplayback")) {
            localPlayback = page;
        }
        // Windows a page opened outside the tabs close, asked or not.
        PageCatalog::beforeClose(page);
    }
    const bool playing = playback && PageCatalog::isBusy(playback);
    const bool localPlaying = localPlayback && PageCatalog::isBusy(localPlayback);
    if (m_askBeforeClose) {
        const int question = WindowLayoutRules::closeQuestion(!previewing.isEmpty(), playing, localPlaying);
        if (ShellQuestion::ask(LoadStringFromID(question)) != 0) {
            event->ignore();
            return;
        }
    }

    // Saving hides every window that holds a page, so that this close ends
    // the event loop.
    saveWindowsStatus();
    for (QWidget* page : previewing)
        PageCatalog::stopBusy(page);
    if (playing)
        PageCatalog::stopBusy(playback);
    if (localPlaying)
        PageCatalog::stopBusy(localPlayback);
    emit recordStop();
    TQSeam<ShellRecorders>::each([](ShellRecorders& c) { c.stopRecordings(); });
    if (TQDevicesModel* devices = Model_ServiceLocator::getDevices()) {
        for (TQDevice* device : devices->toDeviceList())
            device->logout(false);
    }
    emit quitSig();
    event->accept();
}
