// The network page's rules as pure functions of the login reply's bytes and
// the edition: which addressing modes the mode list offers, and which of the
// sixteen rows each mode shows and leaves editable.
//
// Rows: 0 media port, 1 web port, 2 the extra number, 3 and 4 the PPPoE user
// and password, 5 to 8 the dial-up texts, user and password, 9 address,
// 10 mask, 11 gateway, 12 and 13 the DNS servers, 14 and 15 the switches.
#pragma once

#include "Editions.h"

#include <QVector>
#include <QtGlobal>

#include <array>

class NetworkRules
{
public:
    enum Mode { Dhcp = 0, Pppoe = 1, Static = 2, Dialup = 3 };
    static constexpr int Rows = 16;
    using RowSet = std::array<bool, Rows>;

    struct Device
    {
        int deviceClass = 0;      // as the dialog sees it
        bool noMobile = false;    // login-reply byte 223 non-zero
        quint8 flags240 = 0;      // bit 7: no PPPoE
        quint32 capability = 0;   // u32 at 228
        quint32 codeLow = 0;      // u32 at 0
        quint16 codeType = 0;     // u16 at 4
        int variant = 0;          // byte 234
    };

    // The mode list's values, in list order.
    static QVector<int> modes(const Device& d, const Editions& e);
    static bool dialupOffered(const Device& d, const Editions& e);

    // The three row tables after the device's and edition's rules: shared
    // by Dhcp and Static, Pppoe's, Dialup's.
    struct Tables
    {
        RowSet plain{};
        RowSet pppoe{};
        RowSet dialup{};
    };
    static Tables tables(const Device& d, const Editions& e);

    struct View
    {
        RowSet shown{};
        RowSet readOnly{};
    };
    // The rows of a mode; a mode outside 0 to 3 gives the Dhcp/Static rows
    // with nothing read-only.
    static View view(int mode, const Tables& t);

    // The list position a stored mode selects (-1: no entry holds it).
    // Edition Tivok has no PPPoE entry: a stored 1 selects the first entry.
    static int position(const QVector<int>& modes, int stored, bool tivok);

    // Whether row 9's address may be saved: four octets that are neither
    // 0.0.0.0 nor 255.255.255.255.
    static bool addressAccepted(const QString& text);
};
