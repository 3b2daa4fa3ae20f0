// CNetStreamPlay: recording the received stream into a record file, with file
// switches at key frames and a cover picture from the first key frame.
#include "NetStreamPlay.h"

#include "Decoder/DecoderFactory.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "Video/PictureSaver.h"

#include <cstring>

namespace {

enum : unsigned {
    kMsgSwitchFailed = 31,
    kMsgWriteFailed = 32,
    kCrossDayCode = 0,
};

// A writer of the class the path's suffix names, open for writing; null when
// the path has no '.' or the file cannot be made.
std::unique_ptr<CBaseRecordFile> OpenRecordWriter(const char* path)
{
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(path));
    if (!file || file->Open(path, false) != 0)
        return nullptr;
    return file;
}

int StoredSize(const __TQ_FRAME_S__* frame)
{
    return int(TQ_FRAME_HEAD_LEN + frame->length);
}

} // namespace

int CNetStreamPlay::StartlocalrecordFile(TQFILE_INFO* info)
{
    if (!info)
        return -1;
    RecordNotes notes;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (m_bRecording)
            return 0;
        m_pRecordFile.reset();
        // A switch armed for an earlier recording must not move this one.
        m_bSwitchPending = false;
        m_switchPath.clear();
        if (!info->path || !std::strchr(info->path, '.'))
            return -1;
        m_pRecordFile = OpenRecordWriter(info->path);
        if (!m_pRecordFile)
            return -1;
        m_coverPath = info->picturePath ? info->picturePath : "";
        m_bRecording = true;
        m_bKeyPending = true;
        // Frames received but not yet decoded belong to the recording too.
        for (Frame* f : m_frames) {
            if (!f)
                break;
            RecordWithoutLock(f->data(), notes);
        }
    }
    DeliverRecordNotes(notes);
    return 0;
}

int CNetStreamPlay::StopLocalRecord(uint64_t& start, uint64_t& end)
{
    RecordNotes notes;
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (m_bRecording) {
            if (!m_bPlaying.load()) {
                // A recording-only instance keeps nothing.
                for (Frame*& f : m_frames)
                    m_framePool.free(f);
                m_frames.clear();
            }
            CloseRecordFileLocked(notes, &start, &end);
            m_bRecording = false;
        }
        m_bKeyPending = true;
        m_bSwitchPending = false;
        m_switchPath.clear();
    }
    DeliverRecordNotes(notes);
    return 0;
}

int CNetStreamPlay::SwitchRecordFile(const char* path, int value)
{
    // The new file is chosen by its suffix when it opens: a path without one
    // could never open, and the switch would hold back every later key frame.
    if (!path || !std::strchr(path, '.'))
        return -1;
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_bSwitchPending)
        return -1;
    m_switchPath = path;
    m_nSwitchValue = value;
    m_bSwitchPending = true;
    return 0;
}

int CNetStreamPlay::GetPlayFileTimeRange(uint64_t& start, uint64_t& end)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_pRecordFile) {
        unsigned long long s = 0, e = 0;
        if (m_pRecordFile->GetTimeRange(s, e) == 0) {
            start = s;
            end = e;
        }
    }
    return -1;
}

void CNetStreamPlay::CloseRecordFileLocked(RecordNotes& notes, uint64_t* start, uint64_t* end)
{
    if (!m_pRecordFile)
        return;
    // The range is the writer's own account of what it stored; some writers
    // forget it once closed.
    unsigned long long s = 0, e = 0;
    const bool ranged = m_pRecordFile->GetTimeRange(s, e) == 0;
    // A full disk often shows only here, when the buffered tail and the index
    // are written.
    if (m_pRecordFile->Close() != 0)
        ++notes.writeFailed;
    m_pRecordFile.reset();
    if (ranged && start && end) {
        *start = s;
        *end = e;
    }
}

bool CNetStreamPlay::IsRecordKeyFrameLocked(const __TQ_FRAME_S__* frame) const
{
    return frame->type == TQ_FRAME_I || (frame->type == TQ_FRAME_V && m_pLastIFrame);
}

void CNetStreamPlay::RecordWithoutLock(__TQ_FRAME_S__* frame, RecordNotes& notes)
{
    if (!m_bRecording || !frame || !m_pRecordFile)
        return;
    const bool key = IsRecordKeyFrameLocked(frame);
    if (m_bSwitchPending && key)
        SwitchRecordFileLocked(notes);

    if (m_bKeyPending && key) {
        if (frame->type == TQ_FRAME_V) {
            // The file must begin with the picture the refresh frame refers to.
            __TQ_FRAME_S__* i = m_pLastIFrame->data();
            int size = StoredSize(i);
            if (m_pRecordFile->WriteFrame(i, size) == -1)
                ++notes.writeFailed;
        }
        if (!m_coverPath.empty()) {
            MakeCoverPictureLocked(frame);
            m_coverPath.clear();
        }
        m_bKeyPending = false;
    }

    int size = StoredSize(frame);
    const int rc = m_pRecordFile->WriteFrame(frame, size);
    if (rc == -1)
        ++notes.writeFailed;
    else if (rc == 2)
        ++notes.crossDay;
}

void CNetStreamPlay::SwitchRecordFileLocked(RecordNotes& notes)
{
    std::unique_ptr<CBaseRecordFile> next = OpenRecordWriter(m_switchPath.c_str());
    if (!next) {
        // Recording goes on in the current file; the switch is tried again
        // at the next key frame.
        ++notes.switchFailed;
        return;
    }
    if (m_pRecordFile->Close() != 0)
        ++notes.writeFailed;
    m_pRecordFile = std::move(next);
    m_bSwitchPending = false;
    m_switchPath.clear();
    m_bKeyPending = true;
}

void CNetStreamPlay::MakeCoverPictureLocked(const __TQ_FRAME_S__* frame)
{
    // A one-shot decoder of its own: the instance's decoders belong to the
    // decode work item, which may be running now. A codec we cannot decode
    // makes no picture; the frame is recorded all the same.
    std::unique_ptr<CBaseDecoder> decoder = TQCreateDecoder(frame->codec);
    if (!decoder)
        return;
    __TQ_DEC_FRAME_S__ pic{};
    if (frame->type == TQ_FRAME_V)
        decoder->DecodeFrameAU(m_pLastIFrame->data(), &pic);
    // The decoders take a frame they do not change; their interface is older
    // than const.
    if (decoder->DecodeFrameAU(const_cast<__TQ_FRAME_S__*>(frame), &pic) == 0)
        tqplay::SaveImageWithoutLock(&pic, m_coverPath.c_str());
}

void CNetStreamPlay::DeliverRecordNotes(const RecordNotes& notes)
{
    for (int i = 0; i < notes.switchFailed; ++i)
        SendMessage(kMsgSwitchFailed);
    for (int i = 0; i < notes.writeFailed; ++i)
        SendMessage(kMsgWriteFailed);
    if (notes.crossDay == 0)
        return;
    // The cross-day notice reaches its receiver whatever the message window
    // holds.
    TQPlayMessageCallback callback;
    void* user;
    {
        tq_lock_guard<tq_mutex> lock(m_sinkMutex);
        callback = m_pCrossDayCallback;
        user = m_pCrossDayUser;
    }
    if (callback)
        for (int i = 0; i < notes.crossDay; ++i)
            callback(kCrossDayCode, user);
}
