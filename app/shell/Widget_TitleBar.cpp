/*
 * Assembles icon, title and flat buttons into a bar and turns mouse input into requests. A left
 * press starts a drag, moves report the distance since the last one, and the release ends it. The
 * bar changes no window itself: the owner acts on the signals and on the buttons it fetches.
 */
#include "Widget_TitleBar.h"

#include <GlobalArg.h>
#include <Model_IconProvider.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

namespace {

QToolButton* makeButton(QWidget* parent, const QString& icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(Model_IconProvider::GetByName(icon)));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

Widget_TitleBar::Widget_TitleBar(QWidget* parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_min(makeButton(this, "minbutton"))
    , m_max(makeButton(this, "maxbutton"))
    , m_close(makeButton(this, "closebutton"))
    , m_lock(makeButton(this, "lockbutton"))
    , m_layout(new QHBoxLayout(this))
{
    setFixedHeight(30);
    setObjectName("widget_titlebar");
    m_icon->setPixmap(QPixmap(*GlobalArg::windowIconPath())
                          .scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_title->setText(*GlobalArg::programName());
    m_title->setAlignment(Qt::AlignCenter);
    // The title is not in the layout: it spans the whole bar, under the
    // buttons, so the name stays centred whatever the buttons take.
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_icon);
    m_layout->addStretch(1);
    m_layout->addWidget(m_lock);
    m_layout->addWidget(m_min);
    m_layout->addWidget(m_max);
    m_layout->addWidget(m_close);
}

void Widget_TitleBar::insertMenuBar(QMenuBar* menuBar)
{
    // Place 1 lies between the icon and the stretch, so the buttons stay at the right edge.
    m_layout->insertWidget(1, menuBar);
}

void Widget_TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_lastPos = event->globalPosition().toPoint();
        m_pressed = true;
    }
    event->ignore();
}

void Widget_TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed) {
        m_curPos = event->globalPosition().toPoint();
        // Global positions are needed because the bar travels with the window under the mouse.
        // Each step counts from the previous one: going from 100 to 110 and then 125 gives 10 and
        // 15.
        emit moveWindowRequest(m_curPos - m_lastPos);
        m_lastPos = m_curPos;
    }
    event->ignore();
}

void Widget_TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    event->ignore();
}

void Widget_TitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit maxWindowRequest();
    event->ignore();
}

void Widget_TitleBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_title->setFixedWidth(width());
    m_title->setFixedHeight(height());
    m_title->move(0, 0);
    // Below its siblings, the full-width title does not cover the buttons or take their clicks.
    m_title->lower();
}
