/*
 * Builds a one-row bar whose widgets each sit in a fixed-size box, and from then on works on the
 * boxes rather than the buttons. Visibility follows the page's entry in the catalogue, and input
 * is blocked through the boxes' enabled state. The buttons' own enabled flags therefore stay free
 * for whoever holds their pointers.
 */
#include "DialogToolbar.h"

#include "RemotePageCatalog.h"
#include "StatusLine.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// A toolbar widget alone in a container of its own size, so that hiding
// the container leaves the bar's other widgets where they are.
QWidget* boxed(QWidget* parent, QWidget* widget, int width, int height)
{
    auto* box = new QWidget(parent);
    box->setFixedSize(width, height);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    widget->setParent(box);
    widget->setFixedSize(width, height);
    layout->addWidget(widget);
    return box;
}

} // namespace

DialogToolbar::DialogToolbar(bool narrow, QWidget* dialog)
    : QObject(dialog),
      m_bar(new QWidget(dialog)),
      m_statusLabel(new StatusLine),
      m_refreshButton(new QPushButton),
      m_saveButton(new QPushButton),
      m_saveAllButton(new QPushButton),
      m_defaultButton(new QPushButton)
{
    const int wide = narrow ? 90 : 120;
    m_statusLabel->setTextFormat(Qt::PlainText);
    // A failure says why, which takes more than the line's width: it wraps
    // onto a second line, which the bar's margins make room for (a longer
    // one ends in an ellipsis).
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for two lines, but never less than a button's 23 pixels: a line spacing of 16 gives 34,
    // one of 10 gives 23.
    const int statusHeight = std::max(23, 2 * m_statusLabel->fontMetrics().lineSpacing() + 2);
    m_refreshButton->setText(LoadStringFromID(612));
    m_saveButton->setText(LoadStringFromID(613));
    m_saveAllButton->setText(LoadStringFromID(614));
    m_defaultButton->setText(LoadStringFromID(871));
    // Nothing in this class enables these two again.
    m_saveButton->setEnabled(false);
    m_saveAllButton->setEnabled(false);
    QWidget* statusBox = boxed(m_bar, m_statusLabel, 300, statusHeight);
    m_defaultBox = boxed(m_bar, m_defaultButton, 90, 23);
    m_refreshBox = boxed(m_bar, m_refreshButton, wide, 23);
    m_saveAllBox = boxed(m_bar, m_saveAllButton, wide, 23);
    m_saveBox = boxed(m_bar, m_saveButton, wide, 23);
    m_defaultBox->hide();

    auto* bar = new QHBoxLayout(m_bar);
    const QMargins margins = bar->contentsMargins();
    // Takes the status line's extra height out of the margins, so the bar stays about as high as
    // with 23-pixel widgets. With margins of 9 and a status height of 34, (23 + 18 - 34) / 2
    // leaves 3 above and below. Above 41 the margins are 0 and the bar grows.
    const int vertical = std::max(0, (23 + margins.top() + margins.bottom() - statusHeight) / 2);
    bar->setContentsMargins(margins.left(), vertical, margins.right(), vertical);
    bar->addSpacing(10);
    bar->addWidget(statusBox);
    bar->addStretch();
    bar->addWidget(m_defaultBox);
    bar->addWidget(m_refreshBox);
    bar->addWidget(m_saveAllBox);
    bar->addWidget(m_saveBox);
}

void DialogToolbar::showFor(int index, bool defaultEdition)
{
    const RemotePageCatalog::Toolbar offered = RemotePageCatalog::toolbar(index);
    // Save needs All; Refresh and Save All show for anything but None.
    m_saveBox->setVisible(offered == RemotePageCatalog::Toolbar::All);
    m_refreshBox->setVisible(offered != RemotePageCatalog::Toolbar::None);
    m_saveAllBox->setVisible(offered != RemotePageCatalog::Toolbar::None);
    // In other editions the Default box keeps its state: hidden since construction, unless
    // showDefault() showed it.
    if (defaultEdition)
        m_defaultBox->setVisible(RemotePageCatalog::brelvaneDefault(index));
}

void DialogToolbar::showDefault() const
{
    m_defaultBox->show();
}

void DialogToolbar::setBusy(bool busy) const
{
    // Qt disables a box's child along with it, and enabling the box leaves a button disabled that
    // was disabled by itself. The status line's box is left out.
    for (QWidget* box : {m_refreshBox, m_saveBox, m_saveAllBox, m_defaultBox})
        box->setEnabled(!busy);
}
