/*
 * Turns capability bits, channel masks and answer codes into plain decisions for the cloud pages,
 * and fills fixed-size request buffers, holding no state between calls.
 */
#include "CloudRules.h"

#include <ParamRecords.h>

#include <QCoreApplication>

QString CloudRules::builtInHost()
{
    return QCoreApplication::translate("CloudEmailPage", "smtp.mail.example.net");
}

QVector<CloudRules::SubType> CloudRules::subTypes(int nibble)
{
    switch (nibble) {
    case 0: return {{32, 0}, {33, 1}};
    case 1: return {{32, 0}};
    case 2: return {{33, 1}};
    default: return {};
    }
}

bool CloudRules::tooManyChannels(quint32 firstWord, int option, int hybrid)
{
    int selected = 0;
    // Clearing the lowest set bit on each pass makes the loop run once per selected channel:
    // 0b10110 takes three passes.
    for (quint32 w = firstWord; w; w &= w - 1)
        ++selected;
    return option == 0 && selected > 4 && hybrid == 0;
}

QByteArray CloudRules::upgradeRequest(int stage)
{
    QByteArray r(UpgradeSize, '\0');
    r[0] = 1;
    r[1] = char(stage);
    return r;
}

// A status counts only together with its stage: 2 at stage 1 asks for the second request, while 2
// at stage 2 matches no branch. Unmatched pairs, including the 0 and 0 of an answer too short to
// read, return the defaults: no request and no toast.
CloudRules::UpgradeStep CloudRules::upgradeStep(int stage, quint32 status)
{
    UpgradeStep s;
    if (stage == 1 && status == 2)
        s.askSecond = true;
    else if (stage == 1 && status == 3)
        s.toast = 2137;
    else if ((stage == 1 || stage == 2) && status == 4)
        s.toast = 2138;
    else if (stage == 2 && status == 6)
        s.toast = 2139;
    else if (stage == 2 && status == 7)
        s.toast = 2140;
    return s;
}

QByteArray CloudRules::emailTestRequest(int encryption, quint16 port, const QString& server, const QString& sender,
                                        const QString& receiver, const QString& password)
{
    QByteArray r(EmailTestSize, '\0');
    using namespace EmailTestRecord;
    RecordBytes::write(r, Encryption, quint32(encryption));
    RecordBytes::write(r, Port, port);
    RecordBytes::writeText(r, Server, server);
    RecordBytes::writeText(r, Sender, sender);
    RecordBytes::writeText(r, Receiver, receiver);
    RecordBytes::writeText(r, Password, password);
    return r;
}
