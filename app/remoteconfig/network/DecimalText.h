// Numbers the network pages show as decimal text in a line edit: a port, an
// ID, a platform number. A text that is no number saves 0; a negative one
// saves its 32-bit two's complement ("-1" is 4294967295); a value from
// 2147483648 to 4294967295 saves as itself, so that an unedited number
// read from the device goes back as read.
#pragma once

#include <RecordBinder.h>

#include <QString>

class QLineEdit;

class DecimalText
{
public:
    // The u32 a text stores; 0 when it is not a number or lies outside
    // -2147483648 .. 4294967295.
    static quint32 value(const QString& text);

    // Binds a line edit to width bytes (1, 2 or 4): shown unsigned; a
    // changed field stores value() cut to the width.
    static RecordBinder::Binding& bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes);
};
