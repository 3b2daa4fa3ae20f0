/*
 * Holds the DDNS page's decisions as functions without state, so a result depends on the arguments
 * alone. The page uses them while showing a record, to fill the list and choose suffix and rows,
 * and around a request, to build the test's bytes and read the ID answer.
 */
#include "DdnsRules.h"

#include "NetTestRole.h"

#include <ParamRecords.h>

// Bit 31 of the first mask is skipped: mask1 0x80000010 with mask2 0x1000 gives 4 and 44, the
// latter from bit 12 plus 32.
QVector<int> DdnsRules::offered(quint32 mask1, quint32 mask2)
{
    QVector<int> ids;
    for (int id = 0; id <= 30; ++id)
        if (mask1 & (1u << id))
            ids.append(id);
    for (int id = 32; id < ProviderCount; ++id)
        if (mask2 & (1u << (id - 32)))
            ids.append(id);
    return ids;
}

QString DdnsRules::name(int id)
{
    switch (id) {
    case 4: return QStringLiteral("DYNDNS");
    case 12: return QStringLiteral("NO-IP");
    case 14: return QStringLiteral("CHANGEIP");
    case 15: return QStringLiteral("DNSEXIT");
    default: return QStringLiteral("DDNS %1").arg(id);
    }
}

bool DdnsRules::hasSuffix(int id)
{
    return id == 7 || id == 8 || id == 17 || id == 21 || id == 22;
}

QString DdnsRules::suffix(int id, int variant)
{
    // Provider 17 gives .ddns17.example.net; provider 7 with variant 1 gives an empty text
    // although hasSuffix is true for it.
    if (!hasSuffix(id) || (id == 7 && variant != 2 && variant != 3))
        return QString();
    return QStringLiteral(".ddns%1.example.net").arg(id);
}

QString DdnsRules::editionSuffix(bool pekro, bool tivok, bool qelu, bool zuq)
{
    QString s;
    if (pekro)
        s = QStringLiteral(".pekro-ddns.example.net");
    if (tivok)
        s = QStringLiteral(".tivok-ddns.example.net");
    if (qelu)
        s = QStringLiteral(".qelu-ddns.example.net");
    if (zuq)
        s = QStringLiteral(".zuq-ddns.example.net");
    return s;
}

QStringList DdnsRules::placeholders()
{
    QStringList keys;
    // The entries run from DDNS-A to DDNS-W.
    for (int i = 0; i < PlaceholderCount; ++i)
        keys << QStringLiteral("DDNS-%1").arg(QChar(QLatin1Char(char('A' + i))));
    return keys;
}

DdnsRules::DeviceIdRows DdnsRules::deviceIdRows(bool sharedEdition, unsigned language, const QString& deviceId,
                                                int registrationState)
{
    DeviceIdRows rows;
    if (!sharedEdition || language != SimplifiedChinese || deviceId.isEmpty())
        return rows;
    rows.id = true;
    if (deviceId.startsWith(QLatin1String("CHA"))) {
        rows.registration = true;
        rows.registrationText = registrationState != 0 ? 1785 : 1786;
    }
    return rows;
}

QByteArray DdnsRules::testRequest(int provider, const QString& hostWithSuffix, const QString& user,
                                  const QString& password, int userLogin, bool enabled)
{
    // Starting from zeros keeps the bytes that no field covers, such as 112 to 123, at zero.
    QByteArray r(TestSize, '\0');
    using namespace DdnsTestRecord;
    RecordBytes::write(r, Provider, quint32(provider));
    RecordBytes::writeText(r, Host, hostWithSuffix);
    RecordBytes::writeText(r, User, user);
    RecordBytes::writeText(r, Password, password);
    RecordBytes::write(r, Login, quint32(userLogin));
    RecordBytes::write(r, Enable, enabled ? 1 : 0);
    return r;
}

void DdnsRules::readIdAnswer(const QByteArray& data, RemoteTestAnswer& answer)
{
    using namespace DdnsIdAnswer;
    // A status of 0xFFFFFFFF also becomes -1 and drops the ID, just as a short answer does; with
    // other codes the ID text is kept.
    answer.code = data.size() >= Status.end() ? int(RecordBytes::u32(data, Status)) : -1;
    answer.text = answer.code == -1 ? QString() : NetTestRole::textAt(data, Id.offset, Id.width);
}
