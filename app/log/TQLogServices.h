// The logs' part of the service locator's seam: the log timer.
#pragma once

#include <LocatorServices.h>

class TQLogServices : public LocatorServices
{
public:
    TQLogTimer* makeLogTimer(QObject* parent) override;
};
