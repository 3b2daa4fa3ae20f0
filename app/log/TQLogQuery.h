// A statement of a log table and the values bound to its placeholders, in
// order. Filter values and row contents are always bound, never pasted into
// the text.
#pragma once

#include <QString>
#include <QVariantList>

struct TQLogQuery
{
    QString sql;
    QVariantList values;

    // An empty statement selects nothing (a filter that cannot match).
    bool isEmpty() const { return sql.isEmpty(); }
};

// Where a search read page by page stands. Pages follow the result's order
// (HappenTime, then ID, both descending); each page is a statement of its own
// that continues after the last row read, so no read stays open between pages
// (an open read would hold off the log writer's commits), and rows written
// meanwhile neither repeat a row nor skip one.
struct TQLogCursor
{
    int limit = 0; // rows per page; 0 reads all the rest
    QString lastTime;
    qint64 lastId = -1; // below 0 until a row has been read
    bool atEnd = false;
};
