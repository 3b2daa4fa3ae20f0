// The cloud pages' rules without a window: the cloud kind and sub-types the
// login reply's capability word names, the four-channel rule of the larger
// storage record, the upgrade exchange's requests and what each of its
// answers asks for, and the e-mail test's request.
#pragma once

#include "CloudEmailRecord.h"
#include "CloudStorageRecord.h"
#include "EmailRecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class CloudRules
{
public:
    static constexpr int StorageSize = CloudStorageRecord::Size;     // the storage record of every other cloud kind
    static constexpr int StorageExSize = CloudStorageExRecord::Size; // the storage record of cloud kind 3
    static constexpr int EmailSize = CloudEmailRecord::Size;
    static constexpr int EmailExSize = CloudEmailRecord::ExSize;
    static constexpr int ExtendedKind = 3;

    static constexpr quint16 ActivateType = 321;
    static constexpr quint16 UpgradeType = 337;
    static constexpr quint16 EmailTestType = 301;
    static constexpr int UpgradeSize = 32;
    static constexpr int EmailTestSize = EmailTestRecord::Size;
    // The text fields of the records and of the test hold 35 bytes and a NUL.
    static constexpr int TextField = 36;

    // The built-in mail service of one edition: its port and host.
    static constexpr quint16 BuiltInPort = 2525;
    static QString builtInHost();

    static int cloudType(quint32 capability) { return int((capability >> 17) & 0xF); }
    static int subTypeNibble(quint32 capability) { return int((capability >> 24) & 0xF); }

    // The sub-type list of cloud kind 3: its entries' texts and values.
    struct SubType
    {
        int text;
        int value;
    };
    static QVector<SubType> subTypes(int nibble);

    // Cloud kind 3 keeps at most four of channels 1 to 32 with the first
    // option, unless the recorder is of a hybrid kind.
    static bool tooManyChannels(quint32 firstWord, int option, int hybrid);

    // The upgrade request of a stage (1 asks, 2 goes ahead).
    static QByteArray upgradeRequest(int stage);
    // What an upgrade answer asks for: the second request, a toast (its
    // text), or nothing.
    struct UpgradeStep
    {
        bool askSecond = false;
        int toast = 0;
    };
    static UpgradeStep upgradeStep(int stage, quint32 status);

    // The e-mail test's request; texts cut to 35 bytes on a character
    // boundary.
    static QByteArray emailTestRequest(int encryption, quint16 port, const QString& server, const QString& sender,
                                       const QString& receiver, const QString& password);
};
