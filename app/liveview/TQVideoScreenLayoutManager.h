// The table of the 18 live layouts, index 0 (one cell) to 17 (128 cells),
// built once and never changed. Two indexes have 10 cells (5, 6) and two
// have 13 (7, 8).
#pragma once

#include <QObject>
#include <QVector>

class TQVideoScreenLayout;

class TQVideoScreenLayoutManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int LayoutCount = 18;

    // The process-wide table, made on first use (two threads racing keep the
    // first one installed); null once the process has destroyed it at exit.
    static TQVideoScreenLayoutManager* instance();

    int count() const { return m_layouts.size(); }
    // The layout at index 0 to 17. Indexes that come from outside (saved
    // state, settings) are checked by the caller, or go through
    // clampedIndex().
    TQVideoScreenLayout* getLayout(int index) const { return m_layouts.at(index); }
    // index brought into 0 to 17.
    static int clampedIndex(int index);

private:
    TQVideoScreenLayoutManager();

    QVector<TQVideoScreenLayout*> m_layouts; // children, in index order
};
