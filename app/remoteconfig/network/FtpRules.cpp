/*
 * Decides whether typed FTP credentials can be tested and packs them into the request.
 */
#include "FtpRules.h"

#include <ParamRecords.h>

// Empty fields are looked for before long ones, so an empty password is reported ahead of a user
// name that is too long. On Accepted, field is left untouched.
FtpRules::Refusal FtpRules::testRefusal(const QString& server, const QString& user, const QString& password,
                                        Field* field)
{
    const auto refuse = [field](Refusal r, Field f) {
        if (field)
            *field = f;
        return r;
    };
    if (server.isEmpty())
        return refuse(EmptyField, Server);
    if (user.isEmpty())
        return refuse(EmptyField, User);
    if (password.isEmpty())
        return refuse(EmptyField, Password);
    // The limit counts UTF-8 bytes, not characters: 18 letters of two bytes each make 36 and are
    // refused.
    if (user.toUtf8().size() > TestTextBytes)
        return refuse(TooLong, User);
    if (password.toUtf8().size() > TestTextBytes)
        return refuse(TooLong, Password);
    return Accepted;
}

QByteArray FtpRules::testRequest(const QString& server, quint32 port, const QString& user, const QString& password)
{
    // Starting from zeros leaves the bytes from 112 to 127, which no field covers, at 0.
    QByteArray r(TestSize, '\0');
    RecordBytes::writeText(r, FtpTestRecord::Server, server);
    RecordBytes::write(r, FtpTestRecord::Port, port);
    RecordBytes::writeText(r, FtpTestRecord::User, user);
    RecordBytes::writeText(r, FtpTestRecord::Password, password);
    return r;
}
