// The edits a page test makes on the controls every analysis page shares
// (its AnalysisRecordHead), as the operator makes them, beside those of
// PageEdits on the page's own controls. Each edit returns the controls whose
// bytes may move, as PageRoundTrip::onlyChanged takes them.
#pragma once

#include "OperatorHands.h"
#include "PageEdits.h"

#include <AnalysisRecordHead.h>
#include <ChangeControls.h>
#include <RecScheduleBox.h>

#include <QVector>
#include <QWidget>

#include <functional>

template <class Page>
struct HeadEdits : pagetest::PageEdits<Page>
{
    using Edit = typename pagetest::PageEdits<Page>::Edit;

    // The entry after the one shown.
    static Edit choice(ComboBox* AnalysisRecordHead::*list)
    {
        return [list](Page* p) -> QVector<const QWidget*> {
            pagetest::chooseNext(p->head.*list);
            return {p->head.*list};
        };
    }
    // A check box, or the enable box.
    template <class Box>
    static Edit click(Box* AnalysisRecordHead::*box)
    {
        return [box](Page* p) -> QVector<const QWidget*> {
            pagetest::click(p->head.*box);
            return {p->head.*box};
        };
    }
    // The second output and the third channel: neither is the shown channel.
    static Edit outputRow() { return pressCell(&AnalysisRecordHead::outputRow, 1); }
    static Edit channelRow() { return pressCell(&AnalysisRecordHead::channelRow, 2); }

private:
    static Edit pressCell(RecScheduleBox* AnalysisRecordHead::*row, int cell)
    {
        return [row, cell](Page* p) -> QVector<const QWidget*> {
            pagetest::pressCell(p->head.*row, cell);
            return {p->head.*row};
        };
    }
};
