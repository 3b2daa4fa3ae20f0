/*
 * Wraps the plain choice's show with the page's own steps before and after it.
 */
#include "FilledChoiceCodec.h"

#include <QComboBox>
#include <QSignalBlocker>

FilledChoiceCodec::FilledChoiceCodec(QComboBox* control, Form form, Step fill, Step follow)
    : ChoiceCodec(control, form), m_fill(std::move(fill)), m_follow(std::move(follow))
{
}

FilledChoiceCodec::FilledChoiceCodec(QComboBox* control, Rule rule, Step fill, Step follow)
    : ChoiceCodec(control, std::move(rule)), m_fill(std::move(fill)), m_follow(std::move(follow))
{
}

void FilledChoiceCodec::show(const FieldBytes& field)
{
    const quint32 v = field.value();
    if (m_fill)
        m_fill(v);
    if (!m_follow) {
        ChoiceCodec::show(field);
        return;
    }
    {
        // The block ends with this scope, before m_follow runs, so signals from the list during
        // the follow step are delivered as usual.
        const QSignalBlocker hold(combo());
        ChoiceCodec::show(field);
    }
    m_follow(v);
}
