/*
 * Runs two kinds of page switching: a one-second timer of this page, and the hub's clock, whose
 * settings sit in a static record shared by the menus of the process. Both end in the same two
 * signals, one asking for the next page and one carrying the remaining time as text. m_independent
 * decides which clock is passed on, and the radio buttons change it through setSyncWithGlobal and
 * setIndependent. restoreLastStatus brings back a saved state, while showEvent lines the controls
 * up with the fields whenever the menu opens.
 */
#include "ScreenSwitchCtrlMenu.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <WindowStatus.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Its interval is 0 until settings or an Apply fill it; intervalSeconds and the slider's range
// both lift that to index 1.
ScreenSwitchCtrlMenu::GlobalConfig ScreenSwitchCtrlMenu::mGlobalConfig;
// Set by the first restoreLastStatus of the process, so the global settings are read and the hub's
// clock restarted once, however many pages are restored.
bool ScreenSwitchCtrlMenu::mWasInitialized = false;

namespace {

constexpr int kTickMs = 1000;
// Looked up with the slider's position minus one: position 3 is 60 seconds, position 5 is 300.
// kMarkTexts labels the same positions, so the two arrays, the slider's range and the bounds of 5
// have to change together.
const int kSeconds[] = {20, 40, 60, 180, 300};
const int kMarkTexts[] = {1508, 1510, 1512, 1514, 1515};

} // namespace

int ScreenSwitchCtrlMenu::intervalSeconds(int index)
{
    // A settings file or a saved page may hold any number here.
    return kSeconds[qBound(1, index, 5) - 1];
}

void ScreenSwitchCtrlMenu::resetGlobalStateForTest()
{
    mGlobalConfig = {};
    mWasInitialized = false;
}

ScreenSwitchCtrlMenu::ScreenSwitchCtrlMenu(QWidget* parent, DevMsgDistributor* hub)
    : QFrame(parent)
    , m_hub(hub ? hub : Model_ServiceLocator::msgDistributor())
    , m_timer(new QTimer(this))
{
    // Comes before the connections, which need the buttons it creates. The first check of the
    // independent radio also happens in there, so it does not yet run setIndependent.
    CreateWidget();
    setWindowFlags(Qt::Popup);
    setObjectName(QStringLiteral("screenSwitchCtrlMenu"));
    if (m_hub) {
        connect(m_hub, &DevMsgDistributor::multiScreenSwitchRequest, this,
                &ScreenSwitchCtrlMenu::processGlobalScreenSwitch);
        connect(m_hub, &DevMsgDistributor::syncAllScreenSwitchRequest, this, &ScreenSwitchCtrlMenu::doSyncWithGlobal);
        connect(m_hub, &DevMsgDistributor::screenSwitchRemainTick, this,
                &ScreenSwitchCtrlMenu::processGlobalRemainTicks);
    }
    connect(m_timer, &QTimer::timeout, this, &ScreenSwitchCtrlMenu::processSoleScreenSwitch);
    connect(mSoleApply, &QPushButton::clicked, this, &ScreenSwitchCtrlMenu::doSoleApplyBtnClicked);
    connect(mGlobalApply, &QPushButton::clicked, this, &ScreenSwitchCtrlMenu::doGlobalApplyBtnClicked);
    connect(mSoleStop, &QPushButton::clicked, this, &ScreenSwitchCtrlMenu::doSoleStopBtnClicked);
    connect(mGlobalStop, &QPushButton::clicked, this, &ScreenSwitchCtrlMenu::doGlobalStopBtnClicked);
    connect(mSoleSyncGlobal, &QRadioButton::toggled, this, &ScreenSwitchCtrlMenu::setSyncWithGlobal);
    connect(mSoleIndependent, &QRadioButton::toggled, this, &ScreenSwitchCtrlMenu::setIndependent);
    InitText();
}

ScreenSwitchCtrlMenu::~ScreenSwitchCtrlMenu() = default;

