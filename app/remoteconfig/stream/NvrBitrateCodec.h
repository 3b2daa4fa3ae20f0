// The NVR stream record's bit rate, one setting over three fields (the mode,
// the listed entry's code and the rate, TQNetNew_SoleStreamset_t) that three
// controls edit: the mode list, the list of offered rates and the typed
// rate. Each control is a row of its own, so that each counts as changed
// alone; a change of any of them stores the whole setting:
//   mode 0 (listed)   the entry's code and its rate, as the offered rates
//                     give them (none chosen: both stay);
//   mode 1 or 2       the typed rate (NvrStreamChoices::typedBitrate, the
//                     stored one for text that is none), which the edit
//                     then shows.
// The page's rules show the controls; the rows show nothing. The setting
// is three fields of the record, so the row is a function codec over them.
#pragma once

#include "NvrStreamChoices.h"

#include <FunctionCodec.h>

class QComboBox;
class QLineEdit;

class NvrBitrateCodec : public FunctionCodec
{
public:
    struct Controls
    {
        QComboBox* mode;
        QComboBox* list;
        QLineEdit* typed;
    };

    // row: the control this row stands for, one of `controls`; offered: the
    // page's rates, which outlive the binding table.
    NvrBitrateCodec(QWidget* row, Controls controls, const NvrStreamChoices::Bitrates* offered);

    static void store(const Controls& controls, const NvrStreamChoices::Bitrates& offered, FieldBytes& field);
};
