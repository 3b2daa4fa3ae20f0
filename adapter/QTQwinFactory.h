// Handles of kind 0: the device protocol of the network SDK.
#pragma once

#include "QTQFactory.h"

class QTQwinFactory : public QTQFactory {
protected:
    QTQosAdapter* CreateAdaptetLib() override;
};
