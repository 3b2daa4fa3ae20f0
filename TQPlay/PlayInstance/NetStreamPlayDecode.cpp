// CNetStreamPlay: decoding. Pool work items take frames from the queue,
// decode them and queue their pictures for the render.
#include "NetStreamPlay.h"
#include "NetStreamPlay_p.h"

#include "Decoder/DecoderFactory.h"
#include "Threadpool/sl_task.h"
#include "Video/PictureSaver.h"

#include <cstring>
#include <new>

namespace {

size_t chromaRows(uint64_t height)
{
    return size_t((height + 1) / 2);
}

} // namespace

// ---- Work items -------------------------------------------------------------

int CNetStreamPlay::AddWorkLocked(long (*fn)(void*), std::atomic<bool>& scheduled)
{
    // Decoding is the bulk of a wall's work: it runs in the decoding pool,
    // below the GUI thread. A render only hands a picture on.
    const bool decode = fn == &CNetStreamPlay::DecodeWorkItem;
    if ((decode ? sl_task_add_decode(fn, this) : sl_task_add(fn, this)) == 0)
        return 0;
    scheduled = false;
    m_workDone.NotifyAll();
    s_lack_resource.fetch_add(1);
    return -1;
}

bool CNetStreamPlay::MayDecodeLocked() const
{
    return m_bPlaying.load() && !m_frames.empty() && m_pictures.size() < m_nPictureLimit &&
           !m_bDecodeScheduled.load();
}

void CNetStreamPlay::ScheduleDecodeLocked()
{
    if (!MayDecodeLocked())
        return;
    m_bDecodeScheduled = true;
    AddWorkLocked(&CNetStreamPlay::DecodeWorkItem, m_bDecodeScheduled);
}

long CNetStreamPlay::DecodeWorkItem(void* self)
{
    static_cast<CNetStreamPlay*>(self)->Decode();
    return 0;
}

// ---- Decoding ---------------------------------------------------------------

CNetStreamPlay::Picture* CNetStreamPlay::MakePicture(const __TQ_FRAME_S__& head,
                                                     const __TQ_DEC_FRAME_S__& pic,
                                                     CBaseDecoder* decoder)
{
    if (CHeldPictureRef held = decoder ? decoder->HoldPicture() : nullptr) {
        Picture* buf = m_picturePool.alloc(int(tqplay::netstream::kHeldRecord));
        if (!buf)
            return nullptr;
        __TQ_PICTURE_S__* p = buf->data();
        p->head = head;
        p->valid = 1;
        p->pic = pic;
        new (buf->bytes() + sizeof(__TQ_PICTURE_S__)) CHeldPictureRef(std::move(held));
        return buf;
    }
    const size_t ySize = size_t(pic.height) * size_t(pic.yPitch);
    const size_t cSize = chromaRows(pic.height) * size_t(pic.uvPitch);
    const size_t total = sizeof(__TQ_PICTURE_S__) + ySize + 2 * cSize;
    if (total > size_t(INT32_MAX))
        return nullptr;
    Picture* buf = m_picturePool.alloc(int(total));
    if (!buf)
        return nullptr;
    __TQ_PICTURE_S__* p = buf->data();
    unsigned char* planes = buf->bytes() + sizeof(__TQ_PICTURE_S__);
    p->head = head;
    p->valid = 1;
    p->pic = pic;
    p->pic.y = planes;
    p->pic.u = planes + ySize;
    p->pic.v = planes + ySize + cSize;
    std::memcpy(p->pic.y, pic.y, ySize);
    std::memcpy(p->pic.u, pic.u, cSize);
    std::memcpy(p->pic.v, pic.v, cSize);
    return buf;
}

void CNetStreamPlay::FreePicture(Picture*& picture)
{
    if (picture && tqplay::netstream::isHeld(picture))
        tqplay::netstream::holdOf(picture)->~CHeldPictureRef();
    m_picturePool.free(picture);
}

