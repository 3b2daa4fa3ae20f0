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
    RecordBytes::writeText(r, 0, TestTextBytes + 1, server);
    RecordBytes::write(r, 36, 4, port);
    RecordBytes::writeText(r, 40, TestTextBytes + 1, user);
    RecordBytes::writeText(r, 76, TestTextBytes + 1, password);
    return r;
}
