// A codec whose showing and storing the page's rules switch on and off
// apart, where a row's when() switches both at once: a list shown from the
// byte the device's kind keeps it in but stored into another as well, a
// rule's day shown always and sent only while that rule is chosen, a
// password stored only once the operator typed one. While `shows` answers
// false the row leaves its controls as they are; while `stores` answers
// false a changed control writes nothing (and refuses nothing). The row
// keeps its control whatever the rules say, so a record that does not
// reach the field disables it as any row's.
#pragma once

#include "FieldCodec.h"

#include <functional>
#include <memory>

class ConditionalCodec : public FieldCodec
{
public:
    using Rule = std::function<bool()>;

    // A rule left empty always holds.
    ConditionalCodec(std::shared_ptr<FieldCodec> codec, Rule shows, Rule stores);

    QWidget* control() const override { return m_codec->control(); }
    QVector<QWidget*> controls() const override { return m_codec->controls(); }
    void bound(const RecordField& field) override { m_codec->bound(field); }
    void show(const FieldBytes& field) override;
    QVariant value() const override { return m_codec->value(); }
    bool fits(const QString& name, QString* why) const override;
    void store(FieldBytes& field) override;
    quint32 heldBits() const override { return m_codec->heldBits(); }

private:
    bool stores() const { return !m_stores || m_stores(); }

    std::shared_ptr<FieldCodec> m_codec;
    Rule m_shows;
    Rule m_stores;
};
