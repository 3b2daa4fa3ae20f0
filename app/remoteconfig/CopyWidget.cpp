/*
 * Builds a pop-up of check boxes that is laid out, sized and wired once, in the constructor. Item
 * boxes and weekday boxes are both made whatever the mode, and the set not in use is hidden
 * instead of laid out. The slots tick the boxes in bulk, or clear copyMask and close the dialog.
 */
#include "CopyWidget.h"

#include <CXmlLanguage.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <bitset>

namespace {
// Item counts with a grid of their own and its columns; a count between two
// takes the columns of the next larger one.
constexpr struct { int count, columns; } kGrids[] = {{1, 1},  {4, 2},  {8, 4},  {9, 3},  {10, 5}, {12, 4},
                                                     {16, 4}, {20, 5}, {24, 6}, {32, 8}, {40, 8}, {64, 8}};
} // namespace

void CopyWidget::gridOf(int count, int& rows, int& columns)
{
    rows = columns = 0;
    if (count <= 0)
        return;
    // Eight columns also serve a count above the last table entry.
    columns = 8;
    // The table has to stay in ascending order, because the first count that is large enough ends
    // the search.
    for (const auto& g : kGrids)
        if (count <= g.count) {
            columns = g.columns;
            break;
        }
    // Rounds up, so a last row may be partly filled: 13 items take the 4 columns of the 16 entry
    // and (13 + 3) / 4 = 4 rows.
    rows = (count + columns - 1) / columns;
}

CopyWidget::CopyWidget(QWidget* parent, int count, int mode, unsigned long long mask)
    : Widget_DialogBase(parent),
      centralWidget(new QWidget(this)),
      allCheckBox(new QCheckBox(this)),
      groupBox(new QGroupBox(this)),
      okButton(new QPushButton(this)),
      cancelButton(new QPushButton(this)),
      itemCount(std::clamp(count, 0, int(MaxItems))),
      enableMask(mask)
{
    setObjectName(QStringLiteral("copyWidget"));
    setWindowFlags(Qt::Popup);
    setWindowTitle(LoadStringFromID(39));
    setFixedSize(300, 160);
    centralWidget->setObjectName(QStringLiteral("copyCentralWidget"));
    allCheckBox->setText(LoadStringFromID(40));

    auto* allRow = new QHBoxLayout;
    allRow->setContentsMargins(0, 0, 0, 0);
    allRow->setSpacing(0);
    allRow->addSpacing(8);
    allRow->addWidget(allCheckBox);
    allRow->addStretch();

    // Entries of channelBoxes from itemCount on stay null, so a loop over the boxes has to stop at
    // itemCount.
    for (int k = 0; k < itemCount; ++k) {
        auto* box = new QCheckBox(this);
        // From 24 items on a box bears its bare number, and the pop-up gets another size: 280 by
        // 160 up to 32 items, 280 by 320 above that.
        if (itemCount < 24) {
            box->setText(LoadStringFromID(1487) + QString::number(k + 1));
        } else {
            box->setText(QString::number(k + 1));
            setFixedSize(280, itemCount > 32 ? 320 : 160);
        }
        // k stays below 64 through the clamp of itemCount, so the shift stays within the mask's
        // width.
        if (!((enableMask >> unsigned(k)) & 1u))
            box->setEnabled(false);
        channelBoxes[k] = box;
    }
    // The day names are seven consecutive string ids, 1532 to 1538.
    for (int d = 0; d < 7; ++d) {
        weekBoxes[d] = new QCheckBox(this);
        weekBoxes[d]->setText(LoadStringFromID(1532 + d));
    }
    okButton->setText(LoadStringFromID(1495));
    okButton->setFixedSize(70, 23);
    cancelButton->setText(LoadStringFromID(1496));
    cancelButton->setFixedSize(70, 23);

    auto* grid = new QGridLayout(groupBox);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(0);
    // The days fill a row of 4 and a row of 3; d = 5 lands in row 1, column 1.
    if (mode == Weekdays) {
        for (int d = 0; d < 7; ++d)
            grid->addWidget(weekBoxes[d], d / 4, d % 4);
        for (int k = 0; k < itemCount; ++k)
            channelBoxes[k]->hide();
    } else {
        // A child widget without a layout would still show, at the dialog's top left corner, so
        // the unused boxes have to be hidden.
        for (QCheckBox* day : weekBoxes)
            day->hide();
        int rows = 0, columns = 0;
        gridOf(itemCount, rows, columns);
        // columns is 0 when there are no items, but the loop body that divides by it does not run
        // then.
        for (int k = 0; k < itemCount; ++k)
            grid->addWidget(channelBoxes[k], k / columns, k % columns);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addSpacing(30);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto* central = new QVBoxLayout(centralWidget);
    central->setContentsMargins(0, 0, 0, 0);
    central->setSpacing(0);
    central->addSpacing(8);
    central->addLayout(allRow);
    central->addWidget(groupBox);
    central->addSpacing(6);
    central->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->addSpacing(1);
    outer->addWidget(centralWidget);
    // The pop-up's width suits short item names; longer ones (eight
    // "Channel" names in four columns, a language with a longer word) widen
    // it instead of losing their ends. The style sheet's font comes with
    // the polish.
    ensurePolished();
    // Has to follow the layouts, since sizeHint() is worked out from them. The width can only grow
    // here, and the height stays as set above.
    if (const int wanted = sizeHint().width(); wanted > width())
        setFixedWidth(wanted);

    std::fill(std::begin(copyMask), std::end(copyMask), 0u);
    connect(cancelButton, &QPushButton::clicked, this, &CopyWidget::cancelButtonReject);
    // clicked comes from the operator's action and not from setChecked(), so ticking the "all" box
    // from code leaves the other boxes as they are.
    if (mode == Items && itemCount > 0)
        connect(allCheckBox, &QCheckBox::clicked, this, &CopyWidget::clickCheckAllButton);
    else if (mode == Weekdays)
        connect(allCheckBox, &QCheckBox::clicked, this, &CopyWidget::clickWeekCheckAllButton);

    // One single bit set in the mask starts the "all" box ticked. The count takes in all 64 bits,
    // also those past itemCount.
    if (std::bitset<64>(enableMask).count() == 1) {
        QSignalBlocker block(allCheckBox);
        allCheckBox->setChecked(true);
    }
}

void CopyWidget::cancelButtonReject()
{
    // Cleared before close(), so whatever the closing sets off already finds an empty mask.
    std::fill(std::begin(copyMask), std::end(copyMask), 0u);
    close();
}

void CopyWidget::clickCheckAllButton(bool checked)
{
    // Goes by enableMask and not by the box's own state, so a box that the page disabled later is
    // still ticked when its mask bit is set.
    for (int k = 0; k < itemCount; ++k)
        if ((enableMask >> unsigned(k)) & 1u)
            channelBoxes[k]->setChecked(checked);
}

void CopyWidget::clickWeekCheckAllButton(bool checked)
{
    for (QCheckBox* day : weekBoxes)
        day->setChecked(checked);
}
