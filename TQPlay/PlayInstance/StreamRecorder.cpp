#include "StreamRecorder.h"

#include "Decoder/DecoderFactory.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "Video/PictureSaver.h"

#include <cstring>

namespace {

// A writer of the class the path's suffix names, open for writing; null when
// the path has no '.' or the file cannot be made.
std::unique_ptr<CBaseRecordFile> OpenRecordWriter(const char* path)
{
    if (!path || !std::strchr(path, '.'))
        return nullptr;
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(path));
    if (!file || file->Open(path, false) != 0)
        return nullptr;
    return file;
}

int StoredSize(const __TQ_FRAME_S__* frame)
{
    return int(TQ_FRAME_HEAD_LEN + frame->length);
}

bool IsKeyFrame(const __TQ_FRAME_S__* frame, const __TQ_FRAME_S__* lastI)
{
    return frame->type == TQ_FRAME_I || (frame->type == TQ_FRAME_V && lastI);
}

} // namespace

CStreamRecorder::CStreamRecorder() = default;
CStreamRecorder::~CStreamRecorder() = default;

bool CStreamRecorder::Start(const char* path, const char* coverPath)
{
    m_pFile.reset();
    // A switch armed for an earlier recording must not move this one.
    m_bSwitchPending = false;
    m_switchPath.clear();
    m_pFile = OpenRecordWriter(path);
    if (!m_pFile)
        return false;
    m_coverPath = coverPath ? coverPath : "";
    m_bRecording = true;
    m_bKeyPending = true;
    return true;
}

void CStreamRecorder::Stop(Notes& notes, uint64_t* start, uint64_t* end)
{
    if (m_bRecording) {
        CloseFile(notes, start, end);
        m_bRecording = false;
    }
    m_bKeyPending = true;
    m_bSwitchPending = false;
    m_switchPath.clear();
}

void CStreamRecorder::Drop()
{
    m_pFile.reset();
}

int CStreamRecorder::ArmSwitch(const char* path, int value)
{
    // The new file is chosen by its suffix when it opens: a path without one
    // could never open, and the switch would hold back every later key frame.
    if (!path || !std::strchr(path, '.') || m_bSwitchPending)
        return -1;
    m_switchPath = path;
    m_nSwitchValue = value;
    m_bSwitchPending = true;
    return 0;
}

bool CStreamRecorder::TimeRange(uint64_t& start, uint64_t& end) const
{
    unsigned long long s = 0, e = 0;
    if (!m_pFile || m_pFile->GetTimeRange(s, e) != 0)
        return false;
    start = s;
    end = e;
    return true;
}

void CStreamRecorder::CloseFile(Notes& notes, uint64_t* start, uint64_t* end)
{
    if (!m_pFile)
        return;
    // The range is the writer's own account of what it stored; some writers
    // forget it once closed.
    unsigned long long s = 0, e = 0;
    const bool ranged = m_pFile->GetTimeRange(s, e) == 0;
    // A full disk often shows only here, when the buffered tail and the index
    // are written.
    if (m_pFile->Close() != 0)
        ++notes.writeFailed;
    m_pFile.reset();
    if (ranged && start && end) {
        *start = s;
        *end = e;
    }
}

void CStreamRecorder::Write(__TQ_FRAME_S__* frame, __TQ_FRAME_S__* lastI, Notes& notes)
{
    if (!m_bRecording || !frame || !m_pFile)
        return;
    const bool key = IsKeyFrame(frame, lastI);
    if (m_bSwitchPending && key)
        SwitchFile(notes);

    if (m_bKeyPending && key) {
        // The file must begin with the picture a refresh frame refers to.
        if (frame->type == TQ_FRAME_V) {
            int size = StoredSize(lastI);
            if (m_pFile->WriteFrame(lastI, size) == -1)
                ++notes.writeFailed;
        }
        if (!m_coverPath.empty()) {
            MakeCoverPicture(frame, lastI);
            m_coverPath.clear();
        }
        m_bKeyPending = false;
    }

    int size = StoredSize(frame);
    const int rc = m_pFile->WriteFrame(frame, size);
    if (rc == -1)
        ++notes.writeFailed;
    else if (rc == 2)
        ++notes.crossDay;
}

void CStreamRecorder::SwitchFile(Notes& notes)
{
    std::unique_ptr<CBaseRecordFile> next = OpenRecordWriter(m_switchPath.c_str());
    if (!next) {
        ++notes.switchFailed;
        return;
    }
    if (m_pFile->Close() != 0)
        ++notes.writeFailed;
    m_pFile = std::move(next);
    m_bSwitchPending = false;
    m_switchPath.clear();
    m_bKeyPending = true;
}

void CStreamRecorder::MakeCoverPicture(__TQ_FRAME_S__* frame, __TQ_FRAME_S__* lastI)
{
    // A one-shot decoder of its own: the instance's decoders belong to its
    // decode work item, which may be running now. A codec we cannot decode
    // makes no picture; the frame is recorded all the same.
    std::unique_ptr<CBaseDecoder> decoder = TQCreateDecoder(frame->codec);
    if (!decoder)
        return;
    __TQ_DEC_FRAME_S__ pic{};
    if (frame->type == TQ_FRAME_V)
        decoder->DecodeFrameAU(lastI, &pic);
    if (decoder->DecodeFrameAU(frame, &pic) == 0)
        tqplay::SaveImageWithoutLock(&pic, m_coverPath.c_str());
}
