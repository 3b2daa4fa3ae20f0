/*
 * Turns arrow, zoom and full screen buttons and a slider into signals that ask for the map to be
 * moved or scaled; it moves nothing itself. The arrow and zoom buttons repeat while held: an event
 * filter takes their mouse press, sends the first step and starts a timer, and each timeout clicks
 * the held button until the release. The full screen button works as a plain button. The slider
 * passes its changes on, and setSliderValue brings it in line with a scale set elsewhere.
 */
#include "Widget_emap_movePanel.h"

#include "EmapControlLook.h"
#include "EmapViewMath.h"

#include <Model_IconProvider.h>

#include <QGridLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Widget_emap_movePanel::Widget_emap_movePanel(QWidget* parent)
    : QWidget(parent)
    , m_repeat(new QTimer(this))
{
    setObjectName(QStringLiteral("Widget_emap_movePanel"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(90, 250);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    body->setGeometry(2, 2, 91, 247);
    auto* grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);

    // The buttons made here share one object name, so that name cannot tell them apart; the
    // formName property holds the individual one.
    auto button = [&](const char* name, const char* icon) {
        auto* b = new QToolButton(body);
        b->setObjectName(QStringLiteral("emapmovepanelbutton"));
        b->setProperty("formName", QLatin1String(name));
        b->setFixedSize(25, 25);
        b->setIconSize(QSize(30, 30));
        b->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(icon))));
        return b;
    };
    m_pButtonTop = button("m_pButtonTop", "emap-move-up");
    m_pButtonLtft = button("m_pButtonLtft", "emap-move-left");
    m_pButtonFull = button("m_pButtonFull", "emap-full-screen");
    m_pButtonRight = button("m_pButtonRight", "emap-move-right");
    m_pButtonBottom = button("m_pButtonBottom", "emap-move-down");
    m_pSliderBarAdd = button("m_pSliderBarAdd", "emap-scacle-add");
    m_pSliderbaReduce = button("m_pSliderbaReduce", "emap-scacle-reduce");
    grid->addWidget(m_pButtonTop, 0, 1);
    grid->addWidget(m_pButtonLtft, 1, 0);
    grid->addWidget(m_pButtonFull, 1, 1);
    grid->addWidget(m_pButtonRight, 1, 2);
    grid->addWidget(m_pButtonBottom, 2, 1);

    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    m_slider = new QSlider(Qt::Vertical, body);
    m_slider->setObjectName(QStringLiteral("movePanelSlider"));
    m_slider->setFixedSize(25, 100);
    // The range is set before valueChanged is connected, so a value adjusted to fit it is not
    // passed on as a request.
    m_slider->setRange(EmapViewMath::SliderMin, EmapViewMath::SliderMax);
    // With tracking on, the value is reported during a drag and not just when the handle is let
    // go.
    m_slider->setTracking(true);
    m_slider->setTickPosition(QSlider::TicksBothSides);
    m_slider->setTickInterval(10);
    m_slider->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_pSliderBarAdd);
    column->addWidget(m_slider);
    column->addWidget(m_pSliderbaReduce);
    grid->addLayout(column, 3, 1);

    // These connections serve the clicks that moveContinue makes for a held button; the first step
    // of a mouse press comes from emitFor instead.
    connect(m_pButtonTop, &QToolButton::clicked, this, &Widget_emap_movePanel::forwordToUp);
    connect(m_pButtonLtft, &QToolButton::clicked, this, &Widget_emap_movePanel::forwordToLeft);
    connect(m_pButtonFull, &QToolButton::clicked, this, &Widget_emap_movePanel::fullScreen);
    connect(m_pButtonRight, &QToolButton::clicked, this, &Widget_emap_movePanel::forwordToRight);
    connect(m_pButtonBottom, &QToolButton::clicked, this, &Widget_emap_movePanel::forwordToDown);
    connect(m_pSliderBarAdd, &QToolButton::clicked, this, &Widget_emap_movePanel::larger);
    connect(m_pSliderbaReduce, &QToolButton::clicked, this, &Widget_emap_movePanel::smaller);
    connect(m_slider, &QSlider::valueChanged, this, &Widget_emap_movePanel::valueChangedReq);
    connect(m_repeat, &QTimer::timeout, this, &Widget_emap_movePanel::moveContinue);
    // The full screen button is left out, so it neither repeats nor acts before the mouse is
    // released over it.
    for (QToolButton* b : {m_pButtonTop, m_pButtonLtft, m_pButtonRight, m_pButtonBottom, m_pSliderBarAdd,
                           m_pSliderbaReduce})
        b->installEventFilter(this);

    auto* look = new EmapControlLook(this);
    for (QWidget* control : std::initializer_list<QWidget*>{m_pButtonTop, m_pButtonLtft, m_pButtonFull, m_pButtonRight,
                                                            m_pButtonBottom, m_pSliderBarAdd, m_pSliderbaReduce,
                                                            m_slider})
        look->keep(control);
    connect(m_slider, &QSlider::valueChanged, look, &EmapControlLook::changed);
    connect(m_slider, &QSlider::rangeChanged, look, &EmapControlLook::changed);
}

// A changed value goes out through valueChangedReq just as if the operator had moved the slider,
// so the receiver must cope with the echo. An unchanged value emits nothing, which lets such a
// round trip come to rest. Values outside the slider's range are brought to its nearest end.
void Widget_emap_movePanel::setSliderValue(double scale) { m_slider->setValue(EmapViewMath::sliderValue(scale)); }

// Each branch must send the same signal that the button's clicked() is connected to, or the first
// step would differ from the repeated ones. A button not named here sends nothing.
void Widget_emap_movePanel::emitFor(QToolButton* button)
{
    // The press is taken from the button, so its clicked() never fires for
    // it: the first step goes out here.
    if (button == m_pButtonTop)
        emit forwordToUp();
    else if (button == m_pButtonLtft)
        emit forwordToLeft();
    else if (button == m_pButtonRight)
        emit forwordToRight();
    else if (button == m_pButtonBottom)
        emit forwordToDown();
    else if (button == m_pSliderBarAdd)
        emit larger();
    else if (button == m_pSliderbaReduce)
        emit smaller();
}

// Returning true keeps the event from the button. If the press went through as well, the release
// could add a click to the step already sent.
bool Widget_emap_movePanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        emitFor(button);
        m_held = button;
        // The first repeat comes one RepeatMs after the press, so a shorter hold gives a single
        // step. A hold of two and a half intervals gives about three: one at the press and two
        // from the timer.
        m_repeat->start(RepeatMs);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Both the held button and the timer are reset, so that no further step follows the
        // release.
        m_held = nullptr;
        m_repeat->stop();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// click() emits clicked() directly, without mouse events, so it does not pass through the filter's
// press branch and cannot restart the timer. It does nothing on a disabled button, so a button
// disabled while held stops sending steps.
void Widget_emap_movePanel::moveContinue()
{
    if (m_held)
        m_held->click();
}
