/*
 * Holds the calculations behind the IP channel list, working on plain values and record bytes
 * without widgets or a connection. Most functions only return a result, but quickAddChannel also
 * marks the row it takes and setText overwrites a field in the caller's record. Addresses are
 * compared in the form normalised gives, so different spellings of one address meet.
 * recordFromFound joins the address and text functions into a new record, whose channel word the
 * caller still has to set.
 */
#include "IpcRules.h"

#include <FieldBytes.h>
#include <ParamRecords.h>
#include <TypedInput.h>

#include <QRegularExpression>

namespace IpcRules {

// Channel 5 gives 0x20 and channel 40 gives 0xFFFF0028. The channel must not be negative, as it
// serves as a shift count.
quint32 channelWord(int channel)
{
    return channel < 32 ? 1u << channel : 0xFFFF0000u + quint32(channel);
}

int channelOfWord(quint32 word)
{
    // The numbered form is tested first, since its high bits would otherwise be read as channel
    // bits. A word with a single bit cannot match: channel 31 is 0x80000000.
    if ((word & 0xFFFF0000u) == 0xFFFF0000u)
        return int(word & 0xFFFFu);
    for (int n = 0; n < 32; ++n)
        if (word & (1u << n))
            return n;
    return 0;
}

int entryOffset(int hybridNibble, int analog)
{
    return hybridNibble != 0 ? analog : 0;
}

bool poeLocked(int poeChannels, int row, const QVector<QByteArray>& list)
{
    // The test for an empty list guards front(); with no records no row is locked.
    return poeChannels > 0 && row < poeChannels && !list.isEmpty()
           && RecordBytes::u8(list.front(), IpcChannelRecord::PoeUnlock) == 0;
}

bool addRefused(int deviceClass, int total, int configured, int enabledAnalog)
{
    // With 16 channels and 4 enabled analog ones, 8 configured rows are refused (12 <= 12) and 7
    // are not (12 <= 11 fails).
    return deviceClass == 6 && total - enabledAnalog <= configured + enabledAnalog;
}

bool addWriteRefused(int deviceClass, int total, int configured, int analog)
{
    // Can refuse what addRefused let through. With 16 channels, 8 configured and 3 of 4 analog
    // channels enabled, addRefused compares 13 <= 11 and passes, while here 12 <= 12 refuses.
    return deviceClass == 6 && total - analog <= configured + analog;
}

bool quickAddRefused(int total, int enabledAnalog, int taken)
{
    // Unlike the two rules above, equality passes and the device class plays no part: with 16
    // channels and 4 analog, 8 taken is accepted and 9 refused.
    return total - enabledAnalog < taken + enabledAnalog;
}

int quickAddChannel(bool poeUnlock, bool fixedFlag, int fixedChannel, int poeChannels, int analog,
                    QVector<bool>& configured)
{
    int first = 0;
    if (!poeUnlock && poeChannels != 0) {
        if (fixedFlag)
            return fixedChannel;
        first = poeChannels;
    }
    // The search skips the PoE rows while they are locked. With 8 PoE channels, 4 analog ones and
    // row 8 taken, row 9 is marked and channel 13 returned.
    for (int k = first; k < configured.size(); ++k) {
        if (!configured[k]) {
            configured[k] = true;
            return analog + k;
        }
    }
    return -1;
}

bool isIpv4(const QString& text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("(0*([0-9]{1,2}|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}0*([0-9]{1,2}|1[0-9]{2}|2[0-4][0-9]|25[0-5])")));
    return pattern.match(text).hasMatch();
}

QString normalised(const QString& text)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    if (text.isEmpty() || groups.size() > 4)
        return QString();
    int values[4] = {0, 0, 0, 0};
    for (int g = 0; g < groups.size(); ++g) {
        int v = 0;
        for (QChar c : groups[g]) {
            // isDigit also accepts digits of other scripts; the second test keeps them out of the
            // subtraction of '0' below.
            if (!c.isDigit() || c.unicode() > '9')
                return QString();
            v = v * 10 + (c.unicode() - '0');
            // Checked after each digit, so a long run of digits is rejected before v can overflow.
            if (v > 255)
                return QString();
        }
        values[g] = v;
    }
    return QString::asprintf("%d.%d.%d.%d", values[0], values[1], values[2], values[3]);
}

