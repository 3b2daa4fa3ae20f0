// Pages a page holds inside itself that another page family builds: the
// e-mail page shows the display family's week board in its e-mail mode. The
// family that builds such a page registers a maker by name once at start-up
// (beside its RemotePageRegistry entries); the holder asks for it by name and
// so needs no link to that family.
//
//   HeldPages::add("EmailWeekBoard", [](ParamDlg* holder) {
//       auto* board = NewNVRSchedulePage::makeEmailSchedule(holder);
//       return HeldPages::Held{board, board ? board->backButton : nullptr};
//   });
//   const HeldPages::Held held = HeldPages::make("EmailWeekBoard", this);
#pragma once

#include <QString>

#include <functional>

class ParamDlg;
class QAbstractButton;
class RecordPage;

namespace HeldPages {

struct Held
{
    RecordPage* page = nullptr;        // a child of the holder, set up
    QAbstractButton* back = nullptr;   // takes the operator back to the holder's own page
};

using Maker = std::function<Held(ParamDlg* holder)>;

// A second maker for one name stops the process, as a page class registered
// twice does.
void add(const QString& name, Maker maker);
void remove(const QString& name);
// Nothing (a null page) when no family registered the name.
Held make(const QString& name, ParamDlg* holder);

} // namespace HeldPages