QWidget* ScreenSwitchCtrlMenu::createPage(const char* name, QSlider*& slider, QPushButton*& apply,
                                          QPushButton*& stop, QWidget* extra, QList<QLabel*>& marks)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    if (extra)
        layout->addWidget(extra);
    auto* caption = new QLabel;
    layout->addWidget(caption);
    (name == QLatin1String("mSoleSwitchPage") ? m_soleCaption : m_globalCaption) = caption;
    auto* scale = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* mark = new QLabel;
        mark->setAlignment(Qt::AlignCenter);
        scale->addWidget(mark);
        marks.append(mark);
    }
    layout->addLayout(scale);
    slider = new QSlider(Qt::Horizontal);
    slider->setRange(1, 5);
    slider->setPageStep(1);
    // value() follows a dragged handle only when it is let go.
    slider->setTracking(false);
    slider->setTickPosition(QSlider::TicksAbove);
    slider->setTickInterval(1);
    slider->setObjectName(QStringLiteral("screenSwitchSlider"));
    layout->addWidget(slider);
    return page;
}

void ScreenSwitchCtrlMenu::CreateWidget()
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel;
    m_heading->setObjectName(QStringLiteral("label"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSize(11);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);

    mTabWidget = new QTabWidget;
    mTabWidget->setObjectName(QStringLiteral("screenSwitchMenuTabWidget"));
    mTabWidget->setDocumentMode(true);
    mTabWidget->setUsesScrollButtons(true);
    mTabWidget->setFocusPolicy(Qt::NoFocus);
    mTabWidget->setTabsClosable(false);

    auto* radios = new QWidget;
    auto* radioRow = new QHBoxLayout(radios);
    radioRow->setContentsMargins(0, 0, 0, 0);
    mSoleIndependent = new QRadioButton;
    mSoleSyncGlobal = new QRadioButton;
    for (QRadioButton* r : {mSoleIndependent, mSoleSyncGlobal}) {
        r->setObjectName(QStringLiteral("screenSwitchRadioBox"));
        radioRow->addWidget(r);
    }
    mSoleIndependent->setChecked(true);
    QWidget* sole = createPage("mSoleSwitchPage", mSoleSlider, mSoleApply, mSoleStop, radios, m_soleMarks);
    mGlobalForceSync = new QCheckBox;
    mGlobalForceSync->setObjectName(QStringLiteral("mGlobalForceSync"));
    QWidget* global = createPage("mGlobalSwitchPage", mGlobalSlider, mGlobalApply, mGlobalStop, nullptr, m_globalMarks);
    // Goes in before the button row, so the box sits between the slider and the buttons.
    global->layout()->addWidget(mGlobalForceSync);
    auto buttons = [](QWidget* page, QPushButton*& apply, QPushButton*& stop, const char* a, const char* s) {
        auto* row = new QHBoxLayout;
        apply = new QPushButton;
        apply->setObjectName(QString::fromLatin1(a));
        stop = new QPushButton;
        stop->setObjectName(QString::fromLatin1(s));
        for (QPushButton* b : {apply, stop}) {
            b->setMaximumHeight(20);
            row->addWidget(b);
        }
        static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    };
    buttons(sole, mSoleApply, mSoleStop, "mSoleApply", "mSoleStop");
    buttons(global, mGlobalApply, mGlobalStop, "mGlobalApply", "mGlobalStop");
    // Nothing runs yet; a start enables the matching stop button.
    mSoleStop->setEnabled(false);
    mGlobalStop->setEnabled(false);
    mTabWidget->addTab(sole, QString());
    mTabWidget->addTab(global, QString());
    mTabWidget->setCurrentIndex(0);
    layout->addWidget(mTabWidget);

    m_tabBar = mTabWidget->findChild<QTabBar*>();
    if (m_tabBar) {
        m_tabBar->setDrawBase(false);
        m_tabBar->setObjectName(QStringLiteral("screenSwitchMenuTabBar"));
    }
    // Following the global clock leaves this page nothing of its own to set.
    connect(mSoleSyncGlobal, &QRadioButton::toggled, mSoleSlider, &QWidget::setDisabled);
    connect(mSoleSyncGlobal, &QRadioButton::toggled, mSoleApply, &QWidget::setDisabled);
    connect(mSoleSyncGlobal, &QRadioButton::toggled, mSoleStop, &QWidget::setDisabled);
}

