/*
 * Keeps a record list and a pointer time per playback window and paints them against a scale that
 * zooms and scrolls. Setters and mouse handlers change members and ask for a repaint; paintEvent
 * then draws from that state. m_scale converts between x and seconds for bars, hover text and
 * clicks alike. The visible span is held twice, as m_scale.start and as m_firstDivision and
 * m_endDivision, so code that moves one must move the other. A press in a row is remembered,
 * followed by moves and judged on release, when SendChangePos may go out; the white pointer moves
 * only through SetPointerPos.
 */
#include "Widget_Playback_TimeCtrl.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_IconProvider.h>

#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace
{
const QColor kBand(0, 0, 0);
// QColor takes a plain number as RGB and ignores its alpha byte, so these six-digit values give
// opaque colours.
const QColor kRows(0x1f1d1e);
const QColor kSeparator(0, 0, 0);
const QColor kLabel(0x727272);
const QColor kTick(0x727272);
// Hit tests and painting share these origins: x is measured from kLeft, and row r starts at kTop +
// kRow * r.
constexpr int kLeft = RulerScale::kLabelWidth;
constexpr int kTop = RulerScale::kScaleHeight;
constexpr int kRow = RulerScale::kRowHeight;

int secondsOf(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }

// The parent owns the button. The tip is a string number resolved once here, so the tooltip keeps
// the text loaded at construction.
QToolButton* rulerButton(QWidget* parent, const char* icon, int tip)
{
    auto* b = new QToolButton(parent);
    b->setIcon(QIcon(Model_IconProvider::GetByName(QString::fromLatin1(icon))));
    b->setFixedSize(20, 20);
    b->setIconSize(QSize(20, 20));
    b->setAutoRaise(true);
    b->setToolTip(LoadStringFromID(tip));
    return b;
}
} // namespace

Widget_Playback_TimeCtrl::Widget_Playback_TimeCtrl(QWidget* parent, int windows)
    : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and the hover time and cursor
    // shapes would not follow a free mouse.
    setMouseTracking(true);
    m_zoomOut = rulerButton(this, "playback-ruler-zoomout", 1139);
    m_zoomIn = rulerButton(this, "playback-ruler-zoomin", 1140);
    m_left = rulerButton(this, "playback-ruler-left", 1141);
    m_right = rulerButton(this, "playback-ruler-right", 1142);
    connect(m_zoomOut, &QToolButton::clicked, this, &Widget_Playback_TimeCtrl::btnZoomOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &Widget_Playback_TimeCtrl::btnZoomIn);
    connect(m_left, &QToolButton::clicked, this, &Widget_Playback_TimeCtrl::btnNext);
    connect(m_right, &QToolButton::clicked, this, &Widget_Playback_TimeCtrl::btnForward);
    // The program's count is read only when the caller gives none. At least one window is made, so
    // row 0 has a list to show at the initial selection of 0.
    const int n = windows > 0 ? windows : static_cast<int>(*GlobalArg::supportPlayBackWnd());
    m_windows.resize(n > 0 ? n : 1);
}

Widget_Playback_TimeCtrl::~Widget_Playback_TimeCtrl() = default;

// ---- what the page and the windows call --------------------------------------------

void Widget_Playback_TimeCtrl::setSearchChlNum(int n)
{
    m_rowsMode = n;
    // The heights are literals, so a change to the scale or row height needs these two changed
    // with it.
    setFixedHeight(n == 4 ? 130 : 55);
    update();
}

void Widget_Playback_TimeCtrl::setCurSelWnd(int window) { m_selected = window; }

void Widget_Playback_TimeCtrl::AddWndRecTime(int window, const _recfile_info_t& info)
{
    if (!validWindow(window))
        return;
    m_windows[window].records.append(info);
    update();
}

void Widget_Playback_TimeCtrl::ClearWndRecFile(int window)
{
    if (!validWindow(window))
        return;
    // Empties the list but keeps the list object, so a pointer from getAllRecFiles stays valid
    // while references to its entries do not.
    m_windows[window].records.clear();
    update();
}

int Widget_Playback_TimeCtrl::GetWndRecFileNum(int window) const
{
    return validWindow(window) ? m_windows[window].records.size() : 0;
}

QList<_recfile_info_t>* Widget_Playback_TimeCtrl::getAllRecFiles(int window)
{
    // m_windows is sized only in the constructor, which keeps this address good until the widget
    // is destroyed. Writing through it triggers no repaint.
    return validWindow(window) ? &m_windows[window].records : nullptr;
}

