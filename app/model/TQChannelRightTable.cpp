#include "TQChannelRightTable.h"
#include "TQChannelRight.h"
#include "TQUser.h"

namespace {

const TQRightTable::Layout& layout()
{
    static const TQRightTable::Layout l{
        QStringLiteral("TChannelRight"),
        {QStringLiteral("LiveView"), QStringLiteral("PTZControl"), QStringLiteral("Capture"), QStringLiteral("Record"),
         QStringLiteral("Playback"), QStringLiteral("DownloadRecord"), QStringLiteral("RemoteRecord"),
         QStringLiteral("LocalPlayBack")},
        QStringLiteral("UserID = ? AND GroupChannelID = ?")};
    return l;
}

QList<bool> flagsOf(const TQChannelRight* r)
{
    return {r->LiveView, r->PTZControl, r->Capture, r->Record,
            r->Playback, r->DownloadRecord, r->RemoteRecord, r->LocalPlayBack};
}

} // namespace

QList<TQChannelRight*> TQChannelRightTable::getChannelRights(TQUser* user)
{
    QList<TQChannelRight*> out;
    // A user may hold a row for each of some 16,000 channels: read once
    // front to back, without keeping every row's values.
    m_query.setForwardOnly(true);
    if (!user || !run(QStringLiteral("SELECT UserID, GroupChannelID, LiveView, PTZControl, Capture, Record, Playback, "
                                     "DownloadRecord, RemoteRecord, LocalPlayBack FROM TChannelRight WHERE UserID = ?"),
                      {user->ID}))
        return out;
    while (m_query.next()) {
        auto* r = new TQChannelRight(nullptr);
        r->UserID = m_query.value(0).toLongLong();
        r->GroupChannelID = m_query.value(1).toLongLong();
        bool* flags[] = {&r->LiveView, &r->PTZControl, &r->Capture, &r->Record,
                         &r->Playback, &r->DownloadRecord, &r->RemoteRecord, &r->LocalPlayBack};
        for (int i = 0; i < 8; ++i)
            *flags[i] = m_query.value(2 + i).toLongLong() != 0;
        out << r;
    }
    return out;
}

bool TQChannelRightTable::setChannelRights(TQUser* user, QList<TQChannelRight*> rights)
{
    return framed([&] { return setChannelRights_internal(user, rights); });
}

bool TQChannelRightTable::setChannelRights_internal(TQUser* user, QList<TQChannelRight*> rights)
{
    if (!user)
        return false;
    for (const TQChannelRight* r : rights)
        if (!upsertRight(layout(), QStringLiteral("GroupChannelID"), user->ID, r->GroupChannelID, flagsOf(r)))
            return false;
    return true;
}
