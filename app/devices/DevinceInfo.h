// The details of one LAN search answer as the search page shows them and the
// network settings dialog edits them; also the network-settings request
// built from them.
#pragma once

#include <QByteArray>
#include <QString>

struct DevinceInfo
{
    // Bytes of a search answer; a shorter one is not an answer.
    static constexpr int AnswerSize = 448;
    // Bytes of the network-settings request (message 12).
    static constexpr int RequestSize = 116;
    static constexpr int UserBytes = 10;
    static constexpr int PasswordBytes = 14;

    QString mac;
    QString version;
    QString address;
    quint16 mediaPort = 0;
    quint32 channelCount = 0;
    QString deviceType;
    QString description; // the name edition Qelu shows
    QString netmask;
    QString webPort;     // decimal text
    QString gateway;
    QString user;
    QString password;
    QString addressA;
    QString addressB;
    quint32 mode = 0;    // 2: the address may be changed
    quint64 extra = 0;   // sent back unchanged
    QString p2pId;

    // The entry of an answer of at least AnswerSize bytes; texts end at
    // their first zero byte and never run past their field.
    static DevinceInfo fromAnswer(const QByteArray& answer);

    // The request that sets this entry's settings on the device now at
    // oldAddress.
    QByteArray request(const QString& oldAddress) const;

    // The four numbers of a dotted address as bytes in text order: each
    // part's value modulo 256, 0 for a part that is no number or missing.
    static void addressBytes(const QString& text, char* out);
    // text cut to at most max bytes of UTF-8, never inside a character.
    static QByteArray utf8Prefix(const QString& text, int max);
};
