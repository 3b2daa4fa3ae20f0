#include "LocalFilePlay.h"

#include "Decoder/DecoderFactory.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "Threadpool/sl_task.h"
#include "Video/PictureSaver.h"
#include "YUV2RGB/yuv2rgb.h"

#include <cstring>
#include <new>

namespace {

// Room for the largest frame a record file holds, with its header.
constexpr int kFrameBufferSize = 2 * 1024 * 1024 + TQ_FRAME_HEAD_LEN;

static_assert(sizeof(__VIDEO_FILEINFO_S__) == 296 &&
                  offsetof(__VIDEO_FILEINFO_S__, startTime) == 280 &&
                  offsetof(__VIDEO_FILEINFO_S__, endTime) == 288,
              "file list entries are 296 bytes with the times at 280 and 288");

} // namespace

CLocalFilePlay::CLocalFilePlay() : CNetStreamPlay(TQPLAY_LOCAL_FILE) {}

CLocalFilePlay::~CLocalFilePlay()
{
    // The owner stops first; these keep the read and conversion tasks off a
    // freed object if it did not.
    CLocalFilePlay::StopPlay();
    m_converter.Stop();
}

size_t CLocalFilePlay::CurrentFileIndex()
{
    tq_lock_guard<tq_mutex> lock(m_readerMutex);
    return m_nCurrent;
}

// ---- Files ------------------------------------------------------------------

int CLocalFilePlay::OpenReaderLocked(const std::string& path)
{
    std::unique_ptr<CBaseRecordFile> reader(TQCreateRecordFile(path.c_str()));
    if (!reader || reader->Open(path.c_str(), true) != 0)
        return -1;
    if (!m_pFrameBuf) {
        m_pFrameBuf.reset(new (std::nothrow) unsigned char[kFrameBufferSize]);
        if (!m_pFrameBuf)
            return -1;
    }
    m_pReader = std::move(reader);
    return 0;
}

bool CLocalFilePlay::OpenListFromLocked(size_t index)
{
    for (size_t i = index; i < m_files.size(); ++i) {
        if (OpenReaderLocked(m_files[i].path) == 0) {
            m_nCurrent = i;
            return true;
        }
    }
    return false;
}

int CLocalFilePlay::OpenPlayFile(const char* path)
{
    // The read work item owns the reader while the instance plays.
    if (m_bPlaying.load() || !path)
        return -1;
    tq_lock_guard<tq_mutex> lock(m_readerMutex);
    m_pReader.reset();
    m_files.clear(); // a single file is a list of none
    m_nCurrent = 0;
    return OpenReaderLocked(path);
}

int CLocalFilePlay::OpenPlayFileList(const char* list, unsigned long count)
{
    if (m_bPlaying.load())
        return -1;
    tq_lock_guard<tq_mutex> lock(m_readerMutex);
    m_pReader.reset();
    m_files.clear();
    m_nCurrent = 0;
    if (!list)
        return -1;
    const auto* entries = reinterpret_cast<const __VIDEO_FILEINFO_S__*>(list);
    m_files.reserve(count);
    for (unsigned long i = 0; i < count; ++i) {
        const __VIDEO_FILEINFO_S__& e = entries[i];
        // The caller's path need not be terminated within its 260 bytes.
        m_files.push_back({std::string(e.path, strnlen(e.path, sizeof e.path)), e.startTime,
                           e.endTime});
    }
    return OpenListFromLocked(0) ? 0 : -1;
}

int CLocalFilePlay::ClosePlayFile()
{
    tq_lock_guard<tq_mutex> lock(m_readerMutex);
    m_pReader.reset();
    return 0;
}

int CLocalFilePlay::GetPlayFileTimeRange(uint64_t& start, uint64_t& end)
{
    tq_lock_guard<tq_mutex> lock(m_readerMutex);
    if (!m_pReader)
        return -1;
    unsigned long long s = 0, e = 0;
    const int rc = m_pReader->GetTimeRange(s, e);
    if (rc == 0) {
        start = s;
        end = e;
    }
    return rc;
}

// ---- Playing -------------------------------------------------------------------

void CLocalFilePlay::QueueReadLocked()
{
    m_bReading = true;
    if (sl_task_add(&CLocalFilePlay::ReadWorkItem, this) != 0) {
        m_bReading = false;
        m_readIdle.notify_all();
    }
}

int CLocalFilePlay::StartPlay()
{
    if (m_bPlaying.load())
        return 0;
    CNetStreamPlay::StartPlay();
    std::lock_guard<std::mutex> lock(m_readMutex);
    m_bReadAllowed = true;
    m_bReadEnded = false;
    m_bResumeWanted = false;
    if (!m_bReading)
        QueueReadLocked();
    return 0;
}

int CLocalFilePlay::StopPlay()
{
    if (!m_bPlaying.load())
        return 0;
    // Reading stops before the queue is emptied: a frame read meanwhile
    // would otherwise survive the stop and play after a seek.
    {
        std::unique_lock<std::mutex> lock(m_readMutex);
        m_bReadAllowed = false;
        m_readIdle.wait(lock, [this] { return !m_bReading; });
    }
    return CNetStreamPlay::StopPlay();
}

bool CLocalFilePlay::GetFrame(Frame*& frame)
{
    const bool drained = CNetStreamPlay::GetFrame(frame);
    if (drained) {
        std::lock_guard<std::mutex> lock(m_readMutex);
        if (m_bReadAllowed && !m_bReadEnded) {
            if (m_bReading)
                m_bResumeWanted = true; // the item is still on its way out
            else
                QueueReadLocked();
        }
    }
    return drained;
}

