#include "SdkSpy.h"

#include <cassert>

SdkSpy* SdkSpy::current = nullptr;

// A counted entry: a captureless generic lambda takes the entry's exact type.
#define SPY(name)                                                                           \
    m_table.name = [](auto... a) {                                                          \
        SdkSpy::current->hit(#name);                                                        \
        return SdkSpy::current->next.name(a...);                                            \
    }

SdkSpy::SdkSpy() : next(QTQRealSdk())
{
    assert(!current);
    current = this;
    SPY(TQNetInit);
    SPY(TQNetRelease);
    SPY(TQNetSetEncription);
    SPY(TQNetConnectionStart);
    SPY(TQNetConnectionStartEx);
    SPY(TQNetConnectionStop);
    SPY(TQNetGetDevInfo);
    SPY(TQNetAlarmSubscribe);
    SPY(TQNetStartPreview);
    SPY(TQNetStopPreview);
    SPY(TQPlayInitPlayLib);
    SPY(TQPlayDeinitPlayLib);
    SPY(TQPlayClearFlag);
    SPY(TQPlayCreatePlayInstance);
    SPY(TQPlayDestroyPlayInstance);
    SPY(TQPlaySetPlayWnd);
    SPY(TQPlayStartPlay);
    SPY(TQPlayStopPlay);
    SPY(TQPlaySetCushionRange);
    SPY(TQPlayInputNetFrame);
    SPY(TQPlaySetCallbackMessageEx);
    SPY(TQPlaySetCrossDayCallbackMessageEx);
    SPY(TQPlayImageCallback);
    SPY(TQPlayQtViewInstall);
    static_assert(sizeof(QTQSdkTable) == 24 * sizeof(void*), "every entry of the table is spied on");
    QTQSetSdkTable(&m_table);
}

SdkSpy::~SdkSpy()
{
    QTQSetSdkTable(nullptr);
    current = nullptr;
}

void SdkSpy::hit(const char* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.emplace_back(name);
}

int SdkSpy::count(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const std::string& c : m_calls)
        n += c == name ? 1 : 0;
    return n;
}

int SdkSpy::total() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_calls.size());
}

std::vector<std::string> SdkSpy::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void SdkSpy::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}
