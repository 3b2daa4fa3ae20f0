/*
 * Hands out the installed kit table through an atomic pointer; the table is not copied, so it must
 * outlive its use.
 */
#include "P2PKit.h"

#include "P2PStandIn.h"

#include <atomic>

namespace tqnet {
namespace p2p {

namespace {
std::atomic<const P2PKitTable*> g_kit{nullptr};
}

const P2PKitTable& Kit()
{
    const P2PKitTable* t = g_kit.load();
    return t ? *t : StandInKit();
}

void SetKit(const P2PKitTable* table)
{
    g_kit.store(table);
}

} // namespace p2p
} // namespace tqnet
