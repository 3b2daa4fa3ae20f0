// A page's copy-to dialog (CopyWidget): a parentless pop-up placed at the
// copy button's corner that the page's Part names, with the shown item's box
// disabled and not checkable. The page keeps only the last one: opening a
// new one deletes the old, and the page's end closes it. OK hands the page
// the checked items (and fills the dialog's copyMask), then closes it.
//
//   m_copy.open(m_btnCopy, PageCopy::Corner::BottomLeft, channelCount, channelMask,
//               shownChannel(), [this](const QVector<int>& channels) { ... });
#pragma once

#include "CopyWidget.h"

#include <QPointer>
#include <QVector>

#include <functional>

class QWidget;

class PageCopy
{
public:
    // The anchor's corner where the dialog's top-left corner goes.
    enum class Corner { TopLeft, BottomLeft, TopRight };
    using Ok = std::function<void(const QVector<int>& checked)>;

    PageCopy() = default;
    PageCopy(const PageCopy&) = delete;
    PageCopy& operator=(const PageCopy&) = delete;
    ~PageCopy() { close(); }

    // Items mode: count boxes, those outside enabled disabled, the shown
    // item's box (-1: none) disabled and not checkable.
    CopyWidget* open(QWidget* anchor, Corner corner, int count, quint64 enabled, int shown, Ok ok);
    // The seven weekdays; shown as above (-1: every day may be checked).
    CopyWidget* openWeekdays(QWidget* anchor, Corner corner, int shown, Ok ok);

    CopyWidget* widget() const { return m_widget; }
    void close();

private:
    CopyWidget* place(CopyWidget* dialog, QWidget* anchor, Corner corner, Ok ok);

    QPointer<CopyWidget> m_widget;
};
