/*
 * Builds a tool button and a menu action for each control from one table and keeps them in two
 * arrays indexed by Control. That shared index lets setEnabled switch both forms of a control
 * together. apply turns the play's mode into enabled states through the rule in PlaybackModes, and
 * popupMenu refreshes the entries that depend on the state just before the menu opens.
 */
#include "PlaybackWindowControls.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <Widget_Video_Controlbar.h>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace
{
QIcon controlIcon(const char* name) { return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name))); }
} // namespace

PlaybackWindowControls::PlaybackWindowControls(QWidget* window) : QObject(window)
{
    struct Definition {
        Control control;
        const char* name;
        const char* icon;
        int text;
        int iconSize;
    };
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    const char* const slowIcon = settings->bool_support_company_GIRU || settings->bool_support_company_KOZ
                                     ? "playback-back_sky"
                                     : "playback-back";
    // Each control needs a row, since the lists below read all the array entries. The order of
    // rows is free because each is stored under its own control: Slow stands before Fast here,
    // although the enum has them the other way round.
    const Definition definitions[] = {
        {Play, "play", "mainview-play", 1156, 16},          {Pause, "pause", "playback-stop", 1157, 16},
        {Stop, "stop", "playback-exit", 1158, 16},          {Slow, "slow", slowIcon, 1159, 16},
        {Fast, "fast", "playback-forward", 1160, 16},       {Single, "single", "playback-ff", 1161, 16},
        {Zoom, "zoom", "playback-zoomout", 1151, 20},       {Capture, "capture", "playback-capture", 1152, 16},
        {Record, "record", "playback-record", 1153, 16},    {Sound, "sound", "playback-sound_off", 1154, 16},
        {Download, "download", "playback-download", 1155, 16},
    };
    for (const Definition& d : definitions) {
        // Created without a parent and handed to the control bar below; the action, in contrast,
        // gets the window as its parent at once.
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(d.name));
        b->setIcon(controlIcon(d.icon));
        b->setIconSize(QSize(d.iconSize, d.iconSize));
        b->setAutoRaise(true);
        b->setToolTip(LoadStringFromID(d.text));
        m_buttons[d.control] = b;
        m_actions[d.control] = new QAction(controlIcon(d.icon), LoadStringFromID(d.text), window);
    }
    QList<QToolButton*> left{m_buttons[Play], m_buttons[Pause], m_buttons[Stop],
                             m_buttons[Slow], m_buttons[Fast],  m_buttons[Single]};
    QList<QToolButton*> right{m_buttons[Zoom], m_buttons[Capture], m_buttons[Record], m_buttons[Sound],
                              m_buttons[Download]};
    m_bar = new Widget_Video_Controlbar(window, left, right);
    m_bar->setObjectName(QStringLiteral("controlbar"));
    m_bar->hide();

    m_menu = new QMenu(window);
    m_menu->addActions({m_actions[Play], m_actions[Pause], m_actions[Stop], m_actions[Fast], m_actions[Slow],
                        m_actions[Single]});
    m_menu->addSeparator();
    m_menu->addActions({m_actions[Zoom], m_actions[Capture], m_actions[Record], m_actions[Sound], m_actions[Download]});
    m_menu->addSeparator();
    // The text stays empty until popupMenu sets it, as it depends on whether the window is full
    // screen.
    m_fullScreen = m_menu->addAction(controlIcon("mainview-fullscreen"), QString());
}

QToolButton* PlaybackWindowControls::button(const QString& name) const
{
    // The bar renames its buttons "left" and "right" for the style sheet, so
    // the names are the controls' own.
    static const char* const names[ControlCount] = {"play", "pause",  "stop",  "fast",  "slow",    "single",
                                                    "zoom", "capture", "record", "sound", "download"};
    // One index serves both arrays, so the names must keep the order of the enum: "zoom" is at 6,
    // the value of Zoom. The comparison is case-sensitive.
    for (int c = 0; c < ControlCount; ++c)
        if (name == QLatin1String(names[c]))
            return m_buttons[c];
    return nullptr;
}

void PlaybackWindowControls::setEnabled(Control c, bool on)
{
    m_buttons[c]->setEnabled(on);
    m_actions[c]->setEnabled(on);
}

void PlaybackWindowControls::apply(int mode, bool synchronised, bool barOn)
{
    // Done before the rule is asked, so download follows the bar even for a mode that the rule
    // turns down and that leaves the other controls unchanged.
    setEnabled(Download, barOn);
    PlaybackModes::WindowButtons on;
    if (!PlaybackModes::windowButtons(mode, synchronised, barOn, &on))
        return;
    const std::pair<Control, bool> transport[] = {{Play, on.play}, {Pause, on.pause}, {Stop, on.stop},
                                                  {Fast, on.fast}, {Slow, on.slow},   {Single, on.single}};
    for (const auto& t : transport)
        setEnabled(t.first, t.second);
    // The value is optional: when the rule gives none, zoom, capture, record and sound keep their
    // present state.
    if (on.picture)
        for (Control c : {Zoom, Capture, Record, Sound})
            setEnabled(c, *on.picture);
    // Only the button goes off here; the menu entry keeps the state barOn gave it above.
    if (!synchronised && mode == PlaybackModes::Stopped)
        m_buttons[Download]->setEnabled(false);
}

void PlaybackWindowControls::popupMenu(const QPoint& at, bool fullScreen, bool recording, bool soundOn)
{
    m_fullScreen->setText(LoadStringFromID(fullScreen ? 1147 : 1148));
    m_actions[Record]->setText(LoadStringFromID(recording ? 1149 : 1150));
    m_actions[Record]->setIcon(controlIcon(recording ? "playback-record_r" : "playback-record"));
    m_actions[Sound]->setText(LoadStringFromID(soundOn ? 1247 : 1246));
    // The icon is the opposite of the state: the off icon while the sound is on, the on icon while
    // it is off.
    m_actions[Sound]->setIcon(controlIcon(soundOn ? "playback-sound_off" : "playback-sound_on"));
    // popup returns at once, without waiting for a choice; the choice arrives through the action's
    // triggered signal.
    m_menu->popup(at);
}
