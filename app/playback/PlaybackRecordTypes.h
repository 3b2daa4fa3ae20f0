// The record types the remote playback page offers to search for, by
// edition: the choice's items in order (a text and the record type the query
// asks for, -1 all types) and the item chosen at start. Pure, so a table
// tests it without a page.
#pragma once

#include <QList>
#include <QString>

namespace PlaybackRecordTypes
{
// The edition flags the choice depends on.
struct Edition
{
    bool brelvane = false;
    bool qeluOrShared = false;
    bool jorvek = false;
    bool tosVark = false;
    // Brelvane, Mudrek and Foskel start at the fifth item.
    bool startsAtFifth = false;
};

struct Item
{
    QString text;
    int type = -1;
};

QList<Item> items(const Edition& edition);
// The index of the item chosen at start; past the end of a short list
// (nothing is chosen then), as the editions always had it.
int initialIndex(const Edition& edition);
} // namespace PlaybackRecordTypes
