// A small fixed-size window with the live video of one channel outside the
// video wall: the e-map's and the alarm pop-up's. It starts the video when
// it is built; OnClose() (or the destructor) stops it and writes the
// stopped-preview row of the operation log. Callers put it into a
// Dialog_Base frame. Its tool bar shows while the mouse is over it.
#pragma once

#include "PlainClick.h"

#include <QFrame>

class PreviewVideo;
class TQGroupChannel;
class TQVideoControlBar;

class TQPreviewVideoForEmap : public QFrame
{
    Q_OBJECT
public:
    TQPreviewVideoForEmap(TQGroupChannel* channel, QWidget* parent = nullptr);
    ~TQPreviewVideoForEmap() override;

    void OnClose();
    PreviewVideo* tile() const { return m_tile; }
    TQVideoControlBar* bar() const { return m_bar; }

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PreviewVideo* m_tile = nullptr;
    TQVideoControlBar* m_bar = nullptr;
    bool m_closed = false;
    PlainClick m_click;
};
