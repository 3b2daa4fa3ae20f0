// The container of the playback windows: lays them out in a grid, takes
// channels dropped from the page's tree, and goes full screen and back (its
// button, or Escape from the container or one of its windows).
#pragma once

#include <QWidget>

class QGridLayout;
class QStackedWidget;
class TQGroupChannel;

class Widget_Playback_Videos : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Playback_Videos(QWidget* parent = nullptr);

    // Takes the grid's items out (their widgets go to `keeper`) and puts a
    // new empty grid in place.
    QGridLayout* resetGrid(QWidget* keeper);
    QGridLayout* grid() const { return m_grid; }

    void doFullscreen();
    bool isFullScreenShown() const { return m_fullScreen; }

signals:
    void searhRequest(TQGroupChannel* channel, QWidget* target);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGridLayout* m_grid;
    QStackedWidget* m_stack = nullptr;
    bool m_fullScreen = false;
};
