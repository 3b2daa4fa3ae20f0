#include "Window_Main.h"
#include "PageCatalog.h"
#include "TabBar.h"
#include "Widget_ControlPanel.h"
#include "Widget_TabWidget.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <TQLogWriter.h>
#include <Widget_DialogBase.h>

#include <QCloseEvent>
#include <QDebug>
#include <QScreen>
#include <QThread>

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
}

void Window_Main::Init()
{
    m_liveViewRestored = false;
    TQLogWriter* writer = TQLogWriter::instance();
    writer->startThread();
    connect(this, &Window_Main::quitSig, writer, &TQLogWriter::wmQuit, Qt::BlockingQueuedConnection);
}

void Window_Main::CreateWidget()
{
    m_controlPanel = new Widget_ControlPanel(this);
    m_controlPanel->setObjectName("controlpanel");
}

void Window_Main::restoreWindowsStatus()
{
    // First start: the control panel alone, centred at 1024 x 768.
    addTab(m_controlPanel, QIcon(Model_IconProvider::GetByName("controlpanel")), LoadStringFromID(1319));
    if (QScreen* screen = this->screen()) {
        const QSize desktop = screen->size();
        move((desktop.width() - 1024) / 2, qMax(0, (desktop.height() - 768) / 2));
    }
    show1024768Response();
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

QWidget* Window_Main::createPage(const PageKind& kind)
{
    QWidget* page = kind.create(this);
    if (!page)
        return nullptr;
    page->setObjectName(kind.objectName);
    PageCatalog::setHost(page, this);
    registerPage(page);
    return page;
}

void Window_Main::showPage(QWidget* page, const PageKind& kind)
{
    auto* host = qobject_cast<Window_Base*>(PageCatalog::host(page));
    if (!host)
        return;
    host->addTab(page, QIcon(Model_IconProvider::GetByName(kind.icon)), kind.title ? kind.title() : QString());
}

QWidget* Window_Main::openPage(const QString& objectName)
{
    const PageKind* found = PageCatalog::find(objectName);
    if (!found || !found->create)
        return nullptr;
    const PageKind kind = *found;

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
    const auto& make = PageCatalog::dialogs().localSettings;
    if (!make)
        return;
    Dialog_Base dialog(make(), LoadStringFromID(titleText));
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
    const auto& make = PageCatalog::dialogs().wizard;
    if (!make)
        return;
    Dialog_Base dialog(make(), LoadStringFromID(1345));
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
    // Every other window that holds a page goes first, so that this close
    // ends the event loop.
    for (QWidget* page : pageRegister()) {
        QWidget* window = page->window();
        if (window != this)
            window->hide();
    }
    emit quitSig();
    event->accept();
}
