// The code with which a dialog content ends its frame; Dialog_Base::exec()
// returns it.
#pragma once

enum ResultType {
    ResultCancel = -1,  // Cancel buttons, the title bar's close button
    ResultYes = 0,      // Widget_ConfirmBox: Yes, Return, Enter
    ResultAccepted = 1, // OK buttons; a result object may come with it
};
