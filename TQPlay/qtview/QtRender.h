// A renderer that draws into a Qt widget through a TQVideoView child.
#pragma once

#include "Video/BaseRender.h"

#include <memory>

class QWidget;
struct VideoMailbox;

class CQtRender : public CBaseRender {
public:
    // host is the QWidget* the application attached. Made on the GUI thread
    // (from other threads the view is made there while the caller waits).
    explicit CQtRender(void* host);
    ~CQtRender() override;

    bool hasView() const;
    int Update(__TQ_DEC_FRAME_S__* picture) override;
    // Keeps the hold for the view instead of copying the picture.
    int UpdateHeld(__TQ_DEC_FRAME_S__* picture, const CHeldPictureRef& hold) override;

    static CBaseRender* Create(void* host);

protected:
    void OnSettingsChanged() override;

private:
    void postRedrawLocked();
    // Sets the picture size; false for a picture without planes.
    bool takeSize(const __TQ_DEC_FRAME_S__* picture);

    std::shared_ptr<VideoMailbox> m_box;
};