void ScreenSwitchCtrlMenu::InitText()
{
    m_heading->setText(LoadStringFromID(692));
    mTabWidget->setTabText(0, LoadStringFromID(693));
    mTabWidget->setTabText(1, LoadStringFromID(699));
    mSoleIndependent->setText(LoadStringFromID(694));
    mSoleSyncGlobal->setText(LoadStringFromID(695));
    m_soleCaption->setText(LoadStringFromID(696));
    m_globalCaption->setText(LoadStringFromID(696));
    for (int i = 0; i < 5; ++i) {
        m_soleMarks.at(i)->setText(LoadStringFromID(kMarkTexts[i]));
        m_globalMarks.at(i)->setText(LoadStringFromID(kMarkTexts[i]));
    }
    mSoleApply->setText(LoadStringFromID(697));
    mGlobalApply->setText(LoadStringFromID(697));
    mSoleStop->setText(LoadStringFromID(698));
    mGlobalStop->setText(LoadStringFromID(698));
    mGlobalForceSync->setText(LoadStringFromID(700));
}

QString ScreenSwitchCtrlMenu::remainText(int seconds) const
{
    return LoadStringFromID(702).arg(seconds);
}

// ---- the hub's clock -----------------------------------------------------------------------

void ScreenSwitchCtrlMenu::processGlobalRemainTicks(int remaining)
{
    if (m_independent)
        return;
    // A negative count from the hub becomes an empty text instead of a number.
    emit updateRemainTicksRequest(remaining < 0 ? QString() : remainText(remaining));
}

void ScreenSwitchCtrlMenu::processGlobalScreenSwitch()
{
    if (!m_independent)
        emit autoSwitchScreenRequest();
}

void ScreenSwitchCtrlMenu::doSyncWithGlobal()
{
    // A page that already follows runs this too, which refreshes its slider and button text. An
    // independent page is pulled over only when force sync is set.
    if (!m_independent || mGlobalConfig.forceSync)
        setSyncWithGlobal(true);
}

// ---- the page's own count-down ----------------------------------------------------------------

void ScreenSwitchCtrlMenu::processSoleScreenSwitch()
{
    // With 20 seconds the first tick reports 19 and the twentieth reports 0. That same tick asks
    // for the next page and sets the count back to 20, so pages turn every 20 ticks.
    --m_remaining;
    emit updateRemainTicksRequest(remainText(m_remaining));
    if (m_remaining <= 0) {
        m_remaining = m_intervalSeconds;
        emit autoSwitchScreenRequest();
    }
}

void ScreenSwitchCtrlMenu::doSoleApplyBtnClicked()
{
    m_intervalIndex = qBound(1, mSoleSlider->value(), 5);
    m_independent = mSoleIndependent->isChecked();
    if (!m_independent)
        return;
    // Pressing Apply during a count-down starts it over with the full interval, since both the
    // count and the timer begin anew.
    m_intervalSeconds = m_remaining = intervalSeconds(m_intervalIndex);
    m_timer->start(kTickMs);
    m_running = true;
    mSoleApply->setText(LoadStringFromID(701));
    mSoleStop->setEnabled(true);
}

void ScreenSwitchCtrlMenu::doSoleStopBtnClicked()
{
    // This check also protects a synchronised page: its m_running is false, so a stop does not
    // wipe the remaining time shown from the hub's clock.
    if (!m_running)
        return;
    m_timer->stop();
    m_running = false;
    mSoleApply->setText(LoadStringFromID(697));
    mSoleStop->setEnabled(false);
    emit updateRemainTicksRequest(QString());
}

