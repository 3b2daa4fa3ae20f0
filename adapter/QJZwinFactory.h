// Handles of kind 1, the second device family. This client has no protocol
// for it: the factory makes no adapter, so its devices never connect.
#pragma once

#include "QTQFactory.h"

class QJZwinFactory : public QTQFactory {
protected:
    QTQosAdapter* CreateAdaptetLib() override { return nullptr; }
};
