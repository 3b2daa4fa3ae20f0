// The local-record strategy belongs to the local-recording subsystem above
// the data model, which the tree only points at; the model tests stand in
// for it.
#pragma once

#include <QtGlobal>

class TQLocalRecordStrategy
{
public:
    quint64 id = 0;
};
