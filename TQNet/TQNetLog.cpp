/*
 * Writes trace records to one shared file, filtered by a switch for each category. Configure loads
 * the switches and opens the file; the trace macro tests a switch without locking and calls Write
 * only when it is on. Write builds the record in a buffer of its own, then takes the mutex to
 * append it. The mutex guards the file pointer against Configure and Close, while the switches are
 * atomics outside it. A switch that is on therefore does not imply an open file, and Write checks
 * again.
 */
#include "TQNetLog.h"

#include "TQNetState.h"
#include "Threadpool/tq_sync.h"

#include <INIReader.h>
#include <OwnerOnlyFile.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace tqnet {

namespace {

// The longest record in characters; buffers are one byte larger for the terminator.
constexpr int kRecordMax = 1023;

struct CategoryInfo {
    const char* name;
    const char* key;
};

// Indexed by int(TraceCategory), so the rows must keep the order of the enum. The name goes into
// the records, the key is looked up in the settings file.
const CategoryInfo kCategories[int(TraceCategory::Count)] = {
    {"NetErr", "gEnableNetErr"},
    {"BroadcastStatus", "gEnableBroadcastStatus"},
    {"ConnStatus", "gEnableConnStatus"},
    {"LoginStatus", "gEnableLoginStatus"},
    {"MsgStatus", "gEnableMsgStatus"},
    {"PreviewStatus", "gEnablePreviewStatus"},
    {"FrameData", "gEnableFrameData"},
    {"RecordPlayStatus", "gEnableRecordPlayStatus"},
    {"DualtalkStatus", "gEnableDualtalkStatus"},
    {"DownloadRecordStatus", "gEnableDownloadRecordStatus"},
    {"RemoteUpgradeStatus", "gEnableRemoteUpgradeStatus"},
    {"RemoteParamImportStatus", "gEnableRemoteParamImportStatus"},
};

tq_mutex mCSTQNetLogFile;
FILE* gTQNetLogFile = nullptr;

// Prefix and message within one 1024-byte buffer, cut to 1023 characters.
int FormatRecord(char* buf, const char* module, TraceCategory c, const char* format,
                 va_list args)
{
    const time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    int n = snprintf(buf, kRecordMax + 1, "%s.%s %04d-%02d-%02d %02d:%02d:%02d:", module,
                     kCategories[int(c)].name, tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday,
                     tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
    if (n < 0)
        return 0;
    // snprintf returns the length it wanted, not what it wrote, so n can pass the limit; the
    // message is then left out.
    if (n < kRecordMax) {
        // With a prefix of 50 characters, 974 bytes remain, terminator included. A message of 2000
        // makes n 2050, which is cut to 1023 below, the number really written.
        const int m = vsnprintf(buf + n, size_t(kRecordMax + 1 - n), format, args);
        if (m > 0)
            n += m;
    }
    if (n > kRecordMax)
        n = kRecordMax;
    buf[n] = '\0';
    return n;
}

} // namespace

std::atomic<bool> TQNetLog::s_switch[int(TraceCategory::Count)];

bool TQNetLog::Configure(const std::string& settingsPath)
{
    INIReader reader(settingsPath);
    bool any = false;
    for (int i = 0; i < int(TraceCategory::Count); ++i) {
        // A file that failed to parse turns each switch off, and so does a missing key.
        const bool on = reader.ParseError() == 0
            && reader.GetBoolean("TQNetLogConig", kCategories[i].key, false);
        s_switch[i].store(on, std::memory_order_relaxed);
        any = any || on;
    }
    const std::string path =
        reader.ParseError() == 0 ? reader.Get("TQNetLogConig", "log_path", "") : std::string();

    // Held from closing the old file to opening the new one, so that no Write can use a closed
    // file.
    tq_lock_guard<tq_mutex> lock(mCSTQNetLogFile);
    if (gTQNetLogFile) {
        fclose(gTQNetLogFile);
        gTQNetLogFile = nullptr;
    }
    // Opened for appending, so records of earlier runs stay. Without a path the switches keep
    // their values but nothing is written.
    if (any && !path.empty())
        gTQNetLogFile = tqfile::openOwnerOnly(path.c_str(), "a");
    return gTQNetLogFile != nullptr;
}

void TQNetLog::Close()
{
    // Switches go off first, which stops new records early. A Write already past its switch test
    // waits for the mutex and then finds no file.
    for (auto& s : s_switch)
        s.store(false, std::memory_order_relaxed);
    tq_lock_guard<tq_mutex> lock(mCSTQNetLogFile);
    if (gTQNetLogFile) {
        fclose(gTQNetLogFile);
        gTQNetLogFile = nullptr;
    }
}

// Changes the switch only; it opens no file, so records appear only if Configure has opened one.
void TQNetLog::SetEnabled(TraceCategory c, bool on)
{
    s_switch[int(c)].store(on, std::memory_order_relaxed);
}

const char* TQNetLog::CategoryName(TraceCategory c)
{
    return kCategories[int(c)].name;
}

void TQNetLog::Write(const char* module, TraceCategory c, const char* format, ...)
{
    char buf[kRecordMax + 1];
    va_list args;
    va_start(args, format);
    // Formatted before the lock is taken, so threads wait for each other only while writing.
    const int n = FormatRecord(buf, module, c, format, args);
    va_end(args);

    tq_lock_guard<tq_mutex> lock(mCSTQNetLogFile);
    if (!gTQNetLogFile)
        return;
    fwrite(buf, 1, size_t(n), gTQNetLogFile);
    fputc('\n', gTQNetLogFile);
    // Flushed for each record, so that a later crash of the program does not lose it in the
    // stream's buffer.
    fflush(gTQNetLogFile);
}

std::string TQNetLog::Format(const char* module, TraceCategory c, const char* format, ...)
{
    char buf[kRecordMax + 1];
    va_list args;
    va_start(args, format);
    // Shares FormatRecord with Write but looks at neither the switch nor the file.
    const int n = FormatRecord(buf, module, c, format, args);
    va_end(args);
    return std::string(buf, size_t(n));
}

std::string TQNetLog::DefaultSettingsPath()
{
    return FileBesideExecutable("tqnet_trace.ini");
}

} // namespace tqnet
