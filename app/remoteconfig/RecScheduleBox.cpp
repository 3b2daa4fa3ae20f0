/*
 * Shows numbered check cells in a row or grid, beside a first button that checks or clears them
 * all. Mouse presses and drags are mapped to a cell index, the cell is toggled, and the first
 * button is then brought in line with the cells. The checked cells travel in and out as bits, cell
 * i being bit i % 32 of word i / 32. An optional limit of four checked cells is kept by the mouse
 * path, not by the calls that set data.
 */
#include "RecScheduleBox.h"

#include "ChangeControls.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QString kLeftAligned = QStringLiteral("QPushButton {text-align:left;}");
// From 17 cells on the numbers have two digits in cells sized for one.
constexpr int kLeftAlignFrom = 17;
// caculateButtonIndex() also relies on eight columns through its factor 0.125, so the two must
// change together.
constexpr int kGridColumns = 8;
} // namespace

// QWidget::setStyle() takes no ownership, so one style serves all boxes and the application object
// owns it. The QPointer turns null when the style is deleted, and a later call then makes a new
// one.
QStyle* RecScheduleBox::cellStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style)
            style->setParent(QCoreApplication::instance());
    }
    return style;
}

RecScheduleBox::RecScheduleBox(QWidget* parent, int count, bool grid)
    : QWidget(parent),
      m_cellArea(new QWidget(this)),
      m_firstButton(new PushButton(this)),
      m_count(std::clamp(count, 0, MaxCells)),
      m_grid(grid)
{
    if (m_grid) {
        m_gridLayout = new QGridLayout(m_cellArea);
        m_gridLayout->setContentsMargins(0, 0, 0, 0);
        m_gridLayout->setSpacing(0);
    } else {
        m_rowLayout = new QHBoxLayout(m_cellArea);
        m_rowLayout->setContentsMargins(0, 0, 0, 0);
        m_rowLayout->setSpacing(0);
    }
    for (int i = 0; i < m_count; ++i) {
        m_cells.append(makeCell(i));
        // At construction every cell stands in the first grid row; pages
        // that use the grid rebuild with setDragButtonCount().
        if (m_grid)
            m_gridLayout->addWidget(m_cells[i], 0, i);
        else
            m_rowLayout->addWidget(m_cells[i]);
    }

    m_firstButton->setCheckable(true);
    m_firstButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_firstButton->setFixedHeight(m_cells.isEmpty() ? 20 : m_cells[0]->height());
    m_firstButton->setStyle(cellStyle());

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(m_firstButton);
    line->addWidget(m_cellArea);
    line->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(line);

    connect(m_firstButton, &QPushButton::toggled, this, &RecScheduleBox::setAllButtonChecked);
}

RecScheduleBox::~RecScheduleBox() = default;

DragPushButton* RecScheduleBox::cell(int i) const
{
    return i >= 0 && i < m_cells.size() ? m_cells[i] : nullptr;
}

DragPushButton* RecScheduleBox::makeCell(int i)
{
    auto* cell = new DragPushButton(m_cellArea);
    cell->setText(QString::number(m_startIndex + i));
    cell->setStyle(cellStyle());
    return cell;
}

// In the grid cell 10 goes to row 1, column 2. In a row the cell is appended, so cells must be
// placed in ascending order.
void RecScheduleBox::placeCell(int i)
{
    if (m_grid)
        m_gridLayout->addWidget(m_cells[i], i / kGridColumns, i % kGridColumns);
    else
        m_rowLayout->addWidget(m_cells[i]);
}

