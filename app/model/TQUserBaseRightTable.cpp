/*
 * Moves the seven global flags between a record and its TUser row by position. The column list in
 * layout(), flagsOf() and the f[0] to f[6] assignments must keep one order, or a right would land
 * in another's column.
 */
#include "TQUserBaseRightTable.h"
#include "TQUser.h"
#include "TQUserBaseRight.h"

namespace {

const TQRightTable::Layout& layout()
{
    static const TQRightTable::Layout l{
        QStringLiteral("TUser"),
        {QStringLiteral("DeviceOP"), QStringLiteral("GroupOP"), QStringLiteral("LogOP"), QStringLiteral("EmapOP"),
         QStringLiteral("LocalRecordSchuOP"), QStringLiteral("AlarmConfig"), QStringLiteral("GetReportOP")},
        QStringLiteral("ID = ?")};
    return l;
}

QList<bool> flagsOf(const TQUserBaseRight* r)
{
    return {r->DeviceOP, r->GroupOP, r->LogOP, r->EmapOP, r->LocalRecordSchuOP, r->AlarmConfig, r->GetReportOP};
}

} // namespace

TQUserBaseRight* TQUserBaseRightTable::getUserBaseRight(TQUser* user)
{
    if (!user)
        return nullptr;
    auto* right = new TQUserBaseRight(nullptr);
    // A super user keeps these defaults; for other types readFlags() has to succeed and find the
    // row before they are used.
    QList<bool> f(7, true);
    if (user->Type != TQUser::SuperUser) {
        bool found = false;
        if (!readFlags(m_query, layout(), user->ID, {}, f, &found) || !found) {
            delete right;
            return nullptr;
        }
    }
    right->DeviceOP = f[0];
    right->GroupOP = f[1];
    right->LogOP = f[2];
    right->EmapOP = f[3];
    right->LocalRecordSchuOP = f[4];
    right->AlarmConfig = f[5];
    right->GetReportOP = f[6];
    return right;
}

bool TQUserBaseRightTable::setUserBaseRight(TQUser* user, TQUserBaseRight* right)
{
    return framed([&] { return setUserBaseRight_internal(user, right); });
}

bool TQUserBaseRightTable::setUserBaseRight_internal(TQUser* user, TQUserBaseRight* right)
{
    if (!user || !right)
        return false;
    const QList<bool> flags = flagsOf(right);
    // The children are narrowed only after the user's own update succeeded. Called directly, this
    // method relies on its caller for a transaction around both steps.
    return updateFlags(layout(), user->ID, {}, flags) && narrowChildren(layout(), user->ID, {}, flags);
}
