// A preview adapter for offscreen page tests: it hands out stream records of
// its own, records every call, and keeps the overlay callback so a test can
// run a drawing pass without a view.
#pragma once

#include <PreviewAdapter.h>
#include <TQSeam.h>

#include <QString>

#include <deque>
#include <vector>

class FakePreviewAdapter : public PreviewAdapter
{
public:
    struct Start
    {
        void* handle;
        QTQNetPreviewParam net;
        QWidget* widget;
    };
    struct Osd
    {
        bool removed;
        int slot;
        __osd_info_t item;
        QString text() const { return QString::fromUtf8(item.text); }
    };

    FakePreviewAdapter() { TQSeam<PreviewAdapter>::add(this); }
    ~FakePreviewAdapter() override { TQSeam<PreviewAdapter>::remove(this); }

    bool refuse = false;
    uint64_t playedUs = 0;
    std::vector<Start> starts;
    std::vector<_TQ_PREVIEW_*> stops;
    int repaints = 0;
    std::vector<Osd> osd;
    QTQDrawCallback callback = nullptr;
    void* callbackUser = nullptr;
    int live = 0; // records started and not stopped

    _TQ_PREVIEW_* startPreview(void* handle, const QTQNetPreviewParam* net, const PlayPreviewParam* play) override
    {
        starts.push_back({handle, *net, play->widget});
        if (refuse)
            return nullptr;
        m_records.emplace_back();
        _TQ_PREVIEW_* r = &m_records.back();
        r->play = reinterpret_cast<void*>(uintptr_t(0x1000 + m_records.size()));
        ++live;
        return r;
    }
    void stopPreview(void*, _TQ_PREVIEW_* record) override
    {
        stops.push_back(record);
        --live;
        callback = nullptr;
        callbackUser = nullptr;
    }
    int registerDrawFun(void*, unsigned long, QTQDrawCallback fun, void* user, QWidget*) override
    {
        callback = fun;
        callbackUser = user;
        return 0;
    }
    int repaint(void*, unsigned long) override { return ++repaints, 0; }
    uint64_t curPlayedTime(void*, unsigned long) override { return playedUs; }
    int setOsd(void*, unsigned long, int slot, __osd_info_t* item) override
    {
        osd.push_back({false, slot, *item});
        return 0;
    }
    int removeOsd(void*, unsigned long, int slot) override
    {
        osd.push_back({true, slot, {}});
        return 0;
    }

    // One pass of the view's drawing, without a GL context: only the text
    // items reach the adapter.
    void draw(unsigned width = 375, unsigned height = 300)
    {
        if (callback)
            callback(nullptr, width, height, callbackUser, 0, 0);
    }

private:
    std::deque<_TQ_PREVIEW_> m_records;
};
