// Where one renderer's pictures show: a child of the host widget that fills
// it, passes the mouse to it and is shown and hidden with the stream. It
// draws nothing on screen itself: the window's one OpenGL surface
// (TQVideoSurface) draws every view of the window in one pass, each in its
// view's rectangle. A grab() or render() of the host gets the view's picture
// painted here.
#pragma once

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class TQVideoSurface;
struct VideoMailbox;

class TQVideoView : public QWidget {
    Q_OBJECT

public:
    TQVideoView(QWidget* host, std::shared_ptr<VideoMailbox> box);
    ~TQVideoView() override;

    static QEvent::Type redrawEventType();

    // The view's picture as drawn (letterbox, zoom, overlay, texts), at the
    // view's size; black before the first picture.
    QImage grabFramebuffer();
    // How many pictures have been drawn on screen in host, by this view and
    // every view it had before: a stream switched or restarted in a tile
    // counts on from where the stopped one left, though the stopped stream's
    // view may outlive the start of the next one for a while.
    static uint64_t picturesShown(const QWidget* host);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class TQVideoSurface;

    struct ShownCount;

    void setShown(bool shown);
    void pictureShown();
    // Adds the repeated pictures the renderer counted in the mailbox.
    void countRepeats();
    // Joins the surface of the window the view is in now.
    void followWindow();

    std::shared_ptr<VideoMailbox> m_box;
    QPointer<TQVideoSurface> m_surface;
    QPointer<ShownCount> m_count; // a child of the host; null without one
};
