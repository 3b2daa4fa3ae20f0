/*
 * Copies a user's seven global flags between records; both copying constructors go through the
 * assignment operator, so a flag added to the class must be added there too.
 */
#include "TQUserBaseRight.h"

TQUserBaseRight::TQUserBaseRight(QObject* parent)
    : QObject(parent)
{
}

TQUserBaseRight::TQUserBaseRight(const TQUserBaseRight& other)
    : TQUserBaseRight(other, other.parent())
{
}

TQUserBaseRight::TQUserBaseRight(const TQUserBaseRight& other, QObject* parent)
    : QObject(parent)
{
    *this = other;
}

TQUserBaseRight& TQUserBaseRight::operator=(const TQUserBaseRight& o)
{
    DeviceOP = o.DeviceOP;
    GroupOP = o.GroupOP;
    LogOP = o.LogOP;
    EmapOP = o.EmapOP;
    LocalRecordSchuOP = o.LocalRecordSchuOP;
    AlarmConfig = o.AlarmConfig;
    GetReportOP = o.GetReportOP;
    return *this;
}
