// What a page's query, default query or Save came to, as the dialog reads it.
#pragma once

enum class PageResult {
    Done,      // the device answered (or nothing was to be asked): the page shows or holds it
    Failed,    // it failed or was refused: the status line says so, from the exchange's outcome
    Stopped,   // the page stopped it itself and already said why: the dialog adds nothing
    OnRequest, // the page reads nothing on its own query: the operator asks for it on the page
};

// A page made of two pages ends as Done when both did, else as Failed.
inline PageResult combinedResult(PageResult first, PageResult second)
{
    return first == PageResult::Done && second == PageResult::Done ? PageResult::Done : PageResult::Failed;
}
