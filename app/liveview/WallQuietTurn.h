// A page turn that leaves the window's image alone where it can. Hiding the
// cells of one page and showing those of the next has Qt repaint the whole
// wall, and a window with an OpenGL surface then copies its whole image
// twice (into freshly mapped memory) to compose it: some 100 ms on a large
// wall, against a few for drawing the new page's pictures. A copy is made
// whenever anything in the image was repainted; with nothing repainted the
// window only composes the surface.
//
// The cells of two pages mostly look alike in the image (frame, tile and
// surface: the video is the OpenGL surface's). While a turn runs the wall's
// cells paint nothing (their updates are off); once the events the turn
// posted have been handled (Qt asks a widget it shows for its repaint
// through a posted event), a cell that took the place of one of the same
// look takes its updates back without a repaint, and every other cell, and
// every place left without a cell of its look, is repainted as usual.
//
// GUI thread only.
#pragma once

#include "CellLook.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <functional>
#include <vector>

class PreviewVideoFrame;
class QWidget;

class WallQuietTurn : public QObject
{
public:
    using Cells = std::function<const QVector<PreviewVideoFrame*>&()>;
    WallQuietTurn(QWidget* wall, Cells cells);

    // Around one turn: begin() before the first cell changes, end() once
    // the turn is done. Turns that follow one another before the events
    // are handled end together, measured against the image before the
    // first.
    void begin();
    void end();
    class Scope
    {
    public:
        explicit Scope(WallQuietTurn& turn) : m_turn(turn) { m_turn.begin(); }
        ~Scope() { m_turn.end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WallQuietTurn& m_turn;
    };

    // A turn's cells have not taken their updates back yet.
    bool pending() const { return m_pending; }
    // The cells that took their places without a repaint, at the last end.
    int keptCells() const { return m_kept; }

private:
    void finish(quint64 turn);

    struct Place
    {
        QRect rect;
        CellLook look;
    };

    QWidget* m_wall;
    Cells m_cells;
    std::vector<Place> m_places; // the visible cells as the image shows them
    QList<QPointer<PreviewVideoFrame>> m_quiet; // updates switched off here
    int m_depth = 0;
    bool m_active = false;
    bool m_pending = false;
    quint64 m_turn = 0;
    int m_kept = 0;
};
