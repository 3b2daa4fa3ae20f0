// The detection region of the motion page: the cell-grid editor laid over
// the channel's live picture, the grid sizes, and the four areas of devices
// that mark their region by rectangles, with the overlay drawn over the
// picture.
//
// The region of a motion record (MotionRecord): grid kind 0 has the small
// cell mask (at most 256 cells), grid kinds 1 and 2 the large one (at most
// 1600 cells); a grid of both sizes 200, or both 201 (kind 2 reads its size
// from the record), is four areas instead, each a rectangle in a 704 x 576
// picture. Sizes that are neither (0, more cells than the mask holds, or
// one size of 200 or 201 only) are no region: the editor stays idle and the
// bytes go back as read. Cell (r, c) is bit r x columns + c of the mask,
// least significant bit first.
#pragma once

#include "MotionRecord.h"

#include <PreviewPainter.h>

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class RubberWidget;
class QWidget;

class MotionRegion : public QObject, public PreviewOverlay
{
    Q_OBJECT
public:
    static constexpr int EditorWidth = 375;
    static constexpr int EditorHeight = 300;
    static constexpr int ReferenceWidth = 704;
    static constexpr int ReferenceHeight = 576;
    static constexpr int Areas = 4;
    static constexpr int DragThreshold = 4;

    enum class Mode { Grid, Areas, None };
    // The region a grid kind and size give.
    static Mode modeOf(int kind, int rows, int columns);
    // The grid kind and size of a device before any record says otherwise.
    struct Size
    {
        int rows;
        int columns;
        bool operator==(const Size& o) const { return rows == o.rows && columns == o.columns; }
    };
    static Size deviceGrid(int kind, int deviceClass, bool ntsc);
    // A point or length of the editor in the reference picture and back.
    static int toReference(int editor, int editorSize, int referenceSize);
    static int toEditor(int reference, int editorSize, int referenceSize);
    // The editor rectangle of a drag, in the reference picture: left, top,
    // width, height.
    static QRect referenceRect(QPoint from, QPoint to);

    // shownRecord: the record of the channel shown (null for none).
    MotionRegion(QWidget* parent, std::function<QByteArray*()> shownRecord);

    RubberWidget* editor() const { return m_editor; }
    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }
    void setSize(int rows, int columns);
    Size size() const { return {m_rows, m_columns}; }
    Mode mode() const { return modeOf(m_kind, m_rows, m_columns); }

    // The shown record's region into the editor; what store() compares.
    void load(const QByteArray& record);
    // The editor's cells into the record, when they changed since load()
    // (areas are written as they are drawn).
    void store(QByteArray& record) const;

    void selectAll();
    void clearAll();
    int areasUsed() const { return m_used; }
    bool marked(int area) const { return area >= 0 && area < Areas && m_marked[area]; }

    void paintOverlay(PreviewPainter& painter) override;

signals:
    // Something the overlay shows changed.
    void redraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect areaOnEditor(const QByteArray& record, int area) const;
    void rebuildUsed(const QByteArray& record);
    void edited();
    RecordField maskField() const { return m_kind == 0 ? MotionRecord::SmallMask : MotionRecord::LargeMask; }
    int maskOffset() const { return maskField().offset; }
    int maskBytes() const { return maskField().width; }

    RubberWidget* m_editor;
    std::function<QByteArray*()> m_shownRecord;
    int m_kind = 0;
    int m_rows = 12;
    int m_columns = 15;
    QByteArray m_loaded;
    int m_used = 0;
    bool m_marked[Areas] = {};
    QPoint m_dragStart;
    QPoint m_dragEnd;
    bool m_dragging = false;
    bool m_dragMoved = false;
};
