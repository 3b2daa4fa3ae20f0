// A small fixed-size window with the live video of one channel outside the
// video wall: the e-map's and the alarm pop-up's. It starts the video when
// it is built; OnClose() (or the destructor) stops it and writes the
// stopped-preview row of the operation log. Callers put it into a
// Dialog_Base frame.
#pragma once

#include <QFrame>

class PreviewVideo;
class TQGroupChannel;

class TQPreviewVideoForEmap : public QFrame
{
    Q_OBJECT
public:
    TQPreviewVideoForEmap(TQGroupChannel* channel, QWidget* parent = nullptr);
    ~TQPreviewVideoForEmap() override;

    void OnClose();
    PreviewVideo* tile() const { return m_tile; }

private:
    PreviewVideo* m_tile = nullptr;
    bool m_closed = false;
};