void Widget_Playback_TimeCtrl::ShowPointer(int window, bool show, bool group)
{
    // The group flag also decides how clicks and drags are treated, and while it is set the
    // pointers of single windows are not painted. The window number is ignored in this case.
    if (group)
        m_groupPointer = show;
    else if (validWindow(window))
        m_windows[window].showPointer = show;
    update();
}

void Widget_Playback_TimeCtrl::SetPointerPos(int window, int hour, int minute, int second, bool group)
{
    // The window must be valid even for the group pointer, although the time then goes to the
    // shared m_groupTime.
    if (!validWindow(window))
        return;
    if (group)
        m_groupTime = QTime(hour, minute, second);
    else
        m_windows[window].pointer = QTime(hour, minute, second);
    update();
}

// ---- zoom and scrolling ------------------------------------------------------------

void Widget_Playback_TimeCtrl::btnZoomOut()
{
    // A higher level means fewer minutes per division, so this button narrows the visible span.
    // Level 0 shows the whole day and level 5 is the finest.
    if (m_level >= 5)
        return;
    ++m_level;
    applyLevel();
}

void Widget_Playback_TimeCtrl::btnZoomIn()
{
    if (m_level <= 0)
        return;
    --m_level;
    applyLevel();
}

// Refits the visible span to the new level, keeping the left edge where it can and always leaving
// twelve divisions inside the day.
void Widget_Playback_TimeCtrl::applyLevel()
{
    const int mpd = RulerScale::minutesPerDivisionOf(m_level);
    m_scale.minutesPerDivision = mpd;
    m_divisionsPerDay = RulerScale::divisionsPerDayOf(m_level);
    const int m = m_scale.start.hour() * 60 + m_scale.start.minute();
    // The span fits before midnight, so the start is only rounded down to a whole division. At 120
    // minutes a division just a start of 00:00 passes; any other start takes the branch below,
    // which gives 00:00 again.
    if (m + 12 * mpd <= 1440) {
        m_firstDivision = m / mpd;
        m_endDivision = m_firstDivision + 12;
        const int minute = mpd >= 60 ? 0 : m_scale.start.minute() - m_scale.start.minute() % mpd;
        m_scale.start = QTime(m_scale.start.hour(), minute);
    } else {
        // The span would run past midnight, so it is pushed back to end there. At 5 minutes a
        // division, a start of 23:10 gives 1390 + 60 = 1450 minutes, over 1440, and the start
        // becomes 23:00.
        m_endDivision = m_divisionsPerDay;
        m_firstDivision = m_endDivision - 12;
        m_scale.start = QTime(0, 0).addSecs((1440 - 12 * mpd) * 60);
    }
    m_scale.scrollOffset = 0;
    update();
}

// Moves the start time and both division indices together. QTime wraps at midnight without
// complaint, so callers must check the day's limits first.
void Widget_Playback_TimeCtrl::stepView(int divisions)
{
    m_scale.start = m_scale.start.addSecs(divisions * m_scale.minutesPerDivision * 60);
    m_firstDivision += divisions;
    m_endDivision += divisions;
}

void Widget_Playback_TimeCtrl::btnNext()
{
    // At level 0 the whole day is already visible. The usable() test also guards the remainder
    // below, which divides by the division width.
    if (m_level == 0 || m_firstDivision <= 0 || !m_scale.usable())
        return;
    stepView(-1);
    m_scale.scrollOffset %= m_scale.divisionWidth;
    update();
}

void Widget_Playback_TimeCtrl::btnForward()
{
    if (m_level == 0 || m_endDivision >= m_divisionsPerDay || !m_scale.usable())
        return;
    stepView(1);
    m_scale.scrollOffset %= m_scale.divisionWidth;
    update();
}

// ---- geometry ----------------------------------------------------------------------

void Widget_Playback_TimeCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_scale.divisionWidth = RulerScale::divisionWidthFor(width());
    // What is left of the width after twelve whole divisions. paintEvent subtracts it again to
    // find the right limit for pointers: with a width of 700 and divisions of 50, 699 - 79 - 600 =
    // 20, and the limit is 679.
    m_rightMargin = (width() - 1) - 79 - 12 * m_scale.divisionWidth;
    placeButtons();
}

void Widget_Playback_TimeCtrl::placeButtons()
{
    const int w = width() - 1;
    m_left->move(48, 5);
    m_right->move(w - 71, 5);
    m_zoomOut->move(w - 47, 5);
    m_zoomIn->move(w - 23, 5);
}

int Widget_Playback_TimeCtrl::windowOfRow(int row) const
{
    // In single-row mode only row 0 has a window, the selected one. Other rows give -1, which
    // validWindow refuses.
    return m_rowsMode == 4 ? row : (row == 0 ? m_selected : -1);
}

