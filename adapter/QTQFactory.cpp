/*
 * Makes and destroys handles. Make picks the factory for the kind and discards it if it creates no
 * adapter, so a returned handle has one. The destructor frees adapter and local-play record, but
 * not the connection.
 */
#include "QTQFactory.h"

#include "QJZwinFactory.h"
#include "QTQosAdapter.h"
#include "QTQwinFactory.h"

QTQFactory::~QTQFactory()
{
    delete m_localPlay;
    delete m_adapter;
}

QTQFactory* QTQFactory::Make(int kind)
{
    QTQFactory* factory = nullptr;
    switch (kind) {
    case QTQKindDevice:
        factory = new QTQwinFactory;
        break;
    case QTQKindSecond:
        factory = new QJZwinFactory;
        break;
    default:
        return nullptr;
    }
    factory->m_adapter = factory->CreateAdaptetLib();
    if (!factory->m_adapter) {
        delete factory;
        return nullptr;
    }
    return factory;
}
