/*
 * Builds each operation of a playback window twice, as a tool button on the bar and as a menu
 * entry, both stored under the same Control value. The page's operations exist only as actions.
 * Once built, the controls change in two ways: apply() enables or disables button and entry
 * together from the playback mode, and prepareMenu() refreshes the menu's texts, so it has to run
 * before the menu is opened. Nothing here reacts to a click; that is wired from outside through
 * the accessors.
 */
#include "LocalPlaybackWindowControls.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <PlaybackModes.h>
#include <TQAppSettings.h>
#include <Widget_Video_Controlbar.h>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

namespace
{
QIcon localControlIcon(const char* name) { return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name))); }

// Picks the other picture for the slow button; without settings the usual one is used.
bool slowSky()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && (s->bool_support_company_GIRU || s->bool_support_company_KOZ);
}
} // namespace

LocalPlaybackWindowControls::LocalPlaybackWindowControls(QWidget* window) : QObject(window)
{
    struct Definition {
        Control control;
        const char* icon;
        int iconSize;
        int text;
    };
    // Rows are stored by their Control value, so their order is free, but each Control needs a
    // row: one left out would keep null pointers in both arrays, and setEnabled() would
    // dereference them. The text id serves as the button's tooltip and as the entry's first text.
    const Definition definitions[] = {
        {Play, "mainview-play", 16, 1240},       {Pause, "playback-stop", 16, 1241},
        {Stop, "playback-exit", 16, 1242},       {Fast, "playback-forward", 16, 1244},
        {Slow, slowSky() ? "playback-back_sky" : "playback-back", 16, 1243},
        {Single, "playback-ff", 16, 1245},       {Zoom, "playback-zoomout", 20, 1236},
        {Capture, "playback-capture", 16, 1237}, {Record, "playback-record", 16, 1238},
        {Sound, "playback-sound_off", 16, 1239},
    };
    m_menu = new QMenu(window);
    for (const Definition& d : definitions) {
        auto* b = new QToolButton(window);
        b->setIcon(localControlIcon(d.icon));
        b->setIconSize(QSize(d.iconSize, d.iconSize));
        b->setFixedSize(d.iconSize, d.iconSize);
        b->setToolTip(LoadStringFromID(d.text));
        m_buttons[d.control] = b;
        m_actions[d.control] = new QAction(localControlIcon(d.icon), LoadStringFromID(d.text), window);
    }
    // The bar puts slow before fast, while the menu below lists fast before slow.
    QList<QToolButton*> first{m_buttons[Play], m_buttons[Pause], m_buttons[Stop],
                              m_buttons[Slow], m_buttons[Fast],  m_buttons[Single]};
    QList<QToolButton*> second{m_buttons[Zoom], m_buttons[Capture], m_buttons[Record], m_buttons[Sound]};
    m_bar = new Widget_Video_Controlbar(window, first, second);
    m_bar->hide();

    // A text of 0 leaves the entry without a label instead of looking up id 0.
    const auto pageAction = [this, window](PageAction which, const char* iconName, int text) {
        m_pageActions[which] = new QAction(localControlIcon(iconName), text ? LoadStringFromID(text) : QString(), window);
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

void LocalPlaybackWindowControls::setEnabled(Control c, bool on)
{
    m_buttons[c]->setEnabled(on);
    m_actions[c]->setEnabled(on);
}

// Turns the playback mode into enabled states. When the mode table gives no answer for the mode,
// the controls keep the state they had.
void LocalPlaybackWindowControls::apply(int mode, bool synchronised, bool hasFiles)
{
    PlaybackModes::WindowButtons on;
    if (!PlaybackModes::windowButtons(mode, synchronised, hasFiles, &on))
        return;
    const std::pair<Control, bool> transport[] = {{Play, on.play}, {Pause, on.pause}, {Stop, on.stop},
                                                  {Fast, on.fast}, {Slow, on.slow},   {Single, on.single}};
    for (const auto& t : transport)
        setEnabled(t.first, t.second);
    // The picture controls are answered separately: when this holds nothing, zoom, capture, record
    // and sound stay as they are, while the transport buttons have already changed.
    if (on.picture)
        for (Control c : {Zoom, Capture, Record, Sound})
            setEnabled(c, *on.picture);
}

void LocalPlaybackWindowControls::prepareMenu(bool fullScreen, bool recording, bool soundOpen)
{
    m_pageActions[FullScreenAction]->setText(LoadStringFromID(fullScreen ? 1232 : 1233));
    m_actions[Record]->setText(LoadStringFromID(recording ? 1234 : 1235));
    // The entry offers what a click will do, so open sound shows the "off" text and icon. The
    // bar's button shows the present state instead, with the "on" icon while sound is open.
    m_actions[Sound]->setText(LoadStringFromID(soundOpen ? 1247 : 1246));
    m_actions[Sound]->setIcon(localControlIcon(soundOpen ? "playback-sound_off" : "playback-sound_on"));
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    // Missing settings disable both entries.
    const bool multi = s && s->enableMultiSound.value();
    m_pageActions[OpenAllSoundAction]->setEnabled(multi);
    m_pageActions[CloseAllSoundAction]->setEnabled(multi);
}
