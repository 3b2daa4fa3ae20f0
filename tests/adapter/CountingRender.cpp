/*
 * Counts renderers and the pictures handed to them, keyed by view pointer, in statics that one
 * mutex guards, so totals can be read whichever thread adds to them.
 */
#include "CountingRender.h"

#include "Video/RenderFactory.h"

std::mutex CountingRender::s_mutex;
std::map<const void*, int> CountingRender::s_pictures;
std::map<const void*, int> CountingRender::s_made;
int CountingRender::s_alive = 0;

CountingRender::CountingRender(void* view) : CBaseRender(view)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    ++s_made[view];
    ++s_alive;
}

CountingRender::~CountingRender()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    --s_alive;
}

int CountingRender::Update(__TQ_DEC_FRAME_S__* p)
{
    // A null picture, or one without y data, is turned away before the count, so pictures() holds
    // accepted ones only.
    if (!p || !p->y)
        return -1;
    SetPicSize(int(p->width), int(p->height));
    std::lock_guard<std::mutex> lock(s_mutex);
    ++s_pictures[View()];
    return 0;
}

CBaseRender* CountingRender::Create(void* view)
{
    return new CountingRender(view);
}

void CountingRender::Install()
{
    TQSetRenderFactory(&CountingRender::Create);
}

void CountingRender::Uninstall()
{
    TQSetRenderFactory(nullptr);
}

int CountingRender::pictures(const void* view)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    auto it = s_pictures.find(view);
    // Looked up with find, since operator[] would add an entry for a view that was merely asked
    // about.
    return it == s_pictures.end() ? 0 : it->second;
}

int CountingRender::made(const void* view)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    auto it = s_made.find(view);
    return it == s_made.end() ? 0 : it->second;
}

int CountingRender::alive()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_alive;
}
