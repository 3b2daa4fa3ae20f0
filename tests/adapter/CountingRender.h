// A renderer that counts the decoded pictures the play SDK hands it, per
// view (the QWidget* the adapter passed on). Installed as the play SDK's
// renderer factory where no OpenGL is at hand.
#pragma once

#include "Video/BaseRender.h"

#include <map>
#include <mutex>

class CountingRender : public CBaseRender {
public:
    explicit CountingRender(void* view);
    ~CountingRender() override;
    int Update(__TQ_DEC_FRAME_S__* picture) override;

    static CBaseRender* Create(void* view);
    static void Install();   // renderers made from now on count
    static void Uninstall();

    static int pictures(const void* view); // shown into the view so far
    static int made(const void* view);     // renderers made for the view
    static int alive();                    // renderers not yet destroyed

private:
    static std::mutex s_mutex;
    static std::map<const void*, int> s_pictures;
    static std::map<const void*, int> s_made;
    static int s_alive;
};
