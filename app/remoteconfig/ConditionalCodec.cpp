/*
 * Asks a page rule before passing a show or a store on to the wrapped codec, and asks it anew on
 * each call, so the answer follows the page's current state.
 */
#include "ConditionalCodec.h"

ConditionalCodec::ConditionalCodec(std::shared_ptr<FieldCodec> codec, Rule shows, Rule stores)
    : m_codec(std::move(codec)), m_shows(std::move(shows)), m_stores(std::move(stores))
{
}

void ConditionalCodec::show(const FieldBytes& field)
{
    if (!m_shows || m_shows())
        m_codec->show(field);
}

bool ConditionalCodec::fits(const QString& name, QString* why) const
{
    return !stores() || m_codec->fits(name, why);
}

void ConditionalCodec::store(FieldBytes& field)
{
    if (stores())
        m_codec->store(field);
}
