// What the adapter functions share: the guards that find a handle's adapter
// and connection, and the making of new handles.
#pragma once

#include "QTQFactory.h"
#include "QTQWin.h"
#include "QTQosAdapter.h"

namespace qtq {

inline QTQosAdapter* AdapterOf(void* handle)
{
    QTQFactory* factory = QTQFactory::FromHandle(handle);
    return factory ? factory->adapter() : nullptr;
}

// The handle's connection when it has an adapter and a connection, else null.
inline void* ConnectionOf(void* handle)
{
    return AdapterOf(handle) ? QTQFactory::FromHandle(handle)->connection() : nullptr;
}

// A handle whose adapter may drive play instance `play`: an adapter and a
// non-zero play handle.
inline bool CanPlay(void* handle, unsigned long play)
{
    return play != 0 && AdapterOf(handle);
}

inline void* Instance(unsigned long play)
{
    return reinterpret_cast<void*>(play);
}

// A new handle of the kind; null for kind -1 (before the SDKs start), when
// the SDKs cannot start, or when the kind makes no adapter.
inline QTQFactory* MakeHandle(int kind)
{
    if (kind == QTQKindNone)
        return nullptr;
    if (!QTQWin::InitLib())
        return nullptr;
    return QTQFactory::Make(kind);
}

} // namespace qtq
