/*
 * Arranges the page's windows in the container's grid for a layout code. show asks PlaybackLayout
 * whether the request applies and which window is to be selected, then hides all windows, resets
 * the grid and fills it again. The layout and the last single window are remembered because the
 * next choice starts from them.
 */
#include "PlaybackWindowGrid.h"

#include "PlaybackLayout.h"
#include "TqIndexObject.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"
#include "Widget_Playback_Videos.h"

#include <QGridLayout>

PlaybackWindowGrid::PlaybackWindowGrid(Widget_Playback_Videos* container,
                                       const QVector<Widget_Playback_Video*>& windows,
                                       const TqIndexObject* selection, Widget_Playback_TimeCtrl* ruler,
                                       QWidget* keeper)
    : m_container(container), m_windows(windows), m_selection(selection), m_ruler(ruler), m_keeper(keeper)
{
}

int PlaybackWindowGrid::selectedIndex() const { return m_windows.indexOf(m_selection->m_selected); }

void PlaybackWindowGrid::show(int code)
{
    const PlaybackLayout::Change c =
        PlaybackLayout::choose(m_layout, code, selectedIndex(), m_singleWindow, m_windows.size());
    if (!c.apply)
        return;
    const int shown = PlaybackLayout::windowsOf(code);
    m_ruler->setSearchChlNum(shown);
    for (Widget_Playback_Video* w : m_windows)
        w->hide();
    QGridLayout* grid = m_container->resetGrid(m_keeper);
    if (code == 0) {
        Widget_Playback_Video* w = m_windows[c.selected];
        grid->addWidget(w, 0, 0);
        w->setSelected(true);
        w->show();
        m_singleWindow = c.selected;
    } else {
        // The side of the square grid. With code 4 it is 3, so window 5 lands in row 1, column 2
        // (5 / 3 and 5 % 3).
        const int g = code == 1 ? 2 : (code == 4 ? 3 : 4);
        for (int i = 0; i < shown; ++i) {
            grid->addWidget(m_windows[i], i / g, i % g);
            m_windows[i]->show();
        }
        m_windows[c.selected]->setSelected(true);
    }
    // Equal stretch gives the rows and columns in use the same share of the space.
    const int g = code == 0 ? 1 : (code == 1 ? 2 : (code == 4 ? 3 : 4));
    for (int i = 0; i < g; ++i) {
        grid->setRowStretch(i, 1);
        grid->setColumnStretch(i, 1);
    }
    m_layout = code;
}

void PlaybackWindowGrid::doubleClicked()
{
    const int target = PlaybackLayout::doubleClick(m_layout, m_rememberedLayout);
    // A negative target means there is no layout to go to, and the grid stays.
    if (target >= 0)
        show(target);
}
