// AVI record files (suffix "avi..."): H.264 or H.265 video and G.711/G.726/
// PCM audio packets that common players read, with every frame's own header
// stored beside its chunk so that the system reads its frames back whole.
#pragma once

#include "BaseRecordFile.h"

struct avi_t;

class CTQAVIRecordFile : public CBaseRecordFile {
public:
    CTQAVIRecordFile();
    ~CTQAVIRecordFile() override;

    int Open(const char* path, bool forRead) override;
    int Close() override;
    int ReadFrame(void* frame, int& size) override;
    int WriteFrame(void* frame, int& size) override;
    int SeekByTime(unsigned long long time) override;
    int GetTimeRange(unsigned long long& start, unsigned long long& end) override;

    // The AVI audio format values for the first audio frame of a recording
    // (public for the layout tests).
    struct AudioFormat {
        uint16_t formatTag;
        uint16_t channels;
        uint32_t sampleRate;
        uint16_t bitsPerSample;
        uint16_t blockAlign;
        uint32_t bitRate;
    };
    static AudioFormat AudioFormatOf(const unsigned char* header);

private:
    int WriteAudio(const unsigned char* frame);

    avi_t* m_avi = nullptr;
};
