/*
 * Supplies the plain record, whose write leaves the tables untouched.
 */
#include "TQLogStruct.h"

TQLogStruct::TQLogStruct(QObject* parent)
    : QObject(parent)
{
}

TQLogStruct::~TQLogStruct() = default;

void TQLogStruct::writeLog(TQLogTables&)
{
}
