/*
 * Checks the right and then the device's state, and opens one preview frame that m_window tracks.
 * A frame that asks to close clears the pointer through forget(), which makes room for the next
 * open().
 */
#include "EmapLiveWindow.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQPreviewVideoForEmap.h>
#include <VideoWindow.h>

void EmapLiveWindow::open(TQGroupChannel* channel)
{
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    if (!right || !right->isPermissionChannelLiveview(channel)) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    if (!channel->m_device || channel->m_device->devStatus() != 0) {
        Msg() << LoadStringFromID(463);
        return;
    }
    // Asked after the checks, so a refused channel still gets its toast while another window is
    // open.
    if (m_window)
        return;
    // Titled by its channel: the window stands apart from the map, and its
    // picture alone does not say which hotspot opened it.
    auto* frame = new Dialog_Base(new TQPreviewVideoForEmap(channel, nullptr), LoadStringFromID(464).arg(channel->Name),
                                  nullptr);
    VideoWindow::prepare(frame);
    // The frame is created without a parent; closing it deletes it, and a QPointer to it then
    // reads null.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(frame, &Dialog_Base::sendCloseReq, &m_canvas, [this] { forget(); });
    m_window = frame;
    frame->showInFront(&m_canvas);
}

void EmapLiveWindow::close()
{
    if (m_window)
        delete m_window.data();
    m_window = nullptr;
}
