// A PCM source on the default PulseAudio source: one record stream per Open,
// delivering about every 60 ms.
#pragma once

#include "PcmDevice.h"

#include <pulse/pulseaudio.h>

class CPulsePcmSource : public CPcmSource {
public:
    CPulsePcmSource() = default;
    ~CPulsePcmSource() override;

    int Open(const TQPcmFormat& format, Delivered delivered, void* user) override;
    void Close() override;

private:
    static void OnRead(pa_stream* s, size_t bytes, void* self);
    void CloseLocked();

    pa_stream* m_stream = nullptr;
    Delivered m_delivered = nullptr;
    void* m_user = nullptr;
};