void CNetStreamPlay::Decode()
{
    // Frames that wait are decoded on this thread one after another, and a
    // picture due at once is shown from here too: a hand-over to another pool
    // thread costs two context switches per frame.
    while (DecodeOne()) {
    }
}

bool CNetStreamPlay::DecodeOne()
{
    Frame* frame = nullptr;
    unsigned msgs[sizeof(m_pendingMsgs) / sizeof(m_pendingMsgs[0])];
    int nMsgs;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        GetFrame(frame);
        nMsgs = m_nPendingMsgs;
        std::memcpy(msgs, m_pendingMsgs, sizeof(unsigned) * size_t(nMsgs));
        m_nPendingMsgs = 0;
    }
    // Messages go out with no lock held: a receiver may call straight back
    // into this instance or into the network SDK. The decode flag stays set
    // meanwhile, so StopPlay cannot free the instance under the call.
    for (int i = 0; i < nMsgs; ++i)
        SendMessage(msgs[i]);
    if (!frame) {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_bDecodeScheduled = false;
        ScheduleDecodeLocked(); // input that came meanwhile saw the flag set
        m_workDone.NotifyAll();
        return false;
    }

    __TQ_FRAME_S__ head;
    std::memcpy(&head, frame->data(), sizeof(head));
    __TQ_DEC_FRAME_S__ pic{};
    int rc = -1;
    CBaseDecoder* decoder = nullptr;
    switch (DecoderBackendFor(head.codec)) {
    case DecoderBackend::FFmpeg:
        decoder = m_ffmpeg.get();
        break;
    case DecoderBackend::Kit265:
        decoder = m_hisi.get();
        break;
    case DecoderBackend::None:
        break;
    }
    if (decoder)
        rc = decoder->DecodeFrame(frame->data(), &pic);
    else if (DecoderBackendFor(head.codec) != DecoderBackend::None)
        rc = -2;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (head.type == TQ_FRAME_I) {
            m_framePool.free(m_pLastIFrame);
            m_pLastIFrame = frame;
        } else {
            m_framePool.free(frame);
        }
    }

    Picture* picture = nullptr;
    bool shortage = false;
    if (head.flags & TQ_FRAME_FLAG_DECODE_ONLY) {
        // primes the decoder only
    } else if (rc == -2) {
        s_lack_resource.fetch_add(1);
        shortage = true;
    } else if (rc == 0 && s_lack_resource.load() == 0) {
        m_bFirstPicDecoded = true;
        TQPlayCapturePictureCallback capture;
        void* captureUser;
        {
            tq_lock_guard<tq_mutex> lock(m_sinkMutex);
            capture = m_pCaptureCallback;
            captureUser = m_pCaptureUser;
        }
        if (capture) {
            std::vector<unsigned char> png;
            if (tqplay::SaveImageWithoutLockBuf(&pic, png))
                capture(png.data(), int(png.size()), head.time, captureUser);
        } else {
            picture = MakePicture(head, pic, decoder);
            if (!picture)
                s_lack_resource.fetch_add(1);
        }
    }
    if (shortage)
        NotifyShortage(this);

    bool renderHere = false;
    bool again = false;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_bDecodeScheduled = false;
        if (picture) {
            m_pictures.push_back(picture);
            if (!m_pSyncOwner)
                TriggerRenderWithoutLock(&renderHere);
            else if (!m_bHeadAnnounced || m_nHeadTime == ~uint64_t(0)) {
                m_bEndSeen = false; // frames came after an end: the stream goes on
                AnnounceHeadLocked();
            }
        }
        if (MayDecodeLocked()) {
            m_bDecodeScheduled = true;
            again = true;
        }
        m_workDone.NotifyAll();
    }
    // Past this point the instance may only be touched while one of the two
    // flags this thread holds is set: StopPlay frees it once both are clear.
    if (renderHere)
        Render();
    return again;
}
