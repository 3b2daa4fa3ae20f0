// How one control shows one field of a record and takes it back: the
// binding table's encodings are small classes of this kind, an open set. The
// toolkit has number, choice, check, mask, text, date, time, point and week
// cells (their headers); a page family adds its own beside them (an address,
// an e-mail) and binds it with RecordBinder::bind().
//
// The binder drives a codec in three steps:
//   show(field)   the record was shown: set the controls from the field;
//   value()       what the controls show now; the binder notes it after
//                 show and calls store only when it differs later, so a
//                 control the operator did not change leaves the device's
//                 bytes as they came (also values the control cannot show);
//   fits(name, why) before a store: whether the controls' input fits the
//                 field; when not, *why says so, naming the field by `name`
//                 (Save then refuses and puts the focus on the control); a
//                 value outside the field's range is never cut or wrapped
//                 into another;
//   store(field)  write the controls' value into the field.
// A codec sees its field's bytes only (FieldBytes), never the record.
#pragma once

#include "FieldBytes.h"

#include <QString>
#include <QVariant>
#include <QVector>

class QWidget;

class FieldCodec
{
public:
    virtual ~FieldCodec();

    // The control that shows the field: the one a refusal puts the focus
    // on, and the one disabled when the record does not reach the field.
    // Null for a rule: a row that writes bytes on every store, without a
    // control of its own.
    virtual QWidget* control() const = 0;
    // Every control of the field (a mask has one per bit).
    virtual QVector<QWidget*> controls() const;

    // The field the codec is bound to, once, before anything is shown.
    virtual void bound(const RecordField& field) { Q_UNUSED(field); }
    virtual void show(const FieldBytes& field) = 0;
    virtual QVariant value() const = 0;
    virtual bool fits(const QString& name, QString* why) const
    {
        Q_UNUSED(name);
        Q_UNUSED(why);
        return true;
    }
    virtual void store(FieldBytes& field) = 0;

    // The bits of the field's value the codec writes (a mask only those it
    // has a control for); all by default.
    virtual quint32 heldBits() const { return 0xFFFFFFFFu; }

    // Whether the field holds the operator's input. A flag written beside
    // another field's control (that the operator set it) holds none: a
    // record that lacks it keeps the control enabled and refuses no Save,
    // the flag going only where the record holds it.
    virtual bool holdsInput() const { return true; }
};
