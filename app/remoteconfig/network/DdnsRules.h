// The DDNS page's rules without a window: the providers the device's two
// support masks offer, their names and host suffixes, which work with a
// device ID instead of a host name, the test's request, and the answer of
// the ID request.
#pragma once

#include "DdnsRecord.h"

#include <RemoteTestRole.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class DdnsRules
{
public:
    static constexpr int RecordSize = DdnsRecord::Size;
    static constexpr int TestSize = DdnsTestRecord::Size;
    static constexpr int ProviderCount = 45;
    // The provider whose Save writes the shown ID into the record's ID field.
    static constexpr int IdProvider = 18;

    // Ids 0-30 by bit id of mask 1, then ids 32-44 by bit id - 32 of mask 2,
    // in id order; no bit offers id 31.
    static QVector<int> offered(quint32 mask1, quint32 mask2);
    // The list's text of a provider.
    static QString name(int id);
    // The host suffix shown beside the host name ("" for none); provider 7
    // has one only on devices of variant 2 or 3.
    static QString suffix(int id, int variant);
    static bool hasSuffix(int id);
    // The suffix of the editions with a DDNS service of their own, shown
    // from the start (pekro, Tivok, Qelu, ZUQ: the last of them set wins);
    // "" for the others.
    static QString editionSuffix(bool pekro, bool tivok, bool qelu, bool zuq);
    // The entries the list holds before the device said which providers it
    // offers; they stand for no provider.
    static QStringList placeholders();
    static constexpr int PlaceholderCount = 23;
    // Providers that work with the device's ID.
    static bool idMode(int id) { return id == 18 || id == 23 || id == 44; }

    // The device-ID and registration rows: the ID shows on the shared
    // editions in Simplified Chinese (language 2) when the device has one;
    // IDs beginning "CHA" also show whether the device is registered.
    struct DeviceIdRows
    {
        bool id = false;
        bool registration = false;
        int registrationText = 0; // 1785 registered, 1786 not
    };
    static constexpr unsigned SimplifiedChinese = 2;
    static DeviceIdRows deviceIdRows(bool sharedEdition, unsigned language, const QString& deviceId,
                                     int registrationState);

    // The 124-byte test request; the host and its suffix are cut to the
    // field's 35 bytes on a character boundary.
    static QByteArray testRequest(int provider, const QString& hostWithSuffix, const QString& user,
                                  const QString& password, int userLogin, bool enabled);

    // The ID request's answer: the ID within its 36 bytes, the status at
    // byte 36 (failure, -1, when the answer is too short to hold it).
    static void readIdAnswer(const QByteArray& data, RemoteTestAnswer& answer);
};
