// The edits a page test makes on a page's own controls, as the operator
// makes them. Each edit returns the controls whose bytes may move, as
// PageRoundTrip::onlyChanged takes them.
#pragma once

#include "OperatorHands.h"

#include <QComboBox>
#include <QVector>
#include <QWidget>

#include <functional>

namespace pagetest {

template <class Page>
struct PageEdits
{
    using Edit = std::function<QVector<const QWidget*>(Page*)>;

    // The entry after the one shown.
    template <class List>
    static Edit next(List* Page::*list)
    {
        return [list](Page* p) -> QVector<const QWidget*> {
            chooseNext(p->*list);
            return {p->*list};
        };
    }
    // The other entry of a list of two.
    template <class List>
    static Edit other(List* Page::*list)
    {
        return [list](Page* p) -> QVector<const QWidget*> {
            choose(p->*list, 1 - (p->*list)->currentIndex());
            return {p->*list};
        };
    }
    // The edit made with another channel shown.
    static Edit onChannel(int channel, Edit edit)
    {
        return [channel, edit](Page* p) {
            p->channels->setCurrentIndex(channel);
            return edit(p);
        };
    }
};

} // namespace pagetest
