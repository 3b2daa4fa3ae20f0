/*
 * Builds the log timer, passing the given parent to its constructor.
 */
#include "TQLogServices.h"
#include "TQLogTimer.h"

TQLogTimer* TQLogServices::makeLogTimer(QObject* parent)
{
    return new TQLogTimer(parent);
}
