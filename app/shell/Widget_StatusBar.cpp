/*
 * Keeps the fold, auto-hide and sound flags of the status dock and turns button clicks into
 * signals. The click handlers change a flag first, refresh the icons drawn from it, and then emit
 * the new value; folding goes through setHide for that reason. The widget does not fold or
 * maximise anything itself, it only announces the request. Alarm counting is passed on to the
 * ShellAlarmList seam, which works on the strip created in the constructor. The sound flag is read
 * from the settings at construction and written back at destruction.
 */
#include "Widget_StatusBar.h"
#include "ShellAlarmList.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

void switchHubSound(bool on)
{
    // With no distributor the call does nothing; the caller's own flag is not affected.
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->alarmSoundControl(on);
}

} // namespace

Widget_StatusBar::Widget_StatusBar(bool autoHide, bool collapsed, QWidget* parent)
    : QFrame(parent)
    , m_autoHide(autoHide)
    , m_collapsed(collapsed)
{
    m_flicker = TQSeam<ShellAlarmList>::one().makeCounterStrip(this);
    // A plain widget stands in when the alarm list offers no strip, so the layout and the later
    // counter calls have a widget to work with.
    if (!m_flicker)
        m_flicker = new QWidget(this);
    m_flicker->hide();
    m_alarm = new QPushButton(LoadStringFromID(1175), this);
    m_alarm->setObjectName("Alarm");
    m_alarm->setFixedSize(75, 25);
    m_event = new QPushButton(LoadStringFromID(1176), this);
    m_event->setObjectName("Event");
    m_event->setFixedSize(75, 25);
    m_event->hide();
    m_clear = new QToolButton(this);
    m_alarmSoundBtn = new QToolButton(this);
    m_autoHideBtn = new QToolButton(this);
    m_max = new QToolButton(this);
    m_hide = new QToolButton(this);
    const std::pair<QToolButton*, int> tips[] = {
        {m_clear, 1177}, {m_autoHideBtn, 1178}, {m_max, 1179}, {m_hide, 1180}, {m_alarmSoundBtn, 1181}};
    for (const auto& [button, text] : tips) {
        button->setToolTip(LoadStringFromID(text));
        button->setIconSize(QSize(20, 20));
        button->setObjectName("toolbutton");
    }
    m_clear->setIcon(QIcon(Model_IconProvider::GetByName("clearinfo")));
    m_max->setIcon(QIcon(Model_IconProvider::GetByName("statusbarmax")));

    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // m_alarmSound has no initial value in the class, so it must be read before refreshIcons()
    // picks an icon by it.
    m_alarmSound = settings->alarmSound.value();
    switchHubSound(m_alarmSound);
    refreshIcons();

    connect(m_alarm, &QPushButton::clicked, this, &Widget_StatusBar::btnAlarmClicked);
    connect(m_event, &QPushButton::clicked, this, &Widget_StatusBar::btnEventClicked);
    connect(m_clear, &QToolButton::clicked, this, &Widget_StatusBar::btnClearClicked);
    connect(m_autoHideBtn, &QToolButton::clicked, this, &Widget_StatusBar::btnAutoHideClicked);
    connect(m_max, &QToolButton::clicked, this, &Widget_StatusBar::btnMaxClicked);
    connect(m_hide, &QToolButton::clicked, this, &Widget_StatusBar::btnHideClicked);
    connect(m_alarmSoundBtn, &QToolButton::clicked, this, &Widget_StatusBar::btnAlarmSoundClicked);
    // The sound button stays visible when at least one of the two settings flags is on. Hidden or
    // not, m_alarmSound is still loaded and saved.
    if (!settings->bool_support_company_Qelu && !settings->bool_support_company_Brelvane)
        m_alarmSoundBtn->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(5, 0, 5, 0);
    auto* left = new QHBoxLayout;
    left->setSpacing(15);
    left->addWidget(m_alarm);
    left->addWidget(m_event);
    left->addWidget(m_clear);
    left->addWidget(m_alarmSoundBtn);
    left->addWidget(m_flicker);
    layout->addLayout(left);
    layout->addStretch(1);
    layout->addWidget(m_autoHideBtn);
    layout->addWidget(m_max);
    layout->addWidget(m_hide);

    setObjectName("widget_statusbar");
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
}

Widget_StatusBar::~Widget_StatusBar()
{
    // A toggle made while the bar lives reaches the setting only here. If the locator has no
    // settings left, the save is skipped.
    if (TQAppSettings* settings = Model_ServiceLocator::getSettings())
        settings->alarmSound.setValue(m_alarmSound);
}

// Redraws the three icons that depend on a flag. Code that changes m_alarmSound, m_autoHide or
// m_collapsed has to call it afterwards, or the button shows the old state.
void Widget_StatusBar::refreshIcons()
{
    m_alarmSoundBtn->setIcon(QIcon(Model_IconProvider::GetByName(m_alarmSound ? "AlarmSoundOn" : "AlarmSoundOff")));
    m_autoHideBtn->setIcon(
        QIcon(Model_IconProvider::GetByName(m_autoHide ? "enableautohide" : "disableautohide")));
    m_hide->setIcon(QIcon(Model_IconProvider::GetByName(m_collapsed ? "statusbarshow" : "statusbarhide")));
}

void Widget_StatusBar::setButtonVisiable(bool visible)
{
    m_autoHideBtn->setVisible(visible);
    m_max->setVisible(visible);
    m_hide->setVisible(visible);
}

// Emits HideClicked even when the state stays the same, so a receiver must accept a repeated
// value.
void Widget_StatusBar::setHide(bool hide)
{
    m_collapsed = hide;
    refreshIcons();
    emit HideClicked(hide);
}

void Widget_StatusBar::setAutoHide(bool hide)
{
    if (m_autoHide && !m_inTab)
        setHide(hide);
}

void Widget_StatusBar::doAlarmInserted(Model_Alarm* alarm)
{
    TQSeam<ShellAlarmList>::one().countAlarm(m_flicker, alarm);
}

// While docked, the button toggles the fold, so HideClicked goes out before AlarmClicked. As a tab
// there is nothing to fold and only AlarmClicked is sent.
void Widget_StatusBar::btnAlarmClicked()
{
    if (!m_inTab)
        setHide(!m_collapsed);
    emit AlarmClicked();
}

// Unlike the alarm button this one does not toggle: a docked bar ends up unfolded whatever its
// state was.
void Widget_StatusBar::btnEventClicked()
{
    if (!m_inTab)
        setHide(false);
    emit EventClicked();
}

void Widget_StatusBar::btnClearClicked()
{
    TQSeam<ShellAlarmList>::one().clearCounters(m_flicker);
    emit ClearClicked();
}

// Changes only the flag; the dock keeps its present fold until the next setHide or setAutoHide.
void Widget_StatusBar::btnAutoHideClicked()
{
    m_autoHide = !m_autoHide;
    refreshIcons();
    emit AutoHideClicked(m_autoHide);
}

void Widget_StatusBar::btnMaxClicked()
{
    emit MaxClicked();
}

void Widget_StatusBar::btnHideClicked()
{
    setHide(!m_collapsed);
}

void Widget_StatusBar::btnAlarmSoundClicked()
{
    m_alarmSound = !m_alarmSound;
    refreshIcons();
    emit AlarmSoundClicked(m_alarmSound);
}
