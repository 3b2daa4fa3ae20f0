// The network SDK's trace: twelve category switches read from the trace
// settings file, and one append-only trace file shared by every session.
#pragma once

#include <atomic>
#include <string>

namespace tqnet {

enum class TraceCategory {
    NetErr,
    BroadcastStatus,
    ConnStatus,
    LoginStatus,
    MsgStatus,
    PreviewStatus,
    FrameData,
    RecordPlayStatus,
    DualtalkStatus,
    DownloadRecordStatus,
    RemoteUpgradeStatus,
    RemoteParamImportStatus,
    Count
};

class TQNetLog {
public:
    // Reads the "TQNetLogConig" section of path and opens the trace file when
    // any switch is on and a log path is given. A missing or unreadable file
    // leaves every switch off. Returns whether the trace file is open.
    static bool Configure(const std::string& settingsPath);
    // Closes the trace file and switches every category off.
    static void Close();

    static bool Enabled(TraceCategory c)
    {
        return s_switch[int(c)].load(std::memory_order_relaxed);
    }
    static void SetEnabled(TraceCategory c, bool on);
    static const char* CategoryName(TraceCategory c);

    // One trace record: "<module>.<category> <local time>:" then the message,
    // cut to 1023 characters, a newline, flushed. Nothing while no file is open.
    static void Write(const char* module, TraceCategory c, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    // The record as it would be written (without the newline); for tests.
    static std::string Format(const char* module, TraceCategory c, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    // tqnet_trace.ini in the executable's folder.
    static std::string DefaultSettingsPath();

private:
    static std::atomic<bool> s_switch[int(TraceCategory::Count)];
};

} // namespace tqnet

// Writes a trace record when its category is switched on; the arguments are
// not evaluated otherwise.
#define TQNET_TRACE(cat, ...)                                                          \
    do {                                                                               \
        if (::tqnet::TQNetLog::Enabled(::tqnet::TraceCategory::cat))                   \
            ::tqnet::TQNetLog::Write("TQNetLog", ::tqnet::TraceCategory::cat, __VA_ARGS__); \
    } while (0)
