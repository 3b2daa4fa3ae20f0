/*
 * Passes the parent on; the fields keep their in-class defaults.
 */
#include "TQLocalRecordSchedule.h"

TQLocalRecordSchedule::TQLocalRecordSchedule(QObject* parent)
    : QObject(parent)
{
}
