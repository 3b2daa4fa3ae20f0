/*
 * Stores rows as numbers into two side lists, places and texts, so appending fills those lists
 * first and reading follows the numbers back. The lists only grow until clear() empties them
 * together with the rows, which keeps every number handed out valid. Joining two lists therefore
 * has to shift the numbers of the rows taken over.
 */
#include "TQLogRows.h"

#include <cstring>

namespace {

// A zero byte is refused because a leading 0 marks a time kept among the texts; bytes from 0x80
// up, because text() reads the field back as Latin-1, one character per byte.
bool fitsInRow(QByteArrayView time, qsizetype bytes)
{
    if (time.size() != bytes)
        return false;
    for (char c : time)
        if (c == 0 || static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

TQLogRows::TQLogRows()
{
    m_texts.append(QString());
}

TQLogRows::TQLogRows(std::initializer_list<TQLogRow> rows)
    : TQLogRows()
{
    for (const TQLogRow& r : rows)
        append(r);
}

void TQLogRows::clear()
{
    m_rows.clear();
    m_places.clear();
    // Keeps the empty text at 0, which rows without a content or comment refer to.
    m_texts.resize(1);
}

quint32 TQLogRows::addPlace(Place place)
{
    m_places.append(std::move(place));
    return quint32(m_places.size() - 1);
}

// Equal texts are not looked for: a caller that wants to share one reuses its number.
quint32 TQLogRows::addText(QString text)
{
    if (text.isEmpty())
        return 0;
    m_texts.append(std::move(text));
    return quint32(m_texts.size() - 1);
}

void TQLogRows::appendRow(QByteArrayView happenTime, quint32 place, quint8 logType, quint32 contentCode,
                          quint32 content, quint32 comment)
{
    // The reference stays valid below, since addText() grows only m_texts.
    Row& r = m_rows.emplace_back();
    if (fitsInRow(happenTime, kTimeBytes)) {
        std::memcpy(r.time, happenTime.data(), kTimeBytes);
    } else {
        const quint32 at = addText(QString::fromUtf8(happenTime));
        r.time[0] = 0;
        // Copied bytewise because the number starts at the row's second byte, which is not aligned
        // for a quint32.
        std::memcpy(r.time + 1, &at, sizeof at);
    }
    r.logType = logType;
    r.contentCode = contentCode;
    r.place = place;
    r.content = content;
    r.comment = comment;
}

void TQLogRows::append(const TQLogRow& row)
{
    // Rows of a backup file name no ids; consecutive rows of one place
    // share it.
    Place p{row.userID,   row.groupID,   row.groupDeviceID,   row.groupChannelID,
            row.userName, row.groupName, row.groupDeviceName, row.groupChannelName};
    // Compares with the last place only, so rows of places A, A, B, A store three places, A twice.
    const bool same = !m_places.isEmpty() && [&] {
        const Place& last = m_places.constLast();
        return last.userID == p.userID && last.groupID == p.groupID && last.groupDeviceID == p.groupDeviceID
            && last.groupChannelID == p.groupChannelID && last.userName == p.userName
            && last.groupName == p.groupName && last.groupDeviceName == p.groupDeviceName
            && last.groupChannelName == p.groupChannelName;
    }();
    const quint32 place = same ? quint32(m_places.size() - 1) : addPlace(std::move(p));
    const QByteArray time = row.happenTime.toUtf8();
    appendRow(time, place, row.logType, row.contentCode, addText(row.content), addText(row.comment));
}

void TQLogRows::append(const TQLogRows& other)
{
    const quint32 places = quint32(m_places.size());
    // The other list's empty text 0 stays 0; its others follow ours.
    const quint32 texts = quint32(m_texts.size()) - 1;
    // Both offsets are taken before the lists grow. With 4 texts here (0 to 3) the offset is 3, so
    // the other list's text 1 becomes 4, the first slot after ours.
    m_places.append(other.m_places);
    m_texts.append(other.m_texts.mid(1));
    const qsizetype first = m_rows.size();
    m_rows.append(other.m_rows);
    auto moved = [texts](quint32 text) { return text ? text + texts : 0; };
    for (qsizetype i = first; i < m_rows.size(); ++i) {
        Row& r = m_rows[i];
        r.place += places;
        r.content = moved(r.content);
        r.comment = moved(r.comment);
        // Such a row hides a text number in its time field, which must shift like the other two.
        if (r.time[0] == 0) {
            quint32 at;
            std::memcpy(&at, r.time + 1, sizeof at);
            at = moved(at);
            std::memcpy(r.time + 1, &at, sizeof at);
        }
    }
}

QString TQLogRows::text(qsizetype row, Text which) const
{
    const Row& r = m_rows.at(row);
    const Place& p = m_places.at(r.place);
    switch (which) {
    case HappenTime:
        if (r.time[0] == 0) {
            quint32 at;
            std::memcpy(&at, r.time + 1, sizeof at);
            return m_texts.at(at);
        }
        return QString::fromLatin1(r.time, kTimeBytes);
    case Content:
        return m_texts.at(r.content);
    case UserName:
        return p.userName;
    case GroupName:
        return p.groupName;
    case GroupDeviceName:
        return p.groupDeviceName;
    case GroupChannelName:
        return p.groupChannelName;
    case Comment:
        return m_texts.at(r.comment);
    }
    // Reached only by a value outside the enum.
    return QString();
}

TQLogRow TQLogRows::at(qsizetype row) const
{
    const Row& r = m_rows.at(row);
    const Place& p = m_places.at(r.place);
    TQLogRow out;
    out.userName = p.userName;
    out.groupName = p.groupName;
    out.groupDeviceName = p.groupDeviceName;
    out.groupChannelName = p.groupChannelName;
    out.happenTime = text(row, HappenTime);
    out.content = m_texts.at(r.content);
    out.comment = m_texts.at(r.comment);
    out.userID = p.userID;
    out.groupID = p.groupID;
    out.groupDeviceID = p.groupDeviceID;
    out.groupChannelID = p.groupChannelID;
    out.contentCode = r.contentCode;
    out.logType = r.logType;
    return out;
}