int addressTakenBy(const QString& typed, const QVector<QByteArray>& list, int ownEntry)
{
    const QString mine = normalised(typed);
    if (mine.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        // A free channel's record may still hold the camera it had.
        if (i == ownEntry || RecordBytes::u8(list[i], IpcChannelRecord::InUse) == 0)
            continue;
        // An unreadable stored address normalises to an empty string, which cannot equal mine
        // because that is not empty here.
        if (normalised(text(list[i], IpcChannelRecord::Address)) == mine)
            return i;
    }
    return -1;
}

std::optional<quint32> netmaskOf(const QString& text)
{
    const std::optional<std::array<quint8, 4>> octets = TypedInput::addressOctets(text);
    if (!octets)
        return std::nullopt;
    quint32 mask = 0;
    for (int k = 0; k < 4; ++k)
        mask |= quint32((*octets)[size_t(k)]) << (8 * k);
    return mask;
}

QString netmaskText(quint32 netmask)
{
    return paddedAddress(netmask);
}

QString paddedAddress(quint32 a)
{
    // The lowest byte is printed first: 0x0A01A8C0 gives 192.168.001.010.
    return QString::asprintf("%03u.%03u.%03u.%03u", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF, (a >> 24) & 0xFF);
}

QString text(const QByteArray& record, const RecordField& field)
{
    if (field.offset < 0 || field.offset >= record.size())
        return QString();
    // mid() stops at the end of the record, so a field that reaches past it yields the bytes there
    // are.
    const QByteArray bytes = record.mid(field.offset, field.width);
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

void setText(QByteArray& record, const RecordField& field, const QString& value)
{
    const int offset = field.offset;
    const int width = field.width;
    // A record too short for the whole field is left unchanged.
    if (offset < 0 || offset + width > record.size() || width <= 0)
        return;
    QByteArray bytes = value.toUtf8();
    if (bytes.size() > width - 1) {
        // The cut is moved back while the first dropped byte is a UTF-8 continuation byte. In a
        // field of 36, 34 ASCII bytes followed by a three-byte character are cut at 35, then at
        // 34, so the character goes as a whole.
        int cut = width - 1;
        // Back to the start of the character the cut would split.
        while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    // Writes the full width, so no remains of a longer earlier text are left behind the new one.
    for (int i = 0; i < width; ++i)
        record[offset + i] = i < bytes.size() ? bytes[i] : '\0';
}

QString columnProtocolName(int id, const Texts& texts)
{
    switch (id) {
    case 0: return texts(191);
    case 1: return QStringLiteral("Private2");
    case 2: return texts(1825);
    case 3: return texts(1826);
    case 4: return texts(195);
    case 5: return texts(1827);
    case 6: return texts(1828);
    case 7: return texts(1829);
    case 8: return QStringLiteral("ZHUOWEI");
    case 9: return texts(1832);
    case 10: return QStringLiteral("Fsan");
    default: return texts(196);
    }
}

QVector<ProtocolItem> protocolItems(quint32 mask, bool custom, const QStringList& customNames, const Texts& texts)
{
    // Ids 0 to 9 have names of their own here: id 1 is text 1824, while columnProtocolName calls
    // it Private2.
    static const int table[] = {191, 1824, 1825, 1826, 195, 1827, 1828, 1829, 9, 10};
    QVector<ProtocolItem> items;
    for (int i = 0; i < 32; ++i) {
        if (!(mask & (1u << i)))
            continue;
        items.append({i < 10 ? texts(table[i]) : columnProtocolName(i, texts), i});
    }
    if (custom)
        for (int k = 0; k < customNames.size(); ++k)
            items.append({customNames[k], 32 + k});
    return items;
}

QByteArray recordFromFound(const QByteArray& found, const QString& user, const QString& password)
{
    namespace C = IpcChannelRecord;
    QByteArray r = ParamRecords::emptyRecord(C::Size);
    QByteArray camera = found;
    const QString address = normalised(paddedAddress(RecordBytes::u32(found, FoundCameraRecord::Address)));
    setText(r, C::Address, address);
    for (const FoundCameraRecord::Handed& h : FoundCameraRecord::HandedOver)
        FieldBytes(&r, h.channel, int(r.size())).setBytes(FieldBytes(&camera, h.found, int(camera.size())).bytes());
    // Written after the handed-over fields, so the typed user and password stand whatever was
    // copied before.
    setText(r, C::User, user);
    setText(r, C::Password, password);
    RecordBytes::write(r, C::InUse, 1);
    return r;
}

} // namespace IpcRules
