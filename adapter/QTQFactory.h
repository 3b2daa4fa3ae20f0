// The handle the application holds (as void*): one adapter of the handle's
// kind, the connection it started, and a local-play record. Made by
// QTQFactory::Make, destroyed by the stop that ends the handle.
#pragma once

#include "QTQAdapterRecords.h"

class QTQosAdapter;

class QTQFactory {
public:
    virtual ~QTQFactory();
    QTQFactory(const QTQFactory&) = delete;
    QTQFactory& operator=(const QTQFactory&) = delete;

    // A handle of the kind with its adapter; null for a kind without a
    // factory or whose factory makes no adapter.
    static QTQFactory* Make(int kind);
    static QTQFactory* FromHandle(void* handle) { return static_cast<QTQFactory*>(handle); }

    QTQosAdapter* adapter() const { return m_adapter; }
    void* connection() const { return m_connection; }
    void** connectionSlot() { return &m_connection; }
    void setConnection(void* connection) { m_connection = connection; }
    _TQ_PREVIEW_* localPlay() const { return m_localPlay; }
    void setLocalPlay(_TQ_PREVIEW_* record) { m_localPlay = record; }

protected:
    QTQFactory() = default;
    virtual QTQosAdapter* CreateAdaptetLib() = 0;

private:
    QTQosAdapter* m_adapter = nullptr;
    _TQ_PREVIEW_* m_localPlay = nullptr;
    void* m_connection = nullptr;
};
