/*
 * Opens a copy dialog beside a button and reports which boxes were checked. open() and
 * openWeekdays() close the previous dialog, build a new one and leave placing and the OK handler
 * to place(). The dialog deletes itself when closed, and the QPointer in m_widget then turns null,
 * so close() may run at any time.
 */
#include "PageCopy.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

void excludeShown(QCheckBox* box)
{
    if (!box)
        return;
    // Unchecking comes first, since setChecked() does nothing on a button that is not checkable.
    box->setChecked(false);
    box->setEnabled(false);
    box->setCheckable(false);
}

} // namespace

void PageCopy::close()
{
    delete m_widget.data();
}

CopyWidget* PageCopy::open(QWidget* anchor, Corner corner, int count, quint64 enabled, int shown, Ok ok)
{
    close();
    if (count <= 0)
        return nullptr;
    auto* dialog = new CopyWidget(nullptr, count, CopyWidget::Items, enabled);
    if (shown >= 0 && shown < CopyWidget::MaxItems)
        excludeShown(dialog->channelBoxes[shown]);
    return place(dialog, anchor, corner, std::move(ok));
}

CopyWidget* PageCopy::openWeekdays(QWidget* anchor, Corner corner, int shown, Ok ok)
{
    close();
    auto* dialog = new CopyWidget(nullptr, 0, CopyWidget::Weekdays, ~quint64(0));
    if (shown >= 0 && shown < 7)
        excludeShown(dialog->weekBoxes[shown]);
    return place(dialog, anchor, corner, std::move(ok));
}

CopyWidget* PageCopy::place(CopyWidget* dialog, QWidget* anchor, Corner corner, Ok ok)
{
    m_widget = dialog;
    // A pop-up closed by a click outside it goes at once.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (anchor) {
        // An anchor at (100, 50) and 20 high puts a BottomLeft dialog at (100, 70); TopLeft needs
        // no shift.
        QPoint at = anchor->mapToGlobal(QPoint(0, 0));
        if (corner == Corner::BottomLeft)
            at.ry() += anchor->height();
        else if (corner == Corner::TopRight)
            at.rx() += anchor->width();
        dialog->move(at);
    }
    // The ok callback may delete this dialog, for instance by opening another through the same
    // PageCopy, so the guard is tested again before close().
    QPointer<CopyWidget> guard(dialog);
    QObject::connect(dialog->okButton, &QPushButton::clicked, dialog, [guard, ok] {
        if (!guard)
            return;
        CopyWidget* d = guard.data();
        std::fill(std::begin(d->copyMask), std::end(d->copyMask), 0u);
        QVector<int> checked;
        // An itemCount of 0 selects the weekday boxes.
        const bool weekdays = d->itemCount == 0;
        for (int k = 0; k < (weekdays ? 7 : d->itemCount); ++k) {
            QCheckBox* box = weekdays ? d->weekBoxes[k] : d->channelBoxes[k];
            if (box && box->isEnabled() && box->isChecked()) {
                // Item 35 sets bit 3 of word 1; the mask was cleared above, so bits from an
                // earlier click do not remain.
                d->copyMask[k / 32] |= 1u << (k % 32);
                checked.append(k);
            }
        }
        if (ok)
            ok(checked);
        if (guard)
            guard->close();
    });
    dialog->show();
    return dialog;
}
