// The e-map's part of the service locator's seam (it makes the process-wide
// e-map model once the group tree exists) and its page entry. The composition root
// (ClientStartup::wire) calls install() once.
#pragma once

#include <LocatorServices.h>

class EmapServices : public LocatorServices
{
public:
    TQEMapsModel* makeEMaps(QObject* parent) override;

    static void install();
};
