// Row labels of a fixed width that grows to their text: a page sizes its
// labels for its usual texts, and a longer one must not lose its end.
#pragma once

#include <QLabel>
#include <QList>

#include <algorithm>

namespace LabelWidth {

// The width the label's text takes, in the style sheet's font (which the
// label takes when polished).
inline int of(QLabel* label)
{
    label->ensurePolished();
    return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 2;
}

// The labels at one width: `least`, or the widest text's where it is more.
inline int share(const QList<QLabel*>& labels, int least)
{
    for (QLabel* l : labels)
        least = std::max(least, of(l));
    for (QLabel* l : labels)
        l->setFixedWidth(least);
    return least;
}

} // namespace LabelWidth
