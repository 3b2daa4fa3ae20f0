/*
 * Deals a set of tool buttons out between a bar and its pop-up. resizeEvent gathers them back,
 * fills the slots the new width offers and hands the rest to the pop-up, so buttons change parent
 * as the width changes. An event filter and hideEvent tie the two together: when one of them
 * hides, so does the other.
 */
#include "Widget_Video_Controlbar.h"
#include "Widget_Video_Controlbar_Menu.h"

#include <Model_IconProvider.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

// The bar works on copies of both lists, so later changes to the callers' lists do not count, and
// it becomes the parent of the buttons.
Widget_Video_Controlbar::Widget_Video_Controlbar(QWidget* parent, QList<QToolButton*>& left,
                                                 QList<QToolButton*>& right)
    : QFrame(parent)
    , m_left(left)
    , m_right(right)
{
    m_more = new QToolButton(this);
    m_more->setIconSize(QSize(8, 8));
    m_more->setIcon(QIcon(Model_IconProvider::GetByName("menubutton")));
    m_more->setObjectName("right");
    m_more->hide();
    m_menu = new Widget_Video_Controlbar_Menu(this, {}, {});
    m_menu->installEventFilter(this);
    m_menu->hide();
    connect(m_more, &QToolButton::clicked, this, &Widget_Video_Controlbar::showMenu);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(SideMargin, 2, SideMargin, 2);
    m_row->setSpacing(Spacing);
    for (QToolButton* b : m_left) {
        b->setFixedWidth(LeftWidth);
        b->setObjectName("left");
        b->setParent(this);
    }
    for (QToolButton* b : m_right) {
        b->setFixedWidth(RightWidth);
        b->setObjectName("right");
        b->setParent(this);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(30);
}

QSize Widget_Video_Controlbar::sizeHint() const
{
    return QSize(100, 30);
}

void Widget_Video_Controlbar::setMenuHide()
{
    m_menu->hide();
}

void Widget_Video_Controlbar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Deletes the layout's items, not the buttons they refer to.
    while (QLayoutItem* item = m_row->takeAt(0))
        delete item;
    m_more->hide();
    for (QToolButton* b : m_left + m_right) {
        b->hide();
        b->setParent(this); // back from the pop-up
    }

    // Every slot is as wide as a left button with its spacing, also for the
    // narrower right buttons.
    const int slotCount = (width() - 2 * SideMargin) / (LeftWidth + Spacing);
    // At a width of 350 there are (350 - 10) / 34 = 10 slots. Six left and six right buttons then
    // put all left ones and the first four right ones in the bar, and the last two are left for
    // the pop-up.
    const int leftShown = qBound(0, slotCount, int(m_left.size()));
    QList<QToolButton*> overflow;
    for (int i = 0; i < m_left.size(); ++i) {
        if (i < leftShown) {
            m_row->addWidget(m_left[i]);
            m_left[i]->show();
        } else {
            overflow << m_left[i];
        }
    }
    m_row->addStretch(1);
    // Not above 0 when the left buttons use up the slots; no right button then fits.
    const int rightRoom = slotCount - int(m_left.size());
    for (int i = 0; i < m_right.size(); ++i) {
        const bool skipped = hideSixthRightButton && i == 5;
        if (i < rightRoom) {
            m_row->addWidget(m_right[i]);
            m_right[i]->setVisible(!skipped);
        } else if (!skipped) {
            overflow << m_right[i];
        }
    }
    if (!overflow.isEmpty()) {
        m_row->addWidget(m_more);
        m_more->show();
        m_menu->setBtns(overflow, {});
    }
}

void Widget_Video_Controlbar::showMenu()
{
    const QPoint at = m_more->mapToGlobal(QPoint(0, 0));
    m_menu->setGeometry(at.x() + m_more->width() - m_menu->width(), at.y() + m_more->height(), m_menu->width(),
                        m_menu->height());
    m_menu->show();
}

void Widget_Video_Controlbar::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (m_menu->isVisible())
        m_menu->hide();
}

bool Widget_Video_Controlbar::eventFilter(QObject* watched, QEvent* event)
{
    // When the bar is hidden first, isVisible() is already false as the pop-up follows, so the
    // signal is not sent.
    if (watched == m_menu && event->type() == QEvent::Hide && isVisible()) {
        hide();
        emit controlBarWasHiden();
    }
    return QFrame::eventFilter(watched, event);
}
