// The rows of a log search, or of a backup file, top row first. A search may
// return a million rows, and filling a million rows of seven texts each costs
// more (in fresh memory, first touched) than SQLite takes to find them; so a
// row is a small fixed record here, and the texts rows share (the names of a
// user and a place, the display text of a kind of event) are kept once.
#pragma once

#include "TQLogRow.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <initializer_list>

class TQLogRows
{
public:
    // The display texts of a row.
    enum Text : quint8 { HappenTime, Content, UserName, GroupName, GroupDeviceName, GroupChannelName, Comment };

    // The user and place a row refers to, with their names.
    struct Place
    {
        qint64 userID = TQLogNoId;
        qint64 groupID = TQLogNoId;
        qint64 groupDeviceID = TQLogNoId;
        qint64 groupChannelID = TQLogNoId;
        QString userName;
        QString groupName;
        QString groupDeviceName;
        QString groupChannelName;
    };

    TQLogRows();
    TQLogRows(std::initializer_list<TQLogRow> rows);

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // A text of a row (0 to size() - 1).
    QString text(qsizetype row, Text which) const;
    // The whole row as a value.
    TQLogRow at(qsizetype row) const;

    void append(const TQLogRow& row);
    // The rows of another list after these (the next page of a search).
    void append(const TQLogRows& rows);
    void reserve(qsizetype rows) { m_rows.reserve(rows); }
    void clear();

    // Building a search's rows: a place and a text are added once and named
    // by the number returned, which the rows then carry. Text 0 is the empty
    // text.
    quint32 addPlace(Place place);
    quint32 addText(QString text);
    void appendRow(QByteArrayView happenTime, quint32 place, quint8 logType, quint32 contentCode, quint32 content,
                   quint32 comment);

private:
    // HappenTime is stored in the row when it has the usual 19 characters
    // of ASCII; any other text (a backup file may hold one) goes among the
    // texts, the row's first byte then 0 and the next four its number.
    static constexpr qsizetype kTimeBytes = 19;
    struct Row
    {
        char time[kTimeBytes];
        quint8 logType;
        quint32 contentCode;
        quint32 place;
        quint32 content;
        quint32 comment;
    };

    QList<Row> m_rows;
    QList<Place> m_places;
    QList<QString> m_texts;
};
Q_DECLARE_TYPEINFO(TQLogRows::Place, Q_RELOCATABLE_TYPE);
