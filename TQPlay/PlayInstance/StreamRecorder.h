// Records the stream a play instance receives into record files. A file is
// made by the class its path's suffix names and begins with a key frame (for
// a refresh frame, with the key frame it refers to), whose picture becomes
// the recording's cover picture. A switch to the next file waits for a key
// frame; a next file that cannot be made leaves the recording in the current
// one and is tried again at the next key frame.
//
// The instance calls it under its queue mutex, on the thread that delivers
// the frame. What a call has to report is counted in Notes, which the
// instance delivers once the mutex is released: the receiver may call
// straight back into the instance.
#pragma once

#include "TQPlay.h"

#include <cstdint>
#include <memory>
#include <string>

class CBaseRecordFile;

class CStreamRecorder {
public:
    struct Notes {
        int switchFailed = 0; // message 31
        int writeFailed = 0;  // message 32
        int crossDay = 0;     // the cross-day callback
    };

    CStreamRecorder();
    ~CStreamRecorder();
    CStreamRecorder(const CStreamRecorder&) = delete;
    CStreamRecorder& operator=(const CStreamRecorder&) = delete;

    bool Recording() const { return m_bRecording; }

    // Begins a recording into path, dropping a switch armed for an earlier
    // one; coverPath, when given, receives the first key frame's picture.
    // False when the path names no file class or the file cannot be made.
    bool Start(const char* path, const char* coverPath);
    // Writes one frame of a recording. lastI is the last key frame the
    // stream brought, which a refresh frame refers to; null before the first.
    void Write(__TQ_FRAME_S__* frame, __TQ_FRAME_S__* lastI, Notes& notes);
    // Ends the recording and closes its file; start and end receive the
    // file's own account of the time it stored, when it kept one. A switch
    // still armed is dropped either way.
    void Stop(Notes& notes, uint64_t* start, uint64_t* end);
    // Closes a file still being recorded without a word: its instance goes.
    void Drop();
    // The next file of the recording, taken at the next key frame. -1 while
    // a switch is pending, or for a path that names no file class.
    int ArmSwitch(const char* path, int value);
    // The current file's time range; false without a file or a range.
    bool TimeRange(uint64_t& start, uint64_t& end) const;

private:
    void SwitchFile(Notes& notes);
    void CloseFile(Notes& notes, uint64_t* start, uint64_t* end);
    void MakeCoverPicture(__TQ_FRAME_S__* frame, __TQ_FRAME_S__* lastI);

    std::unique_ptr<CBaseRecordFile> m_pFile;
    bool m_bRecording = false;
    bool m_bSwitchPending = false;
    std::string m_switchPath;
    int m_nSwitchValue = 0; // kept for the caller, never read
    bool m_bKeyPending = true;
    std::string m_coverPath;
};