long CLocalFilePlay::ReadWorkItem(void* self)
{
    static_cast<CLocalFilePlay*>(self)->Read();
    return 0;
}

bool CLocalFilePlay::ReadNextLocked(int& size)
{
    while (m_pReader) {
        size = kFrameBufferSize;
        if (m_pReader->ReadFrame(m_pFrameBuf.get(), size) == 0)
            return true;
        // The end of this file: on with the next entries of the list that
        // open; the last file stays open for seeks back into it.
        if (!OpenListFromLocked(m_nCurrent + 1))
            return false;
    }
    return false;
}

void CLocalFilePlay::Read()
{
    bool ended = false;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_readMutex);
            if (!m_bReadAllowed)
                break;
        }
        int size = 0;
        bool more;
        {
            tq_lock_guard<tq_mutex> lock(m_readerMutex);
            more = ReadNextLocked(size);
        }
        if (!more) {
            // Only the real end of the data ends the stream; a stop is no end
            // (an end queued then would end the playback after a seek).
            InputNetFrame(nullptr, 0);
            ended = true;
            break;
        }
        if (InputNetFrame(reinterpret_cast<__TQ_FRAME_S__*>(m_pFrameBuf.get()), size) != 0) {
            // More than 250 frames wait: pause until decoding has taken them
            // down, unless that has already happened.
            std::lock_guard<std::mutex> lock(m_readMutex);
            if (!(m_bResumeWanted && m_bReadAllowed))
                break;
            m_bResumeWanted = false;
        }
    }
    std::lock_guard<std::mutex> lock(m_readMutex);
    m_bReading = false;
    m_bResumeWanted = false;
    if (ended)
        m_bReadEnded = true;
    m_readIdle.notify_all();
    // Nothing of this object is touched past the unlock.
}

// ---- Seeking ---------------------------------------------------------------------

int CLocalFilePlay::SetCurPlayedTime(uint64_t time)
{
    {
        tq_lock_guard<tq_mutex> lock(m_readerMutex);
        if (!m_pReader)
            return -1;
    }
    const bool sound = IsSoundOn();
    StopPlay();
    {
        tq_lock_guard<tq_mutex> lock(m_readerMutex);
        if (m_pReader)
            m_pReader->SeekByTime(time);
    }
    StartPlay();
    if (sound)
        OpenSound();
    return 0;
}

int CLocalFilePlay::SetCurPlayedTimeEx(uint64_t time)
{
    const bool sound = IsSoundOn();
    StopPlay();
    {
        tq_lock_guard<tq_mutex> lock(m_readerMutex);
        m_pReader.reset();
        bool open = false;
        for (size_t i = 0; i < m_files.size() && !open; ++i) {
            const FileEntry& e = m_files[i];
            if (e.end <= time)
                continue;
            // A time in the gap before a file starts that file at its beginning.
            if (time < e.start)
                time = e.start;
            m_nCurrent = i;
            open = OpenReaderLocked(e.path) == 0;
        }
        if (!open)
            return 0; // past the last file: stopped, nothing open
        m_pReader->SeekByTime(time);
    }
    StartPlay();
    if (sound)
        OpenSound();
    return 0;
}

// ---- Pictures ---------------------------------------------------------------------

int CLocalFilePlay::GetPosImage(uint64_t time, const char* path, IMAGE_INFO* info)
{
    // While playing the read work item owns the reader and the frame buffer.
    if (m_bPlaying.load())
        return -1;
    if (info && (!info->completion || !info->allocator))
        return -1;
    tq_lock_guard<tq_mutex> lock(m_readerMutex);
    if (!m_pReader)
        return -1;
    // The key frame at or before the time: for a refresh ('V') position,
    // the 'I' frame it refers to.
    int size = kFrameBufferSize;
    if (m_pReader->SeekByTime(time) != 0 || m_pReader->ReadFrame(m_pFrameBuf.get(), size) != 0)
        return -1;
    auto* frame = reinterpret_cast<__TQ_FRAME_S__*>(m_pFrameBuf.get());
    std::unique_ptr<CBaseDecoder> decoder = TQCreateDecoder(frame->codec);
    __TQ_DEC_FRAME_S__ pic{};
    if (!decoder || decoder->DecodeFrameAU(frame, &pic) != 0)
        return -1;

    if (!info) {
        if (!path)
            return -1;
        return tqplay::SaveImageWithoutLock(&pic, path) ? 0 : -1;
    }
    const int width = int(pic.width);
    const int height = int(pic.height);
    ImageHandle* image = info->allocator(width, height, info->context);
    if (!image || !image->pixels)
        return -1;
    yuv420_2_rgb8888(static_cast<uint32_t*>(image->pixels), pic.y, pic.u, pic.v, width, height,
                     int(pic.yPitch), int(pic.uvPitch), width * 4);
    info->completion(image->image, info->value, 0, info->user);
    return 0;
}

int CLocalFilePlay::CreatePicbylocalFile(TQFILE_INFOEx* info)
{
    if (!info || !info->path || OpenPlayFile(info->path) != 0)
        return -1;
    uint64_t start = 0, end = 0;
    int rc = GetPlayFileTimeRange(start, end);
    if (rc == 0)
        rc = GetPosImage(start, info->picturePath, nullptr);
    ClosePlayFile();
    return rc;
}

// ---- Conversion -------------------------------------------------------------------

int CLocalFilePlay::PlayConvertFileStart(const char* source, const char* target, void* user,
                                         TQPlayProgressCallback progress)
{
    if (m_bPlaying.load())
        return -1;
    return m_converter.Start(source, target, user, progress);
}

int CLocalFilePlay::PlayConvertFileStop()
{
    return m_converter.Stop();
}