// Replaces all cells with new, unchecked ones; pointers got from cell() before are dead
// afterwards. A negative count changes nothing.
void RecScheduleBox::setDragButtonCount(int count)
{
    if (count < 0)
        return;
    count = std::min(count, MaxCells);
    if (!m_cells.isEmpty()) {
        // Size and sheet are taken from the first old cell and kept in members, so they outlast a
        // rebuild to zero cells.
        m_cellSize = m_cells[0]->size();
        m_cellSheet = m_cells[0]->styleSheet();
    } else if (!m_cellSize.isValid()) {
        m_cellSize = QSize(20, 20);
    }
    for (DragPushButton* old : std::as_const(m_cells)) {
        m_cellArea->layout()->removeWidget(old);
        old->setParent(nullptr);
        delete old;
    }
    m_cells.clear();
    m_count = count;
    // The old index would make a drag skip the new cell of the same number.
    m_lastCell = -1;
    const QString sheet = count >= kLeftAlignFrom && !m_grid ? m_cellSheet + kLeftAligned : m_cellSheet;
    for (int i = 0; i < count; ++i) {
        DragPushButton* cell = makeCell(i);
        cell->setFixedSize(m_cellSize);
        cell->setStyleSheet(sheet);
        m_cells.append(cell);
        placeCell(i);
    }
    // The first button checks every cell without regard to the limit, so it is disabled when that
    // could pass four.
    m_firstButton->setEnabled(!(count > 4 && m_onlyFour));
}

// QWidget::setStyleSheet() is not virtual: a call through a QWidget pointer does not reach the
// cells this way.
void RecScheduleBox::setStyleSheet(const QString& sheet)
{
    m_firstButton->setStyleSheet(sheet);
    for (DragPushButton* cell : std::as_const(m_cells))
        cell->setStyleSheet(sheet);
}

void RecScheduleBox::setFirstButtonText(const QString& text)
{
    m_firstButton->setText(text);
}

void RecScheduleBox::setFirstButtonWidth(int width)
{
    m_firstButton->setFixedSize(width, m_cells.isEmpty() ? m_firstButton->height() : m_cells[0]->height());
}

void RecScheduleBox::hideFirstButton()
{
    m_firstButton->hide();
}

void RecScheduleBox::setStartIndex(int start)
{
    m_startIndex = start;
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setText(QString::number(start + i));
}

void RecScheduleBox::setDragButtonSize(int width, int height)
{
    for (DragPushButton* cell : std::as_const(m_cells))
        cell->setFixedSize(width, height);
    if (!m_cells.isEmpty())
        m_firstButton->setFixedHeight(m_cells[0]->height());
}

// The result points into this object and is overwritten by the next call. With cells 0 and 33
// checked, word 0 is 1 and word 1 is 2.
int* RecScheduleBox::getData()
{
    std::fill(std::begin(m_words), std::end(m_words), 0u);
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i]->isChecked())
            m_words[i / 32] |= 1u << unsigned(i % 32);
    return reinterpret_cast<int*>(m_words);
}

void RecScheduleBox::setData(int word)
{
    // One word holds 32 cells, and a shift by 32 or more would be undefined; a larger box keeps
    // its state.
    if (m_count > 32)
        return;
    for (int i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->setChecked((quint32(word) >> unsigned(i)) & 1u);
        m_cells[i]->update();
    }
    updateFirstButtonStatus();
}

// The caller must supply a word for each 32 cells begun: 33 cells read two words.
void RecScheduleBox::setData(const int* words)
{
    if (!words)
        return;
    for (int i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->setChecked((quint32(words[i / 32]) >> unsigned(i % 32)) & 1u);
        m_cells[i]->update();
    }
    updateFirstButtonStatus();
}

// Sets the flag alone; the first button follows at firstButtonStatusChange() or the next rebuild.
void RecScheduleBox::setOnlySupport4Param(bool on)
{
    m_onlyFour = on;
}

void RecScheduleBox::firstButtonStatusChange()
{
    if (m_count > 4)
        m_firstButton->setEnabled(!m_onlyFour);
}

// Checked cells are left alone, so that at the limit they can still be cleared.
void RecScheduleBox::setUncheckedEnabled(bool enabled)
{
    for (DragPushButton* cell : std::as_const(m_cells))
        if (!cell->isChecked())
            cell->setEnabled(enabled);
}

