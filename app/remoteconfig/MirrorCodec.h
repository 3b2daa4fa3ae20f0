// A second field that takes what a control shows from another field: a
// copy the device keeps of one setting (a switch it reads from two bytes, a
// device-wide choice repeated in each channel's record). The row shows
// nothing, so the control shows its own field; when the operator changed
// the control, its value goes into this field too, encoded by the codec
// the row is given (a check, a choice), which shows nothing of its own.
#pragma once

#include "FieldCodec.h"

#include <memory>

class MirrorCodec : public FieldCodec
{
public:
    explicit MirrorCodec(std::shared_ptr<FieldCodec> codec);

    QWidget* control() const override { return m_codec->control(); }
    QVector<QWidget*> controls() const override { return m_codec->controls(); }
    void bound(const RecordField& field) override { m_codec->bound(field); }
    void show(const FieldBytes& field) override;
    QVariant value() const override { return m_codec->value(); }
    bool fits(const QString& name, QString* why) const override { return m_codec->fits(name, why); }
    void store(FieldBytes& field) override { m_codec->store(field); }
    quint32 heldBits() const override { return m_codec->heldBits(); }

private:
    std::shared_ptr<FieldCodec> m_codec;
};
