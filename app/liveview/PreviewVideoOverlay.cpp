// The analysis overlay of the live tile: the rules the device reports for
// the channel, drawn by the play instance's draw callback over the picture
// while magnifier mode is off.
#include "PreviewVideo.h"

#include "LiveAdapter.h"
#include "VideoScreen.h"

#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>

void PreviewVideo::registerOverlay()
{
    if (m_preview && m_preview->play && m_analysisOverlay)
        TQSeam<LiveAdapter>::one().registerDrawFun(m_adapterHandle, playHandle(), &InAnalysisDrawCallback, this,
                                                   m_surface);
}

void PreviewVideo::InAnalysisDrawCallback(void* context, unsigned width, unsigned height, void* user,
                                          unsigned hmargin, unsigned vmargin)
{
    if (auto* tile = static_cast<PreviewVideo*>(user))
        tile->InAnalysisDrawMac(context, width, height, hmargin, vmargin);
}

void PreviewVideo::InAnalysisDrawMac(void*, unsigned width, unsigned height, unsigned hmargin, unsigned vmargin)
{
    m_overlay.prepare(m_device, m_channel, m_channelNo, width, height, hmargin, vmargin);
    if (m_overlay.isEmpty())
        return;
    // Every view draws in a context of its own: the functions are looked up
    // again only when the context changes.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return;
    if (context != m_overlayContext.data() || !m_overlayGl) {
        m_overlayContext = context;
        m_overlayGl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
    }
    m_overlay.paint(m_overlayGl);
}

void PreviewVideo::ConvertPos(unsigned width, unsigned height, unsigned hmargin, unsigned vmargin)
{
    m_overlay.convertPos(m_device, m_channelNo, width, height, hmargin, vmargin);
}