// Mode 0 enables and clears every cell; mode 1 locks the unchecked ones if exactly four are
// checked. Other modes do nothing.
void RecScheduleBox::RefreshStatus(int mode)
{
    if (mode == 0) {
        for (DragPushButton* cell : std::as_const(m_cells)) {
            cell->setEnabled(true);
            cell->setChecked(false);
        }
    } else if (mode == 1 && getCheckedButtonCount() == 4) {
        setUncheckedEnabled(false);
    }
}

int RecScheduleBox::getCheckedButtonCount() const
{
    return int(std::count_if(m_cells.begin(), m_cells.end(), [](DragPushButton* c) { return c->isChecked(); }));
}

void RecScheduleBox::updateFirstButtonStatus()
{
    // Unblocked, toggled() would run setAllButtonChecked(): clearing one of ten checked cells
    // would clear the other nine too.
    QSignalBlocker block(m_firstButton);
    m_firstButton->setChecked(getCheckedButtonCount() == m_cells.size());
}

void RecScheduleBox::setAllButtonChecked(bool checked)
{
    for (DragPushButton* cell : std::as_const(m_cells))
        cell->setChecked(checked);
}

// Takes a point in this widget's coordinates and gives the cell's index, or -1 for none.
int RecScheduleBox::caculateButtonIndex(const QPoint& point) const
{
    // The cell area starts to the right of the first button, or at 0 when that is hidden.
    const int x = m_firstButton->isVisibleTo(this) ? point.x() - m_firstButton->width() : point.x();
    const int y = point.y();
    const int width = m_cellArea->width();
    const int height = m_cellArea->height();
    // A row without cells or without room has nothing to hit (and nothing
    // to divide by).
    if (m_count <= 0 || width <= 0 || height <= 0)
        return -1;
    if (x < 0 || x > width || y < 0 || y > height)
        return -1;
    int cell;
    if (!m_grid) {
        // The cell width stays fractional: 24 cells over 500 pixels are 20.83 wide, so x 490 is
        // cell 23, where a whole 20 would give 24.
        cell = int(x / (double(width) / m_count));
    } else {
        // Rounded up, so 20 cells make 3 rows.
        const int rows = (m_count + kGridColumns - 1) / kGridColumns;
        const int column = int(x / (width * 0.125));
        const int row = int(y / (double(height) / rows));
        cell = column + kGridColumns * row;
    }
    // The last grid row may be partly empty: with 20 cells, column 5 of row 2 gives 21, which is
    // no cell.
    return cell < m_count ? cell : -1;
}

// Expects a valid index; both callers drop negative ones first.
void RecScheduleBox::toggleByMouse(int c)
{
    DragPushButton* cell = m_cells[c];
    m_lastCell = c;
    if (m_onlyFour && getCheckedButtonCount() >= 4) {
        // Full: only unchecking is possible.
        if (cell->isChecked()) {
            cell->setChecked(false);
            // Data may have set more than four, so the other cells open again only on the step
            // from four to three.
            if (getCheckedButtonCount() == 3)
                setUncheckedEnabled(true);
        }
        updateFirstButtonStatus();
        return;
    }
    cell->setChecked(!cell->isChecked());
    if (m_onlyFour && getCheckedButtonCount() == 4)
        setUncheckedEnabled(false);
    updateFirstButtonStatus();
}

void RecScheduleBox::mousePressEvent(QMouseEvent* event)
{
    // Set before the hit test, so a drag may start outside the cells and toggle those it enters.
    m_dragging = true;
    event->accept();
    const int c = caculateButtonIndex(event->position().toPoint());
    if (c < 0)
        return;
    toggleByMouse(c);
}

void RecScheduleBox::mouseMoveEvent(QMouseEvent* event)
{
    // An ignored mouse event is passed on by Qt to the parent widget.
    event->ignore();
    if (!m_dragging)
        return;
    const int c = caculateButtonIndex(event->position().toPoint());
    // Moves within one cell toggle it once; coming back to it after another cell toggles it again.
    if (c < 0 || c == m_lastCell)
        return;
    toggleByMouse(c);
}

void RecScheduleBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    event->accept();
}
