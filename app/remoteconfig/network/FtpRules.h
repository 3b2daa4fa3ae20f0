// The FTP page's rules without a window: when its test may go out, the
// test's request, and the camera's flag byte.
#pragma once

#include "FtpRecord.h"

#include <QByteArray>
#include <QString>

class FtpRules
{
public:
    static constexpr int RecordSize = FtpRecord::Size;
    static constexpr int ItemSize = FtpItemRecord::Size;
    static constexpr int TestSize = FtpTestRecord::Size;
    // The request's text fields hold 35 bytes and a NUL.
    static constexpr int TestTextBytes = 35;

    // Why a test does not go out: nothing to test with, or credentials the
    // request cannot carry whole (testing cut ones would test others than
    // those saved).
    enum Refusal { Accepted, EmptyField, TooLong };
    // The field refused, in the order they are checked: `field`.
    enum Field { Server, User, Password };
    static Refusal testRefusal(const QString& server, const QString& user, const QString& password,
                               Field* field = nullptr);

    // The 128-byte test request: server, port, user and password.
    static QByteArray testRequest(const QString& server, quint32 port, const QString& user, const QString& password);

    // The camera's flag byte with bit 1 set from the flag box; the device's
    // other bits stay as it sent them.
    static quint8 flagByte(quint8 read, bool flag) { return quint8((read & ~0x02) | (flag ? 0x02 : 0)); }
};
