#include "NetStreamPlay.h"

std::atomic<int64_t> CNetStreamPlay::s_lack_resource{0};
std::atomic<int> CNetStreamPlay::s_total_player{0};
bool CNetStreamPlay::s_has_send_to_app = false;
tq_mutex CNetStreamPlay::s_mutex_has_send_to_app;
int CNetStreamPlay::s_nDrawType = 0;

void CNetStreamPlay::ClearFlag(int flags)
{
    if (flags & 1)
        s_lack_resource.store(0);
    tq_lock_guard<tq_mutex> lock(s_mutex_has_send_to_app);
    s_has_send_to_app = false;
}
