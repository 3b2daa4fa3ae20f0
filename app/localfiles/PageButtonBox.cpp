/*
 * Keeps a row of ten page buttons, a spin box and the current page in step. A page request leaves
 * from one place only: a page button becoming checked, which runs sendSelectPageIndex. Clicks
 * check a button directly, while the spin box and setCurrentPage move the block and let refresh
 * check the button. The shown block is stored nowhere but in the button texts, so showBlock has to
 * run before refresh.
 */
#include "PageButtonBox.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

PageButtonBox::PageButtonBox(QWidget* parent)
    : QWidget(parent)
{
    m_first = new QPushButton(LoadStringFromID(401), this);
    m_first->setFixedSize(50, 20);
    m_last = new QPushButton(LoadStringFromID(402), this);
    m_last->setFixedSize(50, 20);
    m_previous = new QPushButton(QStringLiteral("<"), this);
    m_previous->setFixedSize(20, 20);
    m_next = new QPushButton(QStringLiteral(">"), this);
    m_next->setFixedSize(20, 20);
    for (int i = 1; i <= 10; ++i) {
        auto* button = new QPushButton(QString::number(i), this);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->resize(20, 20);
        m_pages << button;
        // Connected to toggled rather than clicked, so that a button checked by refresh requests
        // its page too.
        connect(button, &QPushButton::toggled, this, &PageButtonBox::sendSelectPageIndex);
    }
    m_label = new QLabel(LoadStringFromID(403).arg(0), this);
    m_spin = new QSpinBox(this);
    m_spin->setFixedHeight(20);
    m_spin->setRange(1, 1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);
    row->addWidget(m_first);
    row->addWidget(m_previous);
    row->addSpacing(5);
    for (QPushButton* button : m_pages)
        row->addWidget(button);
    row->addSpacing(5);
    row->addWidget(m_next);
    row->addWidget(m_last);
    row->addSpacing(5);
    row->addWidget(m_spin);
    row->addWidget(m_label);

    connect(m_first, &QPushButton::clicked, this, &PageButtonBox::turnToFirst);
    connect(m_previous, &QPushButton::clicked, this, &PageButtonBox::turnToPreviousOrNext);
    connect(m_next, &QPushButton::clicked, this, &PageButtonBox::turnToPreviousOrNext);
    connect(m_last, &QPushButton::clicked, this, &PageButtonBox::turnToLast);
    connect(m_spin, qOverload<int>(&QSpinBox::valueChanged), this, &PageButtonBox::doSpinBoxValueChanged);
    // With no pages yet, this hides everything in the row.
    refresh();
}

int PageButtonBox::firstShown() const
{
    return m_pages.first()->text().toInt();
}

void PageButtonBox::showBlock(int first)
{
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setText(QString::number(first + i));
}