bool Widget_Playback_TimeCtrl::inScaleBand(const QPoint& p) const
{
    return m_scale.usable() && p.x() > kLeft && p.x() < m_scale.scaleRight() && p.y() > 0 && p.y() < kTop - 1;
}

bool Widget_Playback_TimeCtrl::inRows(const QPoint& p) const
{
    const int bottom = kTop + kRow * m_windows.size() - 1;
    return m_scale.usable() && p.x() > kLeft && p.x() < m_scale.scaleRight() && p.y() > kTop && p.y() < bottom;
}

int Widget_Playback_TimeCtrl::rowAt(int y) const
{
    // Rows touch without gaps and both edges count, so each y belongs to one row at most.
    for (int i = 0; i < m_windows.size(); ++i)
        if (y >= kTop + kRow * i && y <= kTop + kRow * i + kRow - 1)
            return i;
    return -1;
}

// ---- mouse ------------------------------------------------------------------------

void Widget_Playback_TimeCtrl::setCursorShape(Qt::CursorShape shape)
{
    // m_cursor starts as a cross, a shape the handlers here do not ask for, so the first request
    // always gets through.
    if (shape == m_cursor)
        return;
    m_cursor = shape;
    setCursor(shape);
}

void Widget_Playback_TimeCtrl::updateHover(int x)
{
    int s = 0;
    // A position the scale rejects empties the text, and paintTicks then draws no hover time. 3725
    // seconds reads as 01:02:05.
    m_hover = m_scale.secondsAt(x, &s)
                  ? QString::asprintf("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60)
                  : QString();
}

void Widget_Playback_TimeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_mouse = p;
    if (inScaleBand(p)) {
        m_scalePressed = true;
    } else if (inRows(p)) {
        m_rowsPressed = true;
        // The group pointer spans all rows, so the row pressed does not matter. Otherwise it is
        // remembered, because the release must happen in the same row.
        if (m_groupPointer) {
            m_dragging = true;
            m_dragX = p.x() - kLeft;
        } else {
            m_pressedRow = rowAt(p.y());
            if (m_pressedRow >= 0) {
                m_dragging = true;
                m_dragX = p.x() - kLeft;
            }
        }
    }
    m_previous = p;
    update();
}

void Widget_Playback_TimeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_mouse = p;
    bool hover = true;
    if (inScaleBand(p)) {
        setCursorShape(Qt::OpenHandCursor);
        // Dragging right shows earlier times, dragging left later ones. The offset shifts the
        // ticks right by part of a division, and crossing a division turns into a step of the
        // view.
        if (m_scalePressed && m_level > 0) {
            const int dx = p.x() - m_previous.x();
            const int n = m_scale.scrollOffset + dx;
            const int divW = m_scale.divisionWidth;
            if (dx > 0) {
                if (m_firstDivision == 0) {
                    m_scale.scrollOffset = 0;
                } else if (n > divW) {
                    // With divisions of 50, an offset of 40 and a move of 15 give 55: one division
                    // earlier, offset 5.
                    stepView(-1);
                    m_scale.scrollOffset = n % divW;
                } else {
                    m_scale.scrollOffset = n;
                }
            } else if (n < 0) {
                // With divisions of 50, an offset of 5 and a move of -10 give -5: one division
                // later, offset 45. At the end of the day the offset stays as it was.
                if (m_endDivision < m_divisionsPerDay) {
                    stepView(1);
                    m_scale.scrollOffset = (n + divW) % divW;
                }
            } else {
                m_scale.scrollOffset = n;
            }
            // While the scale moves with the mouse, the time under the cursor stays the same, so
            // the text is refreshed only where the day's ends can stop the scale.
            hover = m_firstDivision == 0 || m_endDivision == m_divisionsPerDay;
        }
    } else if (inRows(p)) {
        setCursorShape(Qt::PointingHandCursor);
        if (m_rowsPressed) {
            m_dragX = p.x() - kLeft;
            // Straying into another row hides the red line, and coming back shows it again.
            // Leaving both bands ends the press for good, in the branch below.
            if (!m_groupPointer)
                m_dragging = m_pressedRow >= 0 && rowAt(p.y()) == m_pressedRow;
        }
    } else {
        setCursorShape(Qt::ArrowCursor);
        m_rowsPressed = false;
        m_dragging = false;
    }
    if (hover)
        updateHover(p.x());
    m_previous = p;
    update();
}

