/*
 * Writes the bitrate mode, code and rate of a stream record from three controls as one setting.
 * The mode chosen decides whether the list or the typed text supplies the rate, and with no mode
 * chosen nothing is written.
 */
#include "NvrBitrateCodec.h"

#include "TQNetNew_SoleStreamset_t.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

// The offered rates are held by pointer, so a store uses the rates the page holds at that moment.
NvrBitrateCodec::NvrBitrateCodec(QWidget* row, Controls controls, const NvrStreamChoices::Bitrates* offered)
    : FunctionCodec(row, Show(), [controls, offered](FieldBytes& field) { store(controls, *offered, field); })
{
}

void NvrBitrateCodec::store(const Controls& controls, const NvrStreamChoices::Bitrates& offered, FieldBytes& f)
{
    using R = TQNetNew_SoleStreamset_t;
    const RecordField mode = RecordField::u8(R::BitrateMode);
    const RecordField code = RecordField::u8(R::BitrateCode);
    const RecordField rate = RecordField::u16(R::Bitrate);
    const int chosen = controls.mode->currentIndex();
    if (chosen == 0) {
        f.setValue(mode, 0);
        const int at = controls.list->currentIndex();
        if (at >= 0 && at < offered.values.size()) {
            f.setValue(code, quint32(offered.codes[at]));
            f.setValue(rate, quint32(offered.values[at]));
        }
    } else if (chosen == 1 || chosen == 2) {
        f.setValue(mode, quint32(chosen));
        const int value =
            NvrStreamChoices::typedBitrate(controls.typed->text(), offered.lower, offered.upper, int(f.value(rate)));
        // Typed modes leave the code field as it was; only the rate changes.
        f.setValue(rate, quint32(value));
        // The edit shows what is stored.
        const QSignalBlocker block(controls.typed);
        controls.typed->setText(QString::number(value));
    }
}
