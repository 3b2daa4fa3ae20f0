// IPv4 addresses as the network pages show and take them: four octets of a
// record, first octet first (10.1.2.3 is stored as 0A 01 02 03). Texts are
// read base 10 whatever their leading zeros ("010.001.002.003", as the padded
// form shows it, is 10.1.2.3, never octal), and only four dotted numbers of 0
// to 255 make an address: an incomplete text is refused, never filled in.
// As a codec it shows such a field in a line edit: four bytes of octets
// (four fields of a byte each, so a function codec over them), or a text
// field that holds the address as text.
#pragma once

#include <FunctionCodec.h>
#include <RecordBinder.h>

#include <QByteArray>
#include <QString>

#include <array>

class QLineEdit;

class AddressText : public FunctionCodec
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
    // A text field that holds an address as text: shown in form when it is
    // one, else as it is; stored plain, or empty for a text that is none.
    static QString shownText(const QString& stored, Form form);
    static QString storedText(const QString& shown);
    static bool isZero(const Octets& o) { return o == Octets{0, 0, 0, 0}; }
    static bool isBroadcast(const Octets& o) { return o == Octets{255, 255, 255, 255}; }

    // Binds an address field to four bytes of a record: shown in form; a
    // changed field stores its four octets. The page refuses any other text
    // before a Save (TypedInput::address), so store never guesses.
    static RecordBinder::Binding& bind(RecordBinder& binder, QLineEdit* field, RecordBinder::Field bytes, Form form);

    enum class Storage {
        Octets, // four bytes, first octet first
        Text,   // a text field: an address shows in form and is stored
                // plain; any other text shows as it is and is stored empty
    };
    AddressText(QLineEdit* field, Form form, Storage storage = Storage::Octets);

    void show(const FieldBytes& field) override;
    void store(FieldBytes& field) override;

private:
    QLineEdit* m_field;
    Form m_form;
    Storage m_storage;
};
