/*
 * Lays out the bar and turns mouse actions on it into signals. It moves and closes nothing itself:
 * a drag goes out as moveWindowRequest steps, a click on the button as closeRequest, and the
 * receiver acts on them.
 */
#include "Dialog_TitleBar.h"

#include "Model_IconProvider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

Dialog_TitleBar::Dialog_TitleBar(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout)
    , m_title(new QLabel(this))
    , m_close(new QToolButton)
{
    CreateWidget();
    connect(m_close, &QToolButton::clicked, this, &Dialog_TitleBar::closeRequest);
    CreateLayout();
    SetStyle();
}

void Dialog_TitleBar::CreateWidget()
{
    m_title->setFixedWidth(200);
    m_title->setAlignment(Qt::AlignCenter);
    m_close->setIcon(QIcon(Model_IconProvider::GetByName("dialog-closebutton")));
}

void Dialog_TitleBar::CreateLayout()
{
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The stretch pushes the button to the right edge. The title is left out of the layout and
    // placed by resizeEvent, so hiding the button does not shift it.
    m_layout->addStretch(1);
    m_layout->addWidget(m_close);
    m_layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_layout->setContentsMargins(0, 0, 5, 0);
    setLayout(m_layout);
}

void Dialog_TitleBar::SetStyle()
{
    setObjectName("dialog_titlebar");
    m_close->setObjectName("toolbutton");
}

void Dialog_TitleBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

void Dialog_TitleBar::setCloseBtnEnabled(bool enabled)
{
    m_close->setVisible(enabled);
}

QSize Dialog_TitleBar::minimumSizeHint() const
{
    return QSize(0, 30);
}

void Dialog_TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_lastPos = event->globalPosition().toPoint();
        m_dragging = true;
    }
    // An ignored mouse event goes on to the parent widget as well.
    event->ignore();
}

void Dialog_TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->ignore();
}

void Dialog_TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_curPos = event->globalPosition().toPoint();
        emit moveWindowRequest(m_curPos - m_lastPos);
        // Each step starts where the last one ended: x going 100, 104, 110 sends 4, then 6.
        // Positions are global because local ones would change as the window follows the mouse.
        m_lastPos = m_curPos;
    }
    event->ignore();
}

void Dialog_TitleBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A bar 500 wide puts the 200 wide title at x 150.
    m_title->move((width() - m_title->width()) / 2, (height() - m_title->height()) / 2);
}
