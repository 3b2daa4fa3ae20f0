// The video area of the local playback page: the grid the windows sit in.
// A channel dragged from a channel tree and dropped here asks for that
// channel in the window under the drop; a double click on the area asks for
// one window or back; Escape leaves or enters full screen.
#pragma once

#include <QWidget>

class QGridLayout;
class TQGroupChannel;

class Widget_Local_Playback_Videos : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Local_Playback_Videos(QWidget* parent = nullptr);

    QGridLayout* grid() const { return m_grid; }

signals:
    // A channel dropped on the child widget (null: nowhere).
    void searhRequest(TQGroupChannel* channel, QWidget* pWidget);
    void switchLayoutMaxOrOneReq(QWidget* pWidget);
    void fullScreenRequest();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGridLayout* m_grid;
};
