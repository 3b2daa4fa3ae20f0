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

// The eight flags in the layout's order, bit i the i-th.
quint32 flagsOf(const TQChannelRight* r)
{
    return quint32(r->LiveView) | quint32(r->PTZControl) << 1 | quint32(r->Capture) << 2 | quint32(r->Record) << 3
           | quint32(r->Playback) << 4 | quint32(r->DownloadRecord) << 5 | quint32(r->RemoteRecord) << 6
           | quint32(r->LocalPlayBack) << 7;
}

} // namespace

QList<TQChannelRight*> TQChannelRightTable::getChannelRights(TQUser* user)
{
    QList<TQChannelRight*> out;
    if (!user)
        return out;
    // A user may hold a row for each of some 16,000 channels: read once
    // front to back, without keeping every row's values, and the eight
    // flags of a row come as the bits of one value (bit i: the i-th flag
    // column not 0).
    static const QString sql = [] {
        QStringList bits;
        for (int i = 0; i < layout().flags.size(); ++i)
            bits << QStringLiteral("((IFNULL(%1, 0) != 0) << %2)").arg(layout().flags.at(i)).arg(i);
        return QStringLiteral("SELECT GroupChannelID, %1 FROM TChannelRight WHERE UserID = ?")
            .arg(bits.join(QStringLiteral(" | ")));
    }();
    m_query.setForwardOnly(true);
    if (!run(sql, {user->ID}))
        return out;
    while (m_query.next()) {
        auto* r = new TQChannelRight(nullptr);
        r->UserID = user->ID;
        r->GroupChannelID = m_query.value(0).toLongLong();
        const qint64 bits = m_query.value(1).toLongLong();
        bool* flags[] = {&r->LiveView, &r->PTZControl, &r->Capture, &r->Record,
                         &r->Playback, &r->DownloadRecord, &r->RemoteRecord, &r->LocalPlayBack};
        for (int i = 0; i < 8; ++i)
            *flags[i] = (bits >> i) & 1;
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
