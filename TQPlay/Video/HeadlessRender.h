// A renderer that shows nothing: it keeps the picture size and counts the
// pictures. Used where no view layer is installed (servers, benchmarks).
#pragma once

#include "BaseRender.h"

#include <atomic>

class CHeadlessRender : public CBaseRender {
public:
    explicit CHeadlessRender(void* view) : CBaseRender(view) {}

    int Update(__TQ_DEC_FRAME_S__* picture) override
    {
        if (!picture)
            return -1;
        SetPicSize(int(picture->width), int(picture->height));
        m_nPictures.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }

    long pictures() const { return m_nPictures.load(std::memory_order_relaxed); }

private:
    std::atomic<long> m_nPictures{0};
};
