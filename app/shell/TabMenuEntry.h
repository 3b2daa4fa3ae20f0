// The data of an overflow-menu entry: the page it brings back and the width
// its tab had (or would have), which decides when it fits again.
#pragma once

#include <QMetaType>
#include <QPointer>
#include <QWidget>

struct TabMenuEntry
{
    int width = 0;
    QPointer<QWidget> page;
};
Q_DECLARE_METATYPE(TabMenuEntry)
