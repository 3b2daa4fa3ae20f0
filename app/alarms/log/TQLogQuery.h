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
