/*
 * Keeps one process-wide factory pointer that renderer creation reads, falling back to
 * CHeadlessRender while it is null.
 */
#include "RenderFactory.h"

#include "HeadlessRender.h"

#include <atomic>
#include <new>

namespace {
std::atomic<TQRenderFactory> g_factory{nullptr};
}

void TQSetRenderFactory(TQRenderFactory factory)
{
    g_factory.store(factory);
}

CBaseRender* TQCreateRender(void* view)
{
    // Loaded once, so the pointer tested is the one called even if another thread stores null
    // meanwhile.
    const TQRenderFactory factory = g_factory.load();
    if (factory)
        return factory(view);
    return new (std::nothrow) CHeadlessRender(view);
}
