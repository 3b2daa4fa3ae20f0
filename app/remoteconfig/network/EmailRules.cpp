/*
 * Decides without a window whether a device keeps e-mail schedules, whether a mail test may go
 * out, and which bytes it sends. The functions share no state and work from their arguments alone.
 * testRequest checks no field for being empty, so testRefusal has to be asked first.
 */
#include "EmailRules.h"

#include <ParamRecords.h>

// An example domain: the edition's own service host is set by its
// distributor, never a real one here.
const char* const EmailRules::BuiltInHost = "smtp.mail.example.net";

EmailRules::Schedule EmailRules::schedule(quint32 capability, quint32 lowWord, quint32 deviceCode, int deviceClass,
                                          const Editions& editions)
{
    Schedule s;
    // With bit 7 set, bit 8 is the final answer: 0x180 gives a schedule and 0x80 gives none, even
    // for a device code in the list below.
    if (capability & 0x80) {
        s.supported = capability & 0x100;
    } else if (editions.tavol || editions.jorvek || editions.shared) {
        const quint32 code = deviceCode & 0xFFFF;
        s.supported = (lowWord == 0x60300 && code == 0x0000) || (lowWord == 0x80200 && code == 0x0001)
                      || (lowWord == 0x70500 && code == 0x0000) || lowWord == 0x90100 || code == 0x0002
                      || code == 0x0003 || code == 0x0005;
    }
    s.button = s.supported && deviceClass != 4;
    return s;
}

int EmailRules::testRefusal(int enableIndex, const QString& port, const QString& server, const QString& sender)
{
    // The first empty field decides: with all three empty the answer is 23, or 25 for the built-in
    // service.
    if (enableIndex != BuiltInService) {
        if (port.isEmpty())
            return 23;
        if (server.isEmpty())
            return 24;
    }
    return sender.isEmpty() ? 25 : 0;
}

QByteArray EmailRules::testRequest(const Test& t)
{
    QByteArray r(TestSize, '\0');
    using namespace EmailTestRecord;
    RecordBytes::write(r, Encryption, quint32(t.encryption));
    RecordBytes::write(r, Port, t.port);
    RecordBytes::writeText(r, Server, t.server);
    RecordBytes::writeText(r, Sender, t.sender);
    RecordBytes::writeText(r, Receiver, t.receiver);
    RecordBytes::writeText(r, Password, t.password);
    RecordBytes::writeText(r, User, t.user);
    return r;
}
