// The twelve window layouts of local playback (1 to 32 windows), made once
// for the process; a layout's index is its place among them.
#pragma once

#include <QObject>

class TQVideoScreenLayout;

class TQPlaybackVideoScreenLayoutManager : public QObject
{
    Q_OBJECT
public:
    static TQPlaybackVideoScreenLayoutManager* instance();

    int count() const;
    // Null outside 0 to count() - 1.
    TQVideoScreenLayout* getLayout(int index) const;

private:
    TQPlaybackVideoScreenLayoutManager();
};