void PageButtonBox::uncheckCurrent()
{
    // Without signals and exclusivity, so that no button stays checked and
    // no page request leaves.
    for (QPushButton* button : m_pages) {
        if (!button->isChecked())
            continue;
        const QSignalBlocker blocker(button);
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void PageButtonBox::setLabelText()
{
    m_label->setText(LoadStringFromID(403).arg(m_pageCount));
}

void PageButtonBox::fitSpinBox()
{
    m_spin->setFixedWidth(5 * int(QString::number(m_spin->value()).size()) + 25);
}

void PageButtonBox::refresh()
{
    const int first = firstShown();
    // Number on the last of the ten buttons, shown or not; pages beyond it are what the next and
    // last buttons lead to.
    const int tenth = first + int(m_pages.size()) - 1;
    m_first->setVisible(first != 1);
    m_previous->setVisible(first != 1);
    for (QPushButton* button : m_pages) {
        button->setVisible(button->text().toInt() <= m_pageCount);
        // Five pixels per digit: "7" gets 20 and "12" gets 25.
        button->setFixedWidth(5 * int(button->text().size()) + 15);
    }
    m_next->setVisible(tenth < m_pageCount);
    m_last->setVisible(tenth < m_pageCount);
    if (m_pageCount < 1) {
        m_label->setVisible(false);
        m_spin->setVisible(false);
    } else {
        setLabelText();
        m_label->setVisible(true);
        m_spin->setVisible(true);
    }
    fitSpinBox();
    // Checking an unchecked button sends its page request; one that is checked already stays
    // silent, so a mere refresh does not ask for the page again.
    if (m_currentPage > 0 && m_currentPage >= first && m_currentPage <= tenth)
        m_pages.at(m_currentPage - first)->setChecked(true);
}

void PageButtonBox::setPageCount(int count)
{
    m_pageCount = qMax(count, 0);
    // The first pages to arrive select page 1, and the refresh below then requests it.
    if (count > 0 && m_currentPage == 0)
        m_currentPage = 1;
    if (m_currentPage > m_pageCount)
        m_currentPage = m_pageCount;
    {
        // Lowering the maximum can change the spin box's value, which would otherwise come back
        // through doSpinBoxValueChanged as a jump.
        const QSignalBlocker blocker(m_spin);
        m_spin->setMaximum(qMax(m_pageCount, 1));
        if (m_pageCount > 0)
            m_spin->setMinimum(1);
    }
    refresh();
}

// Takes a 0-based index: one past the end gives the last page, a negative one gives no page and
// the first block.
void PageButtonBox::setCurrentPage(int index)
{
    // Unchecked first so that the check in refresh is a real change; the request is therefore sent
    // even for the page that is current already.
    uncheckCurrent();
    m_currentPage = index < m_pageCount ? index + 1 : m_pageCount;
    if (m_currentPage < 0)
        m_currentPage = 0;
    // Blocks start at 1, 11, 21 and so on: page 12 gives 12 - 11 % 10 = 11, and page 20 gives 20 -
    // 19 % 10 = 11.
    showBlock(m_currentPage > 0 ? m_currentPage - (m_currentPage - 1) % 10 : 1);
    refresh();
}

// Moves the shown block and leaves m_currentPage alone. If the new block holds the current page,
// refresh checks its button and so requests that page again.
void PageButtonBox::turnToPreviousOrNext()
{
    const int first = firstShown();
    // First 11 gives block 1: previous shows from 1, next from 21.
    const int block = first / 10;
    if (sender() == m_previous) {
        if (first < 10)
            return;
        showBlock((block - 1) * 10 + 1);
    } else {
        if (first >= m_pageCount)
            return;
        showBlock((block + 1) * 10 + 1);
    }
    uncheckCurrent();
    refresh();
}

void PageButtonBox::turnToFirst()
{
    showBlock(1);
    uncheckCurrent();
    refresh();
}

void PageButtonBox::turnToLast()
{
    // Of 25 pages the last block starts at 21, and of 30 pages also at 21, since 30 - 29 % 10 =
    // 21.
    showBlock(m_pageCount > 0 ? m_pageCount - (m_pageCount - 1) % 10 : 1);
    uncheckCurrent();
    refresh();
}

void PageButtonBox::sendSelectPageIndex(bool checked)
{
    auto* button = qobject_cast<QPushButton*>(sender());
    // An exclusive group also toggles the button that loses its check; only the newly checked one
    // may request a page.
    if (!checked || !m_pages.contains(button))
        return;
    const int number = button->text().toInt();
    // Sent before m_currentPage changes, so after a click a directly connected slot still reads
    // the previous page from currentPage().
    emit pageIndexChanged(number - 1);
    m_currentPage = number;
    setLabelText();
    {
        // Without the blocker the new value would run setCurrentPage again from within this slot.
        const QSignalBlocker blocker(m_spin);
        m_spin->setValue(m_currentPage);
    }
    fitSpinBox();
}

void PageButtonBox::doSpinBoxValueChanged(int value)
{
    setCurrentPage(value - 1);
}
