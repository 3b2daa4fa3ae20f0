/*
 * Decides which windows the grid shows and in which layout. The public moves pick a layout and a
 * first window, and restore() then rebuilds the grid from them. m_firstShown remembers where the
 * screen begins for paging, and m_previous holds the layout to return to from the single window.
 */
#include "LocalPlaybackScreens.h"

#include "TQPlaybackVideoScreenLayoutManager.h"
#include "Widget_local_Playback_Video.h"

#include <TQVideoScreenLayout.h>

#include <QGridLayout>

#include <algorithm>

LocalPlaybackScreens::LocalPlaybackScreens(QGridLayout* grid, const QVector<Widget_local_Playback_Video*>& windows,
                                           int layoutIndex)
    : m_grid(grid), m_windows(windows), m_one(TQPlaybackVideoScreenLayoutManager::instance()->getLayout(0))
{
    restore(layoutIndex, 0);
    m_previous = m_current;
}

int LocalPlaybackScreens::cells() const
{
    return m_current ? m_current->count() : 0;
}

// Read from the grid itself, so it reflects what was really placed; sorted because the grid's item
// order need not follow the window numbers.
QList<int> LocalPlaybackScreens::shownWindows() const
{
    QList<int> shown;
    for (int i = 0; i < m_grid->count(); ++i)
        if (auto* w = qobject_cast<Widget_local_Playback_Video*>(m_grid->itemAt(i)->widget()))
            shown << w->index();
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The layout index counts only while no layout is current; callers that keep or have just set
// m_current pass -1.
void LocalPlaybackScreens::restore(int layoutIndex, int first)
{
    for (Widget_local_Playback_Video* w : m_windows) {
        // Taking a widget out of a grid does not hide it, so all windows are removed and hidden
        // before the chosen ones are placed.
        m_grid->removeWidget(w);
        w->hide();
    }
    if (!m_current)
        m_current = TQPlaybackVideoScreenLayoutManager::instance()->getLayout(layoutIndex);
    if (!m_current)
        return;
    unsigned char rows = 0;
    unsigned char cols = 0;
    m_current->dimension(rows, cols);
    int i = std::max(0, first);
    for (unsigned char r = 0; r < rows; ++r) {
        for (unsigned char c = 0; c < cols; ++c) {
            // A span of 0 marks a place without a window of its own. Other spans apply to rows and
            // columns alike, so 2 covers two by two.
            const int span = m_current->cellSize(r, c);
            if (span == 0 || i >= m_windows.size())
                continue;
            m_grid->addWidget(m_windows.at(i), r, c, span, span);
            m_windows.at(i)->show();
            ++i;
        }
    }
}

void LocalPlaybackScreens::chooseLayout(int index)
{
    if (index == m_menuIndex)
        return;
    // Cleared so that restore() fetches the layout for the new index instead of keeping the old
    // one.
    m_current = nullptr;
    m_menuIndex = index;
    restore(index, 0);
    m_previous = m_current;
    m_firstShown = 0;
}

bool LocalPlaybackScreens::aloneOrBack(int index)
{
    if (index < 0 || index >= m_windows.size())
        return false;
    if (m_current != m_one) {
        m_previous = m_current;
        m_current = m_one;
        restore(-1, index);
        m_firstShown = index;
        m_menuIndex = index;
    } else if (m_previous) {
        m_current = m_previous;
        // Back to the screen that holds the window: with 4 cells, window 6 gives 6 - 2 = 4, so 4
        // to 7 are shown. The layout has to be switched first, because cells() counts the current
        // one.
        const int first = index - index % cells();
        m_firstShown = first;
        restore(-1, first);
        m_menuIndex = 0;
    }
    return true;
}

// Does not save m_previous, which already equals the current layout whenever that is not the
// single one.
void LocalPlaybackScreens::aloneOrBackToFirst(int index)
{
    if (m_current != m_one) {
        m_current = m_one;
        restore(-1, index);
    } else if (m_previous) {
        m_current = m_previous;
        restore(-1, 0);
    }
}

// One past the last window with a channel, not a count: channels in windows 0 and 5 give 6, so
// paging also reaches windows behind a gap.
int LocalPlaybackScreens::boundWindows() const
{
    int n = 0;
    for (int i = 0; i < m_windows.size(); ++i)
        if (m_windows.at(i)->getChannel())
            n = i + 1;
    return n;
}

void LocalPlaybackScreens::nextScreen()
{
    const int n = boundWindows();
    const int c = cells();
    if (n == 0 || c == 0 || n <= c)
        return;
    // With 10 bound windows and 4 cells the screens begin at 0, 4 and 8; the next step, 12, wraps
    // to 0.
    int first = m_firstShown + c;
    if (first >= n)
        first = 0;
    m_firstShown = first;
    restore(-1, first);
}

void LocalPlaybackScreens::previousScreen()
{
    const int n = boundWindows();
    const int c = cells();
    if (n == 0 || c == 0 || n <= c)
        return;
    int first = m_firstShown - c;
    // Wraps to the start of the last screen: with 10 windows and 4 cells, 9 - 9 % 4 = 8.
    if (first < 0)
        first = (n - 1) - (n - 1) % c;
    m_firstShown = first;
    restore(-1, first);
}

void LocalPlaybackScreens::bringIntoView(int index)
{
    const int c = cells();
    if (c > 0 && (index < m_firstShown || index >= m_firstShown + c)) {
        // Screens begin at multiples of the cell count: with 4 to 7 shown, window 9 brings up the
        // screen from 8.
        m_firstShown = index - index % c;
        restore(-1, m_firstShown);
    }
}

void LocalPlaybackScreens::reshow() { restore(-1, m_firstShown); }
