/*
 * Builds a fixed set of window layouts from a small table and hands them out by index through one
 * shared object. The layouts are QObject children of the manager, so their creation order is their
 * index and the manager deletes them. The shared pointer is atomic, and the object goes away with
 * the application.
 */
#include "TQPlaybackVideoScreenLayoutManager.h"

#include <TQVideoScreenLayout.h>

#include <QCoreApplication>

#include <atomic>
#include <initializer_list>

namespace {

struct Block {
    unsigned char row, col, size;
};

struct Shape {
    unsigned char side;
    std::initializer_list<Block> blocks;
};

std::atomic<TQPlaybackVideoScreenLayoutManager*> s_manager{nullptr};

} // namespace

TQPlaybackVideoScreenLayoutManager::TQPlaybackVideoScreenLayoutManager()
{
    // 1, 4, 6, 8, 9, 10, 13, 16, 17, 22, 25 and 32 windows.
    const Shape shapes[] = {
        {1, {}},           {2, {}},           {3, {{0, 0, 2}}}, {4, {{0, 0, 3}}},
        {3, {}},           {5, {{0, 0, 4}}},  {4, {{1, 1, 2}}}, {4, {}},
        {5, {{0, 0, 3}}},  {5, {{0, 0, 2}}},  {5, {}},
        {7, {{0, 0, 2}, {0, 2, 2}, {2, 0, 2}, {2, 2, 3}}},
    };
    // Each block merges size by size cells into one window: side 3 with one block of 2 leaves 9 -
    // 4 + 1 = 6 windows.
    for (const Shape& shape : shapes) {
        auto* layout = new TQVideoScreenLayout(shape.side, shape.side, this);
        for (const Block& b : shape.blocks)
            layout->expandCell(b.row, b.col, b.size);
    }
}

TQPlaybackVideoScreenLayoutManager* TQPlaybackVideoScreenLayoutManager::instance()
{
    TQPlaybackVideoScreenLayoutManager* manager = s_manager.load();
    if (manager)
        return manager;
    manager = new TQPlaybackVideoScreenLayoutManager;
    TQPlaybackVideoScreenLayoutManager* expected = nullptr;
    // If another thread stored its manager first, the exchange fails and puts that pointer in
    // expected; the local one is dropped.
    if (!s_manager.compare_exchange_strong(expected, manager)) {
        delete manager;
        return expected;
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QObject::destroyed, [] { delete s_manager.exchange(nullptr); });
    return manager;
}

int TQPlaybackVideoScreenLayoutManager::count() const
{
    // Any other child object given to the manager would shift this count and the indexes.
    return int(children().size());
}

TQVideoScreenLayout* TQPlaybackVideoScreenLayoutManager::getLayout(int index) const
{
    return index >= 0 && index < count() ? qobject_cast<TQVideoScreenLayout*>(children().at(index)) : nullptr;
}