// ---- the global switching -----------------------------------------------------------------------

void ScreenSwitchCtrlMenu::writeGlobalConfig()
{
    // Without settings the configuration lasts only as long as the process.
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    if (!s)
        return;
    s->screenAutoSwitchInterval.setValue(mGlobalConfig.interval);
    s->screenAutoSwitchForceSync.setValue(mGlobalConfig.forceSync);
    s->screenAutoSwitchIsOn.setValue(mGlobalConfig.isOn);
}

void ScreenSwitchCtrlMenu::startGlobal()
{
    // The hub takes milliseconds: index 2 is 40 seconds, passed as 40000.
    if (m_hub)
        m_hub->startMultiScreenSwitch(intervalSeconds(mGlobalConfig.interval) * 1000);
    mGlobalApply->setText(LoadStringFromID(701));
    mGlobalStop->setEnabled(true);
}

void ScreenSwitchCtrlMenu::doGlobalApplyBtnClicked()
{
    // The shared record is filled before the clock starts, because startGlobal takes the interval
    // from it and pages that synchronise from then on read the rest.
    mGlobalConfig.interval = qBound(1, mGlobalSlider->value(), 5);
    mGlobalConfig.forceSync = mGlobalForceSync->isChecked();
    mGlobalConfig.isOn = true;
    writeGlobalConfig();
    startGlobal();
}

void ScreenSwitchCtrlMenu::doGlobalStopBtnClicked()
{
    // The flag is shared, so a stop from one page's menu ends the switching for all synchronised
    // pages, and a second stop does nothing.
    if (!mGlobalConfig.isOn)
        return;
    if (m_hub)
        m_hub->stopMultiScreenSwitch();
    mGlobalConfig.isOn = false;
    mGlobalApply->setText(LoadStringFromID(697));
    mGlobalStop->setEnabled(false);
    // A synchronised page's Apply text mirrors the global state. Menus of other pages catch up in
    // their next showEvent.
    if (!m_independent)
        mSoleApply->setText(LoadStringFromID(697));
    writeGlobalConfig();
}

// ---- modes ---------------------------------------------------------------------------------------

void ScreenSwitchCtrlMenu::setSyncWithGlobal(bool on)
{
    // A change of mode toggles both radios; the one switched off is ignored here, and the one
    // switched on does the work.
    if (!on)
        return;
    // The page's own count-down ends here and does not resume on the way back: independent
    // switching then needs a new Apply. m_intervalIndex stays, so setIndependent can put the
    // slider back.
    if (m_running) {
        m_timer->stop();
        m_running = false;
    }
    // Needed when the hub's request, not a click, brings the page here. Checking the radio runs
    // this method once more from inside; the outer call then repeats the same settings without
    // harm.
    if (!mSoleSyncGlobal->isChecked())
        mSoleSyncGlobal->setChecked(true);
    m_independent = false;
    mSoleSlider->setValue(mGlobalConfig.interval);
    if (mGlobalConfig.isOn) {
        mSoleApply->setText(LoadStringFromID(701));
    } else {
        mSoleApply->setText(LoadStringFromID(697));
        // No clock runs now, so no further tick would replace the last remaining time.
        emit updateRemainTicksRequest(QString());
    }
}

void ScreenSwitchCtrlMenu::setIndependent(bool on)
{
    if (!on)
        return;
    if (!mSoleIndependent->isChecked())
        mSoleIndependent->setChecked(true);
    m_independent = true;
    mSoleSlider->setValue(m_intervalIndex);
    if (m_running) {
        mSoleApply->setText(LoadStringFromID(701));
        mSoleStop->setEnabled(true);
    } else {
        mSoleApply->setText(LoadStringFromID(697));
        // Unchecking the other radio has enabled this button through the connection in
        // CreateWidget, so it is disabled again while no count-down runs.
        mSoleStop->setEnabled(false);
        emit updateRemainTicksRequest(QString());
    }
}

