/*
 * Turns the login reply's bytes and the edition into modes, rows and locks, keeping no state. The
 * page asks for modes and tables once, then hands the tables to view at each change of mode.
 */
#include "NetworkRules.h"

#include "AddressText.h"

#include <TQDeviceKind.h>

namespace {

NetworkRules::RowSet networkRowsOf(std::initializer_list<int> rows)
{
    NetworkRules::RowSet set{};
    for (int r : rows)
        set[size_t(r)] = true;
    return set;
}

} // namespace

bool NetworkRules::dialupOffered(const Device& d, const Editions& e)
{
    const bool bit10 = d.capability & 0x400u;
    const bool bit11 = d.capability & 0x800u;
    // Bit 10 says that bit 11 holds the answer: 0xC00 offers dial-up, 0x400 does not, whatever the
    // edition. Only without bit 10 do the edition and then the device code decide.
    if (bit10)
        return bit11;
    if (e.tivok || e.qelu || e.jorvek || e.brelvane)
        return false;
    const quint32 a = d.codeLow;
    // Type 2, 3 or 5 is enough alone, as is the low code 0x90100; the other four need both parts
    // to match.
    const quint16 b = d.codeType;
    return (a == 0x10100 && b == 0x0101) || (a == 0x60300 && b == 0x0000) || (a == 0x80200 && b == 0x0001)
           || (a == 0x70500 && b == 0x0000) || a == 0x90100 || b == 0x0002 || b == 0x0003 || b == 0x0005;
}

QVector<int> NetworkRules::modes(const Device& d, const Editions& e)
{
    QVector<int> list;
    if ((d.flags240 & 0x80) && d.deviceClass != DeviceKind::IpCamera)
        list = {Dhcp, Static};
    else
        list = {Dhcp, Pppoe, Static};
    if (dialupOffered(d, e))
        list.append(Dialup);
    if (e.tivok)
        list.removeAll(Pppoe);
    return list;
}

NetworkRules::Tables NetworkRules::tables(const Device& d, const Editions& e)
{
    Tables t;
    t.plain = networkRowsOf({0, 1, 9, 10, 11, 12, 13, 14});
    t.pppoe = networkRowsOf({0, 1, 3, 4, 9, 11, 12, 13, 14});
    t.dialup = networkRowsOf({0, 1, 5, 6, 7, 8, 9, 12, 13, 14});
    if (e.tavol)
        t.plain[15] = t.pppoe[15] = t.dialup[15] = true;
    if (e.pekro)
        t.plain[2] = t.pppoe[2] = t.dialup[2] = true;
    if (!d.noMobile) {
        // Assigns rather than adds, so it overrides the Pekro rule above for these two tables; the
        // order matters.
        const bool hide = e.qelu || e.jorvek || d.variant == 2 || d.variant == 3;
        t.plain[2] = t.dialup[2] = !hide;
    }
    if (d.deviceClass == DeviceKind::IpCamera) {
        // Comes last so that a camera's rows win. Row 15 is lost from this table without effect,
        // since view takes the switches from the plain one.
        t.pppoe = networkRowsOf({0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14});
        t.plain[2] = t.dialup[2] = true;
    }
    return t;
}

NetworkRules::View NetworkRules::view(int mode, const Tables& t)
{
    View v;
    const RowSet* rows = &t.plain;
    if (mode == Pppoe)
        rows = &t.pppoe;
    else if (mode == Dialup)
        rows = &t.dialup;
    for (int r = 0; r < 14; ++r)
        v.shown[size_t(r)] = (*rows)[size_t(r)];
    // The switches follow the shared table whatever the mode.
    v.shown[14] = t.plain[14];
    v.shown[15] = t.plain[15];
    switch (mode) {
    case Dhcp:
    case Dialup:
        for (int r = 9; r <= 12; ++r)
            v.readOnly[size_t(r)] = true;
        break;
    case Pppoe:
        for (int r = 9; r <= 11; ++r)
            v.readOnly[size_t(r)] = true;
        break;
    default:
        break;
    }
    return v;
}

int NetworkRules::position(const QVector<int>& modes, int stored, bool tivok)
{
    // With the modes 0 and 2, a stored 1 gives position 0 and a stored 2 falls through to position
    // 1.
    if (tivok && (stored == Dhcp || stored == Pppoe))
        return modes.isEmpty() ? -1 : 0;
    return int(modes.indexOf(stored));
}

bool NetworkRules::addressAccepted(const QString& text)
{
    AddressText::Octets o{};
    // The parse comes first: the octets are looked at only if it succeeded.
    return AddressText::parse(text, &o) && !AddressText::isZero(o) && !AddressText::isBroadcast(o);
}
