/*
 * Lays the file list over a grid of fixed cells, one page at a time. A position is a cell's place
 * on the current page, and its file is m_curPage * pageSize() + position. The selection and the
 * thumbnail cache are keyed by position, so whatever changes the page, the grid or the order of
 * files has to call forgetPage. Resizing sets the grid, updatePageCount derives the pages from it
 * and the list, and painting loads the thumbnails of the visible cells when they are first needed.
 */
#include "TQPictureView.h"

#include <FileSearch.h>
#include <Model_IconProvider.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>

TQPictureView::TQPictureView(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TQPictureView::minimumSizeHint() const
{
    // Room for one cell with its gaps, 204 by 155, so that a layout respecting it leaves at least
    // one position.
    return m_thumbSize + QSize(2 * m_spacing, 2 * m_spacing);
}

QStringList TQPictureView::getSelectedFiles() const
{
    QStringList out;
    for (int position : m_selection) {
        const QString file = fileAt(position);
        if (!file.isEmpty())
            out << file;
    }
    return out;
}

QString TQPictureView::createSnapImage(const QString& path)
{
    if (FileSearch::getBaseType(path) == FileSearch::Picture)
        return path;
    const QString snap = FileSearch::recordSnapName(path, true);
    if (!snap.isEmpty())
        return snap;
    return Model_IconProvider::GetByName(QStringLiteral("record-default-snap"));
}

// With 14 files and 6 cells, page 2 shows 14 - 12 = 2. The result is 0 without a page or a grid.
int TQPictureView::visibleCount() const
{
    if (m_curPage < 0 || pageSize() == 0)
        return 0;
    const int left = m_files.size() - m_curPage * pageSize();
    return qMax(0, qMin(left, qMin(pageSize(), int(m_cells.size()))));
}

// The gaps between cells belong to no position and give -1.
int TQPictureView::hitTest(const QPoint& point) const
{
    const int n = visibleCount();
    for (int i = 0; i < n; ++i) {
        if (m_cells.at(i).contains(point))
            return i;
    }
    return -1;
}

QString TQPictureView::fileAt(int position) const
{
    if (m_curPage < 0 || pageSize() == 0)
        return QString();
    // value() gives an empty string past the end of the list, which getSelectedFiles leaves out.
    return m_files.value(m_curPage * pageSize() + position);
}

void TQPictureView::forgetPage()
{
    m_cache.clear();
    m_selection.clear();
}

void TQPictureView::updatePageCount()
{
    // Without a grid there is nothing to divide by; the next resize that yields cells calls this
    // again.
    if (m_rows == 0 || m_columns == 0)
        return;
    // Rounds up: 13 files at 6 per page make (13 + 5) / 6 = 3 pages.
    const int count = (int(m_files.size()) + pageSize() - 1) / pageSize();
    if (count == m_pageCount)
        return;
    m_pageCount = count;
    int page = m_curPage < 0 ? 0 : m_curPage;
    // The first files turn no page into page 0. A shrunken list falls back to its last page, and
    // an empty one gives count - 1 = -1.
    page = qMax(qMin(page, count - 1), -1);
    if (page == m_curPage) {
        emit pageCountChanged(count);
        return;
    }
    m_curPage = page;
    forgetPage();
    update();
    // Both members hold their new values before either signal leaves, and the page is announced
    // before the count.
    emit curPageChanged(page);
    emit pageCountChanged(count);
}

void TQPictureView::addFiles(const QStringList& files)
{
    m_files << files;
    updatePageCount();
    if (m_rows && m_columns && !m_files.isEmpty() && (m_files.size() - 1) / pageSize() == m_curPage)
        update();
}

void TQPictureView::clear()
{
    m_files.clear();
    updatePageCount();
}

void TQPictureView::removePictures(const QStringList& pictures)
{
    // Takes out one entry per given path, so a path listed twice keeps its second entry.
    for (const QString& path : pictures)
        m_files.removeOne(path);
    updatePageCount();
    // Needed even when the page number stays: later files move up, and the old positions would
    // show and select the wrong ones.
    forgetPage();
    update();
}

void TQPictureView::setCurPage(int curPage)
{
    const int page = qMax(qMin(curPage, m_pageCount - 1), -1);
    // Silent for an unchanged page, so a listener that hands the page back does not start a loop.
    if (page == m_curPage)
        return;
    m_curPage = page;
    forgetPage();
    update();
    emit curPageChanged(page);
}

void TQPictureView::resizeEvent(QResizeEvent* event)
{
    // One gap is taken off first, then each cell brings its own: at height 600, (600 - 9) / (137 +
    // 9) gives 4 rows.
    const int rows = (height() - m_spacing) / (m_thumbSize.height() + m_spacing);
    const int columns = (width() - m_spacing) / (m_thumbSize.width() + m_spacing);
    // The same grid keeps its selection and cached thumbnails through small size changes.
    if (rows == m_rows && columns == m_columns) {
        QWidget::resizeEvent(event);
        return;
    }
    // A widget narrower or lower than one cell gives no cells; the page
    // count and the current page then keep what they were.
    m_rows = qMax(rows, 0);
    m_columns = qMax(columns, 0);
    forgetPage();
    m_cells.clear();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            // Cells are added row by row, so list order reads left to right, then down. Row 1,
            // column 2 starts at x = 9 + 2 * 195 = 399 and y = 9 + 146 = 155.
            m_cells << QRect(m_spacing + c * (m_spacing + m_thumbSize.width()),
                             m_spacing + r * (m_spacing + m_thumbSize.height()), m_thumbSize.width(),
                             m_thumbSize.height());
        }
    }
    updatePageCount();
    update();
}

void TQPictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int n = visibleCount();
    for (int i = 0; i < n; ++i) {
        QImage thumb = m_cache.value(i);
        if (thumb.isNull()) {
            // Decoded straight to the cell's size: a huge picture never
            // lives in memory at full size. A picture that cannot be read
            // is tried again at the next visit of its page.
            QImageReader reader(createSnapImage(fileAt(i)));
            reader.setScaledSize(m_thumbSize);
            thumb = reader.read();
            if (!thumb.isNull() && thumb.size() != m_thumbSize)
                thumb = thumb.scaled(m_thumbSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (thumb.isNull())
                continue;
            m_cache.insert(i, thumb);
        }
        painter.drawImage(m_cells.at(i), thumb);
    }
    // Drawn after the pictures, with the frame around each thumbnail in the gap between cells.
    for (int position : m_selection) {
        if (position >= m_cells.size())
            continue;
        const QRect cell = m_cells.at(position);
        painter.save();
        painter.setPen(QPen(QColor(255, 85, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        painter.drawRect(QRect(QPoint(cell.left() - 2, cell.top() - 2),
                               QPoint(cell.left() + m_thumbSize.width(), cell.top() + m_thumbSize.height())));
        painter.restore();
    }
}

bool TQPictureView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int position = hitTest(help->pos());
        if (position >= 0) {
            QToolTip::showText(help->globalPos(), FileSearch::getFileInfo(fileAt(position)), this);
            return true;
        }
    }
    return QWidget::event(event);
}

void TQPictureView::mousePressEvent(QMouseEvent* event)
{
    // Set even when the press hits no cell, so that a selection band can start in a gap.
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
    const int position = hitTest(m_pressPoint);
    if (position < 0)
        return;
    // Emitted before the selection changes: a directly connected slot still gets the earlier
    // choice from getSelectedFiles().
    emit mouseClicked(fileAt(position));
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        // Ctrl toggles: removeOne returns false for a position not yet selected, which is then
        // added.
        if (!m_selection.removeOne(position))
            m_selection << position;
    } else {
        m_selection = {position};
    }
    update();
}

void TQPictureView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_curPage < 0)
        return;
    const QPoint point = event->position().toPoint();
    // Shorter movements count as part of a click and leave the selection alone.
    if ((point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const QRect band = QRect(m_pressPoint, point).normalized();
    const bool adding = event->modifiers().testFlag(Qt::ControlModifier);
    bool emptied = false;
    const int n = visibleCount();
    for (int i = 0; i < n; ++i) {
        if (!m_cells.at(i).intersects(band))
            continue;
        // The old selection goes only when the band meets its first cell, so a band over empty
        // space keeps it. Each move rebuilds the choice, so cells the band has left drop out; with
        // Ctrl they stay.
        if (!adding && !emptied) {
            m_selection.clear();
            emptied = true;
        }
        if (!m_selection.contains(i))
            m_selection << i;
    }
    update();
}

void TQPictureView::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = false;
}

// QWidget's own handler would pass this on to mousePressEvent. Without that call the second click
// neither emits mouseClicked again nor toggles the selection back.
void TQPictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int position = hitTest(event->position().toPoint());
    if (position >= 0)
        emit mouseDoubleClicked(fileAt(position));
}