// Decides whether a click becomes a jump. Clicks at or after the end of the last record are
// dropped; a gap between recordings is not checked for.
void Widget_Playback_TimeCtrl::releaseOnRows()
{
    int s = 0;
    if (!m_scale.secondsAt(m_mouse.x(), &s))
        return;
    const QTime t = QTime(0, 0).addSecs(s);
    if (m_groupPointer) {
        // The group may jump as far as the window whose last record ends latest. The last list
        // entry is taken as the latest, so records must be added in time order.
        QTime latest(0, 0, 0);
        for (const Window& w : m_windows)
            if (!w.records.isEmpty())
                latest = std::max(latest, PlaybackRecord::timeOf(w.records.last().record.end));
        // -1 in place of a window number means the jump is for the whole group.
        if (t < latest)
            emit SendChangePos(t, -1);
        return;
    }
    if (m_pressedRow < 0 || rowAt(m_mouse.y()) != m_pressedRow)
        return;
    const int window = windowOfRow(m_pressedRow);
    if (!validWindow(window) || m_windows[window].records.isEmpty())
        return;
    if (t < PlaybackRecord::timeOf(m_windows[window].records.last().record.end))
        emit SendChangePos(t, window);
}

void Widget_Playback_TimeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouse = event->position().toPoint();
    // Must run before the resets below, because releaseOnRows still reads m_pressedRow, and after
    // m_mouse is set, because it takes the time from there.
    if (m_rowsPressed && inRows(m_mouse))
        releaseOnRows();
    setCursorShape(Qt::ArrowCursor);
    m_scalePressed = false;
    m_rowsPressed = false;
    m_dragging = false;
    m_pressedRow = -1;
    update();
}

void Widget_Playback_TimeCtrl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hover.clear();
    update();
}

// ---- painting ----------------------------------------------------------------------

void Widget_Playback_TimeCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width() - 1;
    const int h = height() - 1;
    p.fillRect(QRect(0, 0, width(), kTop), kBand);
    p.fillRect(QRect(0, kTop, width(), h - kTop + 1), kRows);
    p.setPen(kSeparator);
    p.drawLine(kLeft, kTop, kLeft, h);

    // Labels come before the scale test, so a ruler too narrow for a scale still names its
    // windows. Records follow the ticks and pointers come last, to lie on top of the bars.
    const int rows = shownRows();
    QFont labelFont(QStringLiteral("Arial"), 10);
    for (int r = 0; r < rows; ++r) {
        const int top = kTop + kRow * r;
        p.setPen(kSeparator);
        p.drawLine(0, top, w, top);
        p.setPen(kLabel);
        p.setFont(labelFont);
        const int window = windowOfRow(r);
        p.drawText(QRect(0, top, kLeft, kRow), Qt::AlignCenter,
                   QStringLiteral("%1 %2").arg(LoadStringFromID(1143)).arg(window + 1, 2, 10, QLatin1Char('0')));
    }
    // Below a division of one pixel there is no scale to place anything on.
    if (!m_scale.usable())
        return;

    paintTicks(p);
    for (int r = 0; r < rows; ++r) {
        const int window = windowOfRow(r);
        if (validWindow(window))
            paintRecords(p, r, m_windows[window].records);
    }

    const int right = w - m_rightMargin;
    auto visible = [&](int x) { return x - kLeft >= 0 && x < right; };
    if (m_groupPointer) {
        const int x = m_scale.xOf(secondsOf(m_groupTime));
        if (visible(x))
            paintPointer(p, x, 32, h - 2, false, Qt::white);
        // The red line marks where a release would land and is drawn beside the white one, which
        // keeps showing the playback time.
        if (m_dragging)
            paintPointer(p, kLeft + m_dragX, kTop, h, false, Qt::red);
        return;
    }
    for (int r = 0; r < rows; ++r) {
        const int window = windowOfRow(r);
        if (!validWindow(window) || !m_windows[window].showPointer)
            continue;
        const int x = m_scale.xOf(secondsOf(m_windows[window].pointer));
        if (visible(x))
            paintPointer(p, x, kTop + kRow * r + 2, kRow - 4, true, Qt::white);
    }
    if (m_dragging && m_pressedRow >= 0 && m_pressedRow < rows)
        paintPointer(p, kLeft + m_dragX, kTop + kRow * m_pressedRow + 2, kRow - 4, true, Qt::red);
}

