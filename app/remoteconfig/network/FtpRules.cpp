#include "FtpRules.h"

#include <ParamRecords.h>

FtpRules::Refusal FtpRules::testRefusal(const QString& server, const QString& user, const QString& password)
{
    if (server.isEmpty() || user.isEmpty() || password.isEmpty())
        return EmptyField;
    if (user.toUtf8().size() > TestTextBytes || password.toUtf8().size() > TestTextBytes)
        return TooLong;
    return Accepted;
}

QByteArray FtpRules::testRequest(const QString& server, quint32 port, const QString& user, const QString& password)
{
    QByteArray r(TestSize, '\0');
    RecordBytes::writeText(r, FtpTestRecord::Server, server);
    RecordBytes::write(r, FtpTestRecord::Port, port);
    RecordBytes::writeText(r, FtpTestRecord::User, user);
    RecordBytes::writeText(r, FtpTestRecord::Password, password);
    return r;
}
