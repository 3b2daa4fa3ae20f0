// What a configuration page's live preview uses of the SDK adapter. A seam
// with one part (TQSeam<PreviewAdapter>::one()) whose own bodies call the
// QTQAdapter functions; tests add a fake that records the calls and hands
// out records of its own, so previews run offscreen.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>

class QWidget;

class PreviewAdapter
{
public:
    virtual ~PreviewAdapter() = default;

    virtual _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* preview,
                                       const PlayPreviewParam* play);
    // Blocks until the stream and its play instance have ended.
    virtual void stopPreview(void* handle, _TQ_PREVIEW_* record);
    // The play instance's one overlay callback, called while its view
    // draws; a null callback removes it.
    virtual int registerDrawFun(void* handle, unsigned long play, QTQDrawCallback callback, void* user,
                                QWidget* surface);
    // Asks the play instance to draw its picture again.
    virtual int repaint(void* handle, unsigned long play);
    // Microseconds since 1970 of the picture shown; 0 while none is known.
    virtual uint64_t curPlayedTime(void* handle, unsigned long play);
    virtual int setOsd(void* handle, unsigned long play, int slot, __osd_info_t* item);
    virtual int removeOsd(void* handle, unsigned long play, int slot);
};
