// IPv4 addresses as the network pages show and take them: four octets of a
// record, first octet first (10.1.2.3 is stored as 0A 01 02 03). Texts are
// read base 10 whatever their leading zeros ("010.001.002.003", as the padded
// form shows it, is 10.1.2.3, never octal), and only four dotted numbers of 0
// to 255 make an address: an incomplete text is refused, never filled in.
#pragma once

#include <RecordBinder.h>

#include <QByteArray>
#include <QString>

#include <array>

class QLineEdit;

class AddressText
{
public:
    using Octets = std::array<quint8, 4>;
    enum class Form {
        Plain,  // 10.1.2.3
        Padded, // 010.001.002.003
    };

    static QString show(const Octets& octets, Form form);
    static QString show(const QByteArray& record, int offset, Form form);
    // The four octets of text; false for anything but four dotted decimal
    // numbers 0 to 255 (blanks around a part are allowed).
    static bool parse(const QString& text, Octets* octets);
    static bool isZero(const Octets& o) { return o == Octets{0, 0, 0, 0}; }
    static bool isBroadcast(const Octets& o) { return o == Octets{255, 255, 255, 255}; }

    // Binds an address field to four bytes of a record: shown in form; a
    // changed field stores its four octets. The page refuses any other text
    // before a Save (TypedInput::address), so store never guesses.
    static RecordBinder::Binding& bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes, Form form);
};
