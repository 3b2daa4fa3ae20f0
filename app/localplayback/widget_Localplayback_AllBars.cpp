/*
 * Stacks one bar per playback window and passes calls and signals between them and the page. Calls
 * that carry a row reach that bar, while scale changes go to every bar so the strips stay
 * comparable. Signals from a strip are given the row its bar sits in before they go out.
 * ShowPointer() stores whether the windows run in step, and that flag decides whether later
 * pointer moves touch one bar or all of them.
 */
#include "widget_Localplayback_AllBars.h"
#include "LocalRecTimeLabel.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>

widget_Localplayback_ProgressBar::widget_Localplayback_ProgressBar(TQTreeModel* model, QWidget* parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_label(new LocalRecTimeLabel(model, this))
{
    // The style sheets in setSelected() pick the frame by this name; with another name the border
    // would not be drawn.
    setObjectName(QStringLiteral("progressBar"));
    setFixedHeight(widget_Localplayback_AllBars::kRowHeight);
    setMouseTracking(true);
    // The same title width in every row makes all strips start at the same x, so a position in one
    // strip means the same place in the others.
    m_title->setFixedWidth(80);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_title);
    row->addWidget(m_label, 1);
}

// The strip gets its number first and then reads the times for it, so the call serves both for a
// new number and for a fresh read after a swap.
void widget_Localplayback_ProgressBar::setWndIndex(int index)
{
    m_label->setWndIndex(index);
    m_label->updateTime(index);
}

void widget_Localplayback_ProgressBar::setBarTitle(const QString& title)
{
    m_title->setText(title);
}

QString widget_Localplayback_ProgressBar::barTitle() const
{
    return m_title->text();
}

// Both states draw a border one pixel wide and differ only in colour, so selecting a row does not
// shift its contents.
void widget_Localplayback_ProgressBar::setSelected(bool selected)
{
    m_selected = selected;
    setStyleSheet(QLatin1String(selected ? "QFrame#progressBar {border: 1px solid rgba(255,255, 0, 150);}"
                                         : "QFrame#progressBar {border: 1px solid rgb(0,0,0);}"));
}

// Creates the bars in row order, each numbered by its row, and wires its strip. The mouse time is
// forwarded as it is, since it needs no row; position changes and presses look their row up when
// they arrive.
widget_Localplayback_AllBars::widget_Localplayback_AllBars(TQTreeModel* model, int count, QWidget* parent)
    : QWidget(parent)
{
    for (int row = 0; row < count; ++row) {
        auto* bar = new widget_Localplayback_ProgressBar(model, this);
        LocalRecTimeLabel* label = bar->label();
        connect(label, &LocalRecTimeLabel::mouseMove, this, &widget_Localplayback_AllBars::mouseMoveSignal);
        connect(label, &LocalRecTimeLabel::SendChangePos, this, [this](const QTime& dt, int) {
            // The row the bar sits in, not the number it was made with.
            const int row = rowOfSender();
            if (row >= 0)
                emit SendChangePos(dt, row);
        });
        connect(label, &LocalRecTimeLabel::showSynMouseSignal, this, &widget_Localplayback_AllBars::ShowSynMousePointer);
        connect(label, &LocalRecTimeLabel::progressBarPress, this, [this] {
            const int row = rowOfSender();
            if (row >= 0)
                emit MousePressSignal(row);
        });
        bar->setWndIndex(row);
        bar->setSelected(false);
        // Titles count from one with two digits: row 0 ends in "01", row 11 in "12".
        bar->setBarTitle(LoadStringFromID(1143) + QString::asprintf("%02d", row + 1));
        m_bars.append(bar);
    }
    // No layout reports a height here, so it is fixed by the count: 32 rows would take 800 pixels.
    setFixedHeight(count * kRowHeight);
}

// Finds the bar whose strip sent the signal being handled. It has a meaning only inside a slot
// called by such a signal; otherwise no strip matches and the result is -1, which the callers
// drop.
int widget_Localplayback_AllBars::rowOfSender() const
{
    for (int row = 0; row < m_bars.size(); ++row)
        if (m_bars.at(row)->label() == sender())
            return row;
    return -1;
}

// The rows are placed by hand at full width: row 3 starts at y = 75.
void widget_Localplayback_AllBars::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (int row = 0; row < m_bars.size(); ++row)
        m_bars.at(row)->setGeometry(0, kRowHeight * row, width(), kRowHeight);
}

// A row outside the list gives a null bar, and the call is then ignored; the other calls that take
// a row rely on the same check.
void widget_Localplayback_AllBars::setWndRecTime(int row)
{
    if (widget_Localplayback_ProgressBar* b = bar(row))
        b->setWndIndex(row);
}

// Only re-reads the times; unlike setWndRecTime() it does not set the strip's number.
void widget_Localplayback_AllBars::updateProgressbar(int row)
{
    if (widget_Localplayback_ProgressBar* b = bar(row))
        b->label()->updateTime(row);
}

void widget_Localplayback_AllBars::ClearWndRecTime(int row)
{
    if (widget_Localplayback_ProgressBar* b = bar(row))
        b->label()->ClearWndRecFile();
}

// In step the row is ignored and every pointer takes the time. The mode is the one left by the
// last ShowPointer() call, so that call has to come first.
void widget_Localplayback_AllBars::SetPointerPos(int row, const QTime& time)
{
    if (m_synchronous) {
        for (widget_Localplayback_ProgressBar* b : std::as_const(m_bars))
            b->label()->SetPointerPos(time);
    } else if (widget_Localplayback_ProgressBar* b = bar(row)) {
        b->label()->SetPointerPos(time);
    }
}

int widget_Localplayback_AllBars::GetWndRecFileNum(int row) const
{
    const widget_Localplayback_ProgressBar* b = bar(row);
    return b ? b->label()->GetWndRecFileNum() : 0;
}

// Stores the mode before anything else, even for a row that does not exist, because
// SetPointerPos() and ShowSynMousePointer() go by it. With synchronous false only the given row's
// pointer is touched.
void widget_Localplayback_AllBars::ShowPointer(int row, bool show, bool synchronous)
{
    m_synchronous = synchronous;
    if (synchronous) {
        for (widget_Localplayback_ProgressBar* b : std::as_const(m_bars))
            b->label()->ShowPointer(show, true);
    } else if (widget_Localplayback_ProgressBar* b = bar(row)) {
        b->label()->ShowPointer(show, false);
    }
}

// Every row is set, so at most one stays selected; a row outside the list, such as -1, deselects
// them all.
void widget_Localplayback_AllBars::setBarSelected(int row)
{
    for (int r = 0; r < m_bars.size(); ++r)
        m_bars.at(r)->setSelected(r == row);
}

void widget_Localplayback_AllBars::zoomChangeRes(int timeWidth, const QTime& begin)
{
    for (widget_Localplayback_ProgressBar* b : std::as_const(m_bars))
        b->label()->SetZoomChange(timeWidth, begin);
}

void widget_Localplayback_AllBars::rulerWidthChange(int width)
{
    for (widget_Localplayback_ProgressBar* b : std::as_const(m_bars))
        b->label()->SetRulerWidth(width);
}

// Repeats the mouse pointer of one strip on all strips, the sending one included, but only in
// step. The x can be passed on unchanged because the strips share their left edge and width.
void widget_Localplayback_AllBars::ShowSynMousePointer(int x, bool show)
{
    if (!m_synchronous)
        return;
    for (widget_Localplayback_ProgressBar* b : std::as_const(m_bars))
        b->label()->setMousePointer(x, show);
}
