/*
 * Puts the time ruler above the scrolling stack of record bars and keeps the two on one scale.
 * Zoom and width changes run from the ruler to the bars, and the mouse time runs from the bars
 * back to the ruler. Position changes and presses on a bar are handed on to the page as signals.
 * Most other calls go straight to the bars; caulateTimeScale() instead takes the time span from
 * the model and gives it to the ruler.
 */
#include "widget_Localplayback_timectrl.h"
#include "LocalTimeRuler_label.h"
#include "widget_Localplayback_AllBars.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQTreeModel.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a small icon button from an icon name and the text number of its tip; the parent owns it.
QToolButton* rulerButton(QWidget* parent, const char* icon, int tip)
{
    auto* b = new QToolButton(parent);
    b->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(icon))));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(LoadStringFromID(tip));
    return b;
}

} // namespace

// Lays the ruler out between its step and zoom buttons and leaves the work of each click to the
// ruler label.
widget_Localplayback_TimeRuler::widget_Localplayback_TimeRuler(QWidget* parent)
    : QWidget(parent)
    , m_earlier(rulerButton(this, "playback-ruler-left", 1378))
    , m_later(rulerButton(this, "playback-ruler-right", 1379))
    , m_zoomOut(rulerButton(this, "playback-ruler-zoomout", 1380))
    , m_zoomIn(rulerButton(this, "playback-ruler-zoomin", 1381))
    , m_label(new LocalTimeRuler_label(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(45, 0, 10, 0);
    row->setSpacing(0);
    row->addWidget(m_earlier, 0, Qt::AlignRight);
    // The only item with a stretch, so the ruler takes all width the buttons leave over.
    row->addWidget(m_label, 1);
    row->addWidget(m_later);
    row->addSpacing(6);
    row->addWidget(m_zoomOut);
    row->addSpacing(6);
    row->addWidget(m_zoomIn);
    // The label's slot names run against the buttons' names: the earlier button calls forward(),
    // the later one back(). Keep the pairs as they are when renaming.
    connect(m_earlier, &QToolButton::clicked, m_label, &LocalTimeRuler_label::forward);
    connect(m_later, &QToolButton::clicked, m_label, &LocalTimeRuler_label::back);
    connect(m_zoomOut, &QToolButton::clicked, m_label, &LocalTimeRuler_label::zoomout);
    connect(m_zoomIn, &QToolButton::clicked, m_label, &LocalTimeRuler_label::zoomin);
}

// The background is filled black unless the setting is on; a missing settings object also gives
// black. The temporary painter ends with its statement, before the base class handles the event.
void widget_Localplayback_TimeRuler::paintEvent(QPaintEvent* event)
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    if (!(s && s->bool_support_company_MUDREK))
        QPainter(this).fillRect(rect(), Qt::black);
    QWidget::paintEvent(event);
}

widget_Localplayback_timectrl::widget_Localplayback_timectrl(TQTreeModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_bars(new widget_Localplayback_AllBars(model, kBars, this))
    , m_ruler(new widget_Localplayback_TimeRuler(this))
{
    m_ruler->setFixedHeight(30);
    auto* scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the bars follow the width of the view. Their height is fixed by their count, so when
    // the view is lower than that the vertical scroll bar appears, and no horizontal one is
    // needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the parent and owner of the bars here; m_bars stays a plain pointer
    // to them.
    scroll->setWidget(m_bars);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_ruler);
    column->addWidget(scroll, 1);

    LocalTimeRuler_label* label = m_ruler->label();
    // These two links keep every strip on the ruler's scale; without them the bars would go on
    // drawing with an old span or width.
    connect(label, &LocalTimeRuler_label::ZoomChangeSignal, m_bars, &widget_Localplayback_AllBars::zoomChangeRes);
    connect(label, &LocalTimeRuler_label::RulerWidthChange, m_bars, &widget_Localplayback_AllBars::rulerWidthChange);
    // The opposite way: the time under the mouse on a strip is shown to the ruler.
    connect(m_bars, &widget_Localplayback_AllBars::mouseMoveSignal, label, &LocalTimeRuler_label::mouseMoveRes);
    connect(m_bars, &widget_Localplayback_AllBars::SendChangePos, this, &widget_Localplayback_timectrl::SendChangePos);
    connect(m_bars, &widget_Localplayback_AllBars::MousePressSignal, this,
            &widget_Localplayback_timectrl::sendProgressbarPress);
}

LocalTimeRuler_label* widget_Localplayback_timectrl::ruler() const
{
    return m_ruler->label();
}

void widget_Localplayback_timectrl::ClearWndRecTime(int window)
{
    m_bars->ClearWndRecTime(window);
}

// Gives the bar in this row its number again and makes it read the times anew, as is needed after
// the page swapped two windows.
void widget_Localplayback_timectrl::setWndIndex(int window)
{
    m_bars->setWndRecTime(window);
}

void widget_Localplayback_timectrl::updateProgressbar(int window)
{
    m_bars->updateProgressbar(window);
}

void widget_Localplayback_timectrl::setBarSelected(int window)
{
    m_bars->setBarSelected(window);
}

// The model must work out the common start and end of all channels first; read before that, the
// two values would still be those of the previous calculation.
void widget_Localplayback_timectrl::caulateTimeScale()
{
    m_model->caculateStartTImeEndTimeForAllChannel();
    m_ruler->label()->caulateTimeScale(m_model->playingStart(), m_model->playingEnd());
}

// Moves one pointer, or all of them when the last ShowPointer() call set the windows in step.
void widget_Localplayback_timectrl::SetPointerPos(int window, const QTime& time)
{
    m_bars->SetPointerPos(window, time);
}

// Gives 0 also for a window that has no bar.
int widget_Localplayback_timectrl::GetWndRecFileNum(int window) const
{
    return m_bars->GetWndRecFileNum(window);
}

// The synchronous flag outlives the call: it also rules how later SetPointerPos() calls and mouse
// pointers are spread over the bars.
void widget_Localplayback_timectrl::ShowPointer(int window, bool show, bool synchronous)
{
    m_bars->ShowPointer(window, show, synchronous);
}
