/*
 * Builds the fixed table of live layouts on the first call of instance() and shares it through an
 * atomic pointer. Each layout starts as a plain square grid, then gets its blocks merged. A static
 * reaper frees the table at exit, and its flag keeps later calls from building another.
 */
#include "TQVideoScreenLayoutManager.h"

#include "TQVideoScreenLayout.h"

#include <QAtomicPointer>

#include <atomic>

namespace {

QAtomicPointer<TQVideoScreenLayoutManager> s_manager;
std::atomic<bool> s_gone{false};

// Destroys the table at process exit; instance() then stays null rather
// than building a table nobody frees.
struct ManagerReaper
{
    ~ManagerReaper()
    {
        // Raised before the pointer is cleared, so a caller that then finds no table also finds
        // the flag.
        s_gone = true;
        delete s_manager.fetchAndStoreOrdered(nullptr);
    }
};
ManagerReaper s_reaper;

struct Block
{
    unsigned char row, col, size;
};

struct LayoutShape
{
    unsigned char grid;
    std::initializer_list<Block> blocks;
};

} // namespace

TQVideoScreenLayoutManager::TQVideoScreenLayoutManager()
{
    // A size n block costs n * n - 1 cells: index 5 has 16 - 3 - 3 = 10, index 17 has 144 - 8 - 8
    // = 128. The order is the layout index, so entries must keep their places.
    static const LayoutShape shapes[LayoutCount] = {
        {1, {}},
        {2, {}},
        {3, {{0, 0, 2}}},
        {4, {{0, 0, 3}}},
        {3, {}},
        {4, {{0, 0, 2}, {0, 2, 2}}},
        {5, {{0, 0, 4}}},
        {4, {{1, 1, 2}}},
        {5, {{0, 0, 2}, {0, 2, 2}, {2, 0, 2}, {2, 2, 2}}},
        {5, {{0, 0, 3}, {0, 3, 2}}},
        {4, {}},
        {5, {{0, 0, 3}}},
        {5, {{0, 0, 2}, {0, 2, 2}}},
        {5, {{0, 0, 2}}},
        {5, {}},
        {7, {{0, 0, 2}, {0, 2, 2}, {2, 0, 2}, {2, 2, 3}}},
        {8, {}},
        {12, {{0, 0, 3}, {0, 3, 3}}},
    };
    m_layouts.reserve(LayoutCount);
    for (const LayoutShape& shape : shapes) {
        auto* layout = new TQVideoScreenLayout(shape.grid, shape.grid, this);
        for (const Block& b : shape.blocks)
            layout->expandCell(b.row, b.col, b.size);
        m_layouts.append(layout);
    }
}

TQVideoScreenLayoutManager* TQVideoScreenLayoutManager::instance()
{
    if (TQVideoScreenLayoutManager* m = s_manager.loadAcquire())
        return m;
    if (s_gone)
        return nullptr;
    auto* made = new TQVideoScreenLayoutManager;
    if (!s_manager.testAndSetOrdered(nullptr, made))
        delete made;
    return s_manager.loadAcquire();
}

int TQVideoScreenLayoutManager::clampedIndex(int index)
{
    return qBound(0, index, LayoutCount - 1);
}
