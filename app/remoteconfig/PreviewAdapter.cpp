/*
 * Forwards every preview call, arguments unchanged, to its QTQAdapter function and returns what
 * that gives. It keeps no state and tests neither handle nor play number, so both are the caller's
 * to get right. The record from startPreview() is the one to hand to stopPreview().
 */
#include "PreviewAdapter.h"

#include <QTQAdapter.h>

_TQ_PREVIEW_* PreviewAdapter::startPreview(void* handle, const QTQNetPreviewParam* preview,
                                           const PlayPreviewParam* play)
{
    return QTQAdapterStartPreview(handle, preview, play);
}

void PreviewAdapter::stopPreview(void* handle, _TQ_PREVIEW_* record)
{
    QTQAdapterStopPreview(handle, record);
}

int PreviewAdapter::registerDrawFun(void* handle, unsigned long play, QTQDrawCallback callback, void* user,
                                    QWidget* surface)
{
    return QTQAdapterPlayRegisterDrawFun(handle, play, callback, user, surface);
}

int PreviewAdapter::repaint(void* handle, unsigned long play)
{
    return QTQAdapterPlayNSynchroRePaint(handle, play);
}

uint64_t PreviewAdapter::curPlayedTime(void* handle, unsigned long play)
{
    // The adapter's last two arguments are fixed at 0, as callers of this seam have no say in
    // them.
    return QTQAdapterGetCurPlayedTime(handle, play, 0, 0);
}

int PreviewAdapter::setOsd(void* handle, unsigned long play, int slot, __osd_info_t* item)
{
    return QTQAdapterSetOsdString(handle, play, slot, item);
}

int PreviewAdapter::removeOsd(void* handle, unsigned long play, int slot)
{
    return QTQAdapterRemoveOsdstring(handle, play, slot);
}
