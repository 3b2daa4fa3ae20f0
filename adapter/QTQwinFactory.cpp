/*
 * Each call makes a fresh QTQWin, returned as the QTQosAdapter interface.
 */
#include "QTQwinFactory.h"

#include "QTQWin.h"

QTQosAdapter* QTQwinFactory::CreateAdaptetLib()
{
    return new QTQWin;
}
