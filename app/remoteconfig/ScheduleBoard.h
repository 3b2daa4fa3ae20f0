// The week schedule boards: 7 day rows by 48 half-hour columns over a
// caller's 336 bytes (day d, half hour h at d * 48 + h), each bit of a byte
// one schedule kind. The operator drags a rectangle with the left button;
// on release the current kind's bit of every cell under it is inverted, each
// cell on its own. Each shown kind draws in a band of its own in every day
// row, the lowest kind on top. The frame around a board carries the hour
// scale above and the day names to the left, in 30-pixel margins.
//
// Two boards share this one implementation and differ in two rules: the
// record and e-mail schedule board (NewNvrScheduleBoard) knows six kinds and
// reports an edit once per drag; the analysis and snapshot schedule board
// (NewDVRScheduleBoard) knows three and reports once until the page re-arms
// it with SetSendChangeEvent(false).
//
// The board keeps only a pointer to the bytes: a page attaches again after
// each query (a refilled record table moves them) and may attach null. A
// board too small to hold a cell (one pixel wide or high) or without a shown
// kind draws the scale only and writes nothing.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QStringList>

enum RecordType { RecordType0, RecordType1, RecordType2, RecordType3, RecordType4, RecordType5 };
enum DVRRecordType { DVRRecordType0, DVRRecordType1, DVRRecordType2 };

class ScheduleBoard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Days = 7;
    static constexpr int HalfHours = 48;
    static constexpr int Bytes = Days * HalfHours;

    void SetScheduleData(unsigned char* data);
    void UpdateScheduleData();
    void UpdateScheduleView();
    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }
    void setReported(bool reported) { m_reported = reported; }
    bool reported() const { return m_reported; }
    bool shown(int kind) const { return kind >= 0 && kind < m_kindCount && m_shown[kind]; }
    int shownCount() const { return m_shownCount; }
    float cellWidth() const { return m_cellWidth; }
    float rowHeight() const { return m_rowHeight; }
    float bandHeight() const { return m_bandHeight; }
    static QColor kindColour(int kind);

protected:
    // kinds: bit n shows kind n, below kindCount; the latch rule says whether
    // a release re-arms the edit report.
    ScheduleBoard(QWidget* parent, unsigned int kinds, int kindCount, bool releaseRearms);

    void DrawCell(QPainter& painter, int kind);
    void DrawScale(QPainter& painter);
    // A cell's byte as one kind sees it: drawn when on, and its value after
    // a drag over it. By default the kind's bit, inverted by a drag.
    virtual bool cellOn(unsigned char value, int kind) const { return value & (1u << unsigned(kind)); }
    virtual unsigned char toggled(unsigned char value, int kind) const
    {
        return static_cast<unsigned char>(value ^ (1u << unsigned(kind)));
    }
    virtual QColor cellColour(int kind) const { return kindColour(kind); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool hasGrid() const;
    bool dragging() const { return m_pressPoint != QPoint(0, 0) || m_currentPoint != QPoint(0, 0); }

    bool m_shown[6] = {};
    int m_shownCount = 0;
    const int m_kindCount;
    const bool m_releaseRearms;
    int m_kind = 0;
    unsigned char* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    float m_cellWidth = 0;
    float m_rowHeight = 0;
    float m_bandHeight = 0;
    QPoint m_pressPoint;
    QPoint m_currentPoint;
    bool m_leftPressed = false;
    bool m_reported = false;
    QPixmap m_picture;
};

class NewNvrScheduleBoard : public ScheduleBoard
{
    Q_OBJECT
public:
    NewNvrScheduleBoard(QWidget* parent, unsigned int kinds) : ScheduleBoard(parent, kinds, 6, true) {}
    void DrawCell(QPainter& painter, RecordType kind) { ScheduleBoard::DrawCell(painter, kind); }
    using ScheduleBoard::DrawScale;
};

class NewDVRScheduleBoard : public ScheduleBoard
{
    Q_OBJECT
public:
    NewDVRScheduleBoard(QWidget* parent, unsigned int kinds) : ScheduleBoard(parent, kinds, 3, false) {}
    void DrawCell(QPainter& painter, DVRRecordType kind) { ScheduleBoard::DrawCell(painter, kind); }
    using ScheduleBoard::DrawScale;
};

// The scale and day names around a board.
class ScheduleFrame : public QFrame
{
    Q_OBJECT
public:
    static constexpr int Margin = 30;

    void SetScheduleData(unsigned char* data);
    void SetSendChangeEvent(bool reported);
    ScheduleBoard* board() const { return m_board; }

protected:
    ScheduleFrame(QWidget* parent, ScheduleBoard* board);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    ScheduleBoard* m_board;

private:
    QStringList m_dayNames;
    float m_cellWidth = 0;
    float m_rowHeight = 0;
};

class NewNvrScheduleFrame : public ScheduleFrame
{
    Q_OBJECT
public:
    NewNvrScheduleFrame(QWidget* parent, unsigned int kinds);
    void SetRecType(RecordType kind) { m_board->setKind(kind); }
};

class NewDVRScheduleFrame : public ScheduleFrame
{
    Q_OBJECT
public:
    NewDVRScheduleFrame(QWidget* parent, unsigned int kinds);
    void SetRecType(DVRRecordType kind) { m_board->setKind(kind); }
};
