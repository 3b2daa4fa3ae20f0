// The e-mail page's rules without a window: which generation of e-mail
// settings a device has, whether it offers a schedule (and its button), why
// a test does not go out, and the test's request.
#pragma once

#include "Editions.h"
#include "EmailRecord.h"

#include <QByteArray>
#include <QString>

class EmailRules
{
public:
    static constexpr int RecordSize = EmailRecord::Size;
    static constexpr int TestSize = EmailTestRecord::Size;
    // Typed text stops at 32 bytes; a text read from the device (up to 35)
    // goes back whole.
    static constexpr int TypedBytes = 32;
    static constexpr int TextField = 36;
    // The test types of the two generations.
    static constexpr quint16 NewTestType = 413;
    static constexpr quint16 OldTestType = 301;
    static constexpr quint32 TestTimeoutMs = 60000;
    // The enable list's built-in mail service (one edition's) and what it
    // fills in.
    static constexpr int BuiltInService = 2;
    static constexpr quint32 BuiltInPort = 2525;
    static constexpr int BuiltInInterval = 1;
    static const char* const BuiltInHost;

    // Bit 4 of login-reply byte 287: three receivers, a login user, four
    // encryption choices and test 413.
    static bool newSettings(quint8 byte287) { return byte287 & 0x10; }
    static quint16 testType(bool newSettings) { return newSettings ? NewTestType : OldTestType; }

    struct Schedule
    {
        bool button = false;    // the schedule button shows
        bool supported = false; // the device keeps e-mail schedules
    };
    // Capability bit 7 says that bit 8 tells; without bit 7 a few device
    // codes of a few editions have them. Cameras never show the button,
    // whatever the device says.
    static Schedule schedule(quint32 capability, quint32 lowWord, quint32 deviceCode, int deviceClass,
                             const Editions& editions);
    // The week board in e-mail mode on the newer families (variant 2 or 3,
    // class 3); the older schedule page elsewhere.
    static bool weekBoard(int variant, int deviceClass) { return variant == 2 || variant == 3 || deviceClass == 3; }

    // 0 the test may go out; else the text that says which field is empty
    // (23 port, 24 server, 25 sender). The built-in service needs only the
    // sender.
    static int testRefusal(int enableIndex, const QString& port, const QString& server, const QString& sender);

    struct Test
    {
        int encryption = 0;
        quint32 port = 0;
        QString server;
        QString sender;
        QString receiver;
        QString password;
        QString user;
    };
    // The 308-byte request: texts of at most 35 bytes cut on a character
    // boundary.
    static QByteArray testRequest(const Test& test);
};