void ScreenSwitchCtrlMenu::StopSwitchTimer()
{
    // Ends the global switching for the other pages as well, and its off state is written to the
    // settings.
    doSoleStopBtnClicked();
    doGlobalStopBtnClicked();
}

// ---- saved status ---------------------------------------------------------------------------------

void ScreenSwitchCtrlMenu::getLastStatus(MainViewStatus& status) const
{
    // Saves the interval's index, not its seconds, and not the seconds left. While the page
    // follows the hub this is still its own last index, not the global one.
    status.autoSwitchInterval = m_intervalIndex;
    status.autoSwitchIndependent = m_independent ? 1 : 0;
    status.autoSwitchIsOn = m_running ? 1 : 0;
}

void ScreenSwitchCtrlMenu::restoreLastStatus(int interval, bool independent, bool isOn)
{
    if (!mWasInitialized) {
        mWasInitialized = true;
        if (const TQAppSettings* s = Model_ServiceLocator::getSettings()) {
            // Settings are clamped on the way in, so a stored 0 becomes 1 and a stored 9 becomes
            // 5.
            mGlobalConfig.interval = qBound(1, s->screenAutoSwitchInterval.value(), 5);
            mGlobalConfig.forceSync = s->screenAutoSwitchForceSync.value();
            mGlobalConfig.isOn = s->screenAutoSwitchIsOn.value();
        }
        if (mGlobalConfig.isOn)
            startGlobal();
    }
    m_intervalIndex = qBound(1, interval, 5);
    m_independent = independent;
    // Only an independent page runs a count-down of its own; a synchronised
    // one saved as running follows the hub's clock instead.
    m_running = isOn && independent;
    // The controls of a synchronised page are left as they are until showEvent sets them.
    if (!m_independent)
        return;
    // Has to come after the fields are set: if it changes the radio, setIndependent runs at once
    // and reads m_running and m_intervalIndex.
    mSoleIndependent->setChecked(true);
    if (m_running) {
        // The seconds left were not saved, so a restored count-down begins with a full interval.
        m_intervalSeconds = m_remaining = intervalSeconds(m_intervalIndex);
        m_timer->start(kTickMs);
        mSoleApply->setText(LoadStringFromID(701));
        mSoleStop->setEnabled(true);
    }
}

void ScreenSwitchCtrlMenu::showEvent(QShowEvent* event)
{
    // Another page's menu may have changed the shared record since this one was last open, so the
    // global controls are filled from it each time.
    mGlobalSlider->setValue(mGlobalConfig.interval);
    mGlobalForceSync->setChecked(mGlobalConfig.forceSync);
    mGlobalApply->setText(LoadStringFromID(mGlobalConfig.isOn ? 701 : 697));
    mGlobalStop->setEnabled(mGlobalConfig.isOn);
    mSoleSlider->setValue(m_intervalIndex);
    {
        // Bringing the radios in line must not run the mode changes.
        const QSignalBlocker a(mSoleIndependent);
        const QSignalBlocker b(mSoleSyncGlobal);
        mSoleIndependent->setChecked(m_independent);
        mSoleSyncGlobal->setChecked(!m_independent);
    }
    // The blocked signals would have switched these controls on or off, so it is done by hand
    // here.
    mSoleSlider->setDisabled(!m_independent);
    if (m_independent) {
        mSoleApply->setEnabled(true);
        mSoleApply->setText(LoadStringFromID(m_running ? 701 : 697));
        mSoleStop->setEnabled(m_running);
    } else {
        mSoleApply->setDisabled(true);
        mSoleStop->setDisabled(true);
        mSoleApply->setText(LoadStringFromID(mGlobalConfig.isOn ? 701 : 697));
        // Replaces the page's own index set above; that index stays in m_intervalIndex.
        mSoleSlider->setValue(mGlobalConfig.interval);
    }
    QFrame::showEvent(event);
}