QStringList Widget_Playback_TimeCtrl::tickLabels() const
{
    QStringList labels;
    const int mpd = m_scale.minutesPerDivision;
    const int startMinutes = m_scale.start.hour() * 60 + m_scale.start.minute();
    // An unscrolled scale has room for the closing tick at its right edge; once shifted right,
    // that tick would fall outside.
    const int ticks = m_scale.scrollOffset <= 0 ? 13 : 12;
    for (int i = 0; i < ticks; ++i) {
        const int m = startMinutes + i * mpd;
        // The remainder turns the closing label of the day, 1440 minutes, into 00:00 instead of
        // 24:00.
        labels << QString::asprintf("%02d:%02d", (m / 60) % 24, m % 60);
    }
    return labels;
}

void Widget_Playback_TimeCtrl::paintTicks(QPainter& p)
{
    const int divW = m_scale.divisionWidth;
    QFont tickFont;
    tickFont.setPixelSize(10);
    p.setFont(tickFont);
    p.setPen(QPen(kTick, 2));
    const QStringList labels = tickLabels();
    for (int i = 0; i < labels.size(); ++i) {
        const int x = kLeft + m_scale.scrollOffset + i * divW;
        p.drawLine(x, 24, x, 30);
        p.drawText(QRect(x - 15, 12, 30, 10), Qt::AlignCenter, labels[i]);
    }
    if (!m_hover.isEmpty()) {
        p.setPen(QPen(QColor(0xff0000), 1));
        p.drawText(QRect(m_mouse.x() - 30, 12, 60, 10), Qt::AlignCenter, m_hover);
    }
    // The fixed reading above the middle of the scale shows the time there, whatever the mouse
    // does, and stays empty if the scale gives none.
    const int centre = kLeft + 6 * divW;
    int s = 0;
    QString text;
    if (m_scale.secondsAt(centre, &s))
        text = QString::asprintf("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    QFont centreFont;
    centreFont.setPixelSize(12);
    p.setFont(centreFont);
    p.setPen(QColor(0xb13b26));
    p.drawText(QRect(centre - 60, 0, 120, 12), Qt::AlignCenter, text);
}

// Paints one row in a single pass, tracking the latest end so far so that overlapping recordings
// are not drawn twice. This relies on the records being in time order.
void Widget_Playback_TimeCtrl::paintRecords(QPainter& p, int row, const QList<_recfile_info_t>& records)
{
    const int top = kTop + kRow * row;
    const int scaleWidth = 12 * m_scale.divisionWidth;
    bool first = true;
    TQNetRecordTime latest{};
    int lastRight = 0;
    int lastPriority = 1;
    for (const _recfile_info_t& info : records) {
        const RecordDetailRsp& r = info.record;
        // A record that ends within time already covered adds nothing. One that only starts there
        // is cut: after 10:00-11:00, a record of 10:30-11:30 is drawn from 11:00.
        if (!first && PlaybackRecord::compare(r.end, latest) <= 0)
            continue;
        QTime start = PlaybackRecord::timeOf(r.start);
        if (!first && PlaybackRecord::compare(r.start, latest) < 0)
            start = PlaybackRecord::timeOf(latest);
        const int startX = m_scale.xOf(secondsOf(start)) - kLeft;
        const int endX = std::min(m_scale.xOf(secondsOf(PlaybackRecord::timeOf(r.end))) - kLeft, scaleWidth);
        int left = kLeft + std::max(startX, 0);
        // A recording too short for the current zoom still gets one pixel, so it does not vanish.
        const int right = kLeft + endX + (endX == startX ? 1 : 0);
        const int priority = PlaybackRecord::priority(PlaybackRecord::recordType(info));
        // That widening can reach into the next bar. If a bar ends at 101 after widening and the
        // next starts at 100, the next moves to 101 when its priority value is smaller; otherwise
        // it paints over the pixel.
        if (priority < lastPriority && left < lastRight)
            left = lastRight;
        // Bars outside the visible span come out with no width and are skipped, but their end
        // still counts for the overlap test.
        if (right > left) {
            QLinearGradient gradient(0, top + 2, 0, top + 23);
            gradient.setColorAt(0, QColor::fromRgb(info.colour | 0xff000000u));
            gradient.setColorAt(1, Qt::black);
            p.fillRect(QRect(left, top + 2, right - left, 22), gradient);
            lastRight = right;
            lastPriority = priority;
        }
        latest = r.end;
        first = false;
    }
}

void Widget_Playback_TimeCtrl::paintPointer(QPainter& p, int x, int top, int height, bool arrow,
                                            const QColor& colour)
{
    p.setPen(QPen(colour, 1));
    p.drawLine(x, top, x, top + height);
    // The two short strokes form an arrowhead at the top, used for the pointers of single windows
    // and not for the group line.
    if (arrow) {
        p.drawLine(x - 3, top + 3, x, top);
        p.drawLine(x + 3, top + 3, x, top);
    }
}
