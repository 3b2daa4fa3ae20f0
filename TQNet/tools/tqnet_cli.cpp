// tqnet_cli: connects to one device, logs in and prints every status of the
// session until interrupted (or for the given number of seconds); with an
// action, runs it once logged in and ends with it; or searches the local
// networks for devices and prints what answers.
//
//   tqnet_cli [--scramble] [--sha256] [--once] [--seconds N] [ACTION] host port user password
//   tqnet_cli [...] --login-type N --id ID [--id-server HOST] [--tunnels FILE] [ACTION] port user password
//   tqnet_cli --search [--option N]
//
// Actions (times as "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-ddThh:mm:ss"):
//   --play CHANNEL FROM TO             plays the recordings, one line per second
//   --download CHANNEL FROM TO FILE    downloads the recordings found in the span into
//                                      FILE (FILE-2, FILE-3... before its suffix for more)
//   --upgrade KIND FILE [--mask M]     sends firmware (kinds 0-5; M: camera channel bits)
//   --snapshot CHANNEL FILE            has the device take a picture into FILE
//
// A device reached by ID is looked up (login type 1 or 10, through the ID
// server) or tunnelled (2, 5, 7, 9, through the devices of the tunnel
// settings file; tqnet_p2p.ini beside the program unless --tunnels names one).
#include "TQNet.h"
#include "TQNetState.h"
#include "p2p/P2PSettings.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

// Wraps the playback handle: Play fills it from TQNetStartRecordPlayEx and passes its address to
// TQNetStopRecordPlay.
struct _TQ_PREVIEW_ {
    void* handle;
};

namespace {

// Polled by the wait loops of main, Play, Download and Upgrade, so that an interrupt still reaches
// their stop calls.
std::atomic<bool> g_quit{false};
// Follows the session: OnStatus sets it at login and clears it on close. main waits for it before
// an action; a running action does not look at it again.
std::atomic<bool> g_loggedIn{false};
// Ends the wait of Download or Upgrade. Both can share it without a reset because a run accepts at
// most one action.
std::atomic<bool> g_done{false};
DevConnection* g_conn = nullptr;

// Sets the flag and nothing more, as little else is allowed inside a signal handler. The loops
// notice it at their next poll: within 100 ms, or a second in Play.
void OnSignal(int)
{
    g_quit = true;
}

// Local time of day; the nanoseconds are cut to whole milliseconds, so 7,900,000 ns prints as
// .007.
void Stamp(char* buf, size_t n)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    localtime_r(&ts.tv_sec, &t);
    snprintf(buf, n, "%02d:%02d:%02d.%03ld", t.tm_hour, t.tm_min, t.tm_sec, ts.tv_nsec / 1000000);
}

// The attribute has the compiler check each call's arguments against its format string.
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    // Keeps stamp, text and newline together as one line when callers on different threads print
    // at once.
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    char when[32];
    Stamp(when, sizeof when);
    printf("%s ", when);
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    // Shows each line at once even when stdout is a pipe or a file, where it would otherwise sit
    // in the buffer.
    fflush(stdout);
}

void OnStatus(uint32_t status, void*)
{
    Say("status %u %s", status, tqnet::StatusName(status));
    if (status == TQNetMsgLoginSuccess && g_conn) {
        LoginRsp rsp;
        if (TQNetGetDevInfo(g_conn, &rsp, sizeof rsp))
            Say("  device code %016llx, user key %u", static_cast<unsigned long long>(rsp.devCode),
                rsp.userKey);
        // Set after the device lines are printed, so they come before the output of an action
        // waiting in main. It is set even when the device information could not be read.
        g_loggedIn = true;
    }
    if (status == TQNetMsgConnectClosed)
        g_loggedIn = false;
}

void OnAlarm(uint16_t kind, void*, uint32_t length, void*)
{
    // Prints the kind and size only; the report's content is not read.
    Say("report kind %u, %u bytes", unsigned(kind), length);
}

bool ParseTime(const char* text, TQNetRecordTime& out)
{
    int y, mo, d, h, mi, s;
    // The separator is a run of spaces or T that is matched but not stored, so a full match counts
    // 6. "2024-05-01T08:30:00" gives 2024, 5, 1, 8, 30, 0.
    if (sscanf(text, "%d-%d-%d%*[ T]%d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return false;
    out = TQNetRecordTime{uint16_t(y), uint8_t(mo), uint8_t(d), uint8_t(h), uint8_t(mi), uint8_t(s), 0};
    return true;
}

std::string TimeText(const TQNetRecordTime& t)
{
    char text[32];
    snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour,
             t.minute, t.second);
    return text;
}

// --- play

struct PlayCounts {
    // Written by OnPlayData and read once a second by Play. Each counter is atomic by itself, not
    // the group, so one printed line may mix the counts of neighbouring frames.
    std::atomic<uint64_t> frames{0}, keys{0}, audio{0}, bytes{0}, lastTimeUs{0};
    std::atomic<bool> end{false};
};
PlayCounts g_play;

bool OnPlayData(void* data, uint32_t length, void*)
{
    // A null frame marks the end of the recordings; it is not counted and makes Play leave its
    // loop.
    if (!data) {
        g_play.end = true;
        return true;
    }
    const auto* f = static_cast<const uint8_t*>(data);
    ++g_play.frames;
    g_play.bytes += length;
    // Byte 4 of a frame is its type letter. Letters other than I, V and A count in the total only.
    if (f[4] == 'I' || f[4] == 'V')
        ++g_play.keys;
    if (f[4] == 'A')
        ++g_play.audio;
    uint64_t t;
    // The time is a 64-bit count of microseconds at offset 16, copied out bytewise so that the
    // frame needs no particular alignment.
    memcpy(&t, f + 16, 8);
    g_play.lastTimeUs = t;
    return true;
}

// Runs until the recordings end, the seconds run out or the user interrupts, and returns 0 for all
// three; 1 means that playback did not start.
int Play(uint32_t channel, const TQNetRecordTime& from, const TQNetRecordTime& to, long seconds)
{
    TQNetRecordPlayParamEx p{};
    p.channel = channel;
    p.recordType = 0xFFFFFFFFu;
    p.start = from;
    p.end = to;
    // Its statuses come through the connection's callback.
    p.dataCallback = OnPlayData;
    _TQ_PREVIEW_ play{TQNetStartRecordPlayEx(g_conn, &p)};
    if (!play.handle) {
        Say("playback could not be started");
        return 1;
    }
    // Zero stands for no time limit, which the loop tests before comparing clocks.
    const time_t until = seconds > 0 ? time(nullptr) + seconds : 0;
    while (!g_quit && !g_play.end && (until == 0 || time(nullptr) < until)) {
        sleep(1);
        const uint64_t frames = g_play.frames;
        // gmtime_r applies no time zone, so the frame's time is printed as it stands: 90,500,000
        // us becomes 90 s, shown as 00:01:30. Until a frame has arrived the line shows 1970-01-01.
        const time_t at = time_t(g_play.lastTimeUs / 1000000);
        tm t{};
        gmtime_r(&at, &t);
        Say("%llu frames (%llu key, %llu audio), %llu bytes; at %04d-%02d-%02d %02d:%02d:%02d",
            static_cast<unsigned long long>(frames), static_cast<unsigned long long>(g_play.keys.load()),
            static_cast<unsigned long long>(g_play.audio.load()),
            static_cast<unsigned long long>(g_play.bytes.load()), t.tm_year + 1900, t.tm_mon + 1,
            t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    }
    if (g_play.end)
        Say("end of the recordings after %llu frames", static_cast<unsigned long long>(g_play.frames.load()));
    TQNetStopRecordPlay(&play);
    return 0;
}

// --- download

void OnDownload(uint32_t status, uint32_t value, uint32_t file, void*)
{
    // File numbers count from 0 here and are printed from 1, matching the "recording" lines that
    // Download prints beforehand.
    if (status == TQNetMsgDownloadRecordPercent)
        Say("file %u: %u%%", file + 1, value);
    else
        Say("status %u %s", status, tqnet::StatusName(status));
    // The one status that ends Download's wait; the others are only printed.
    if (status == TQNetMsgDownloadRecordClosed)
        g_done = true;
}

// Collected by OnRecord during the search, then handed to the download by pointer. It must not
// grow while the download runs, since growth could move the records.
std::vector<RecordDetailRsp> g_records;

// The user pointer is the vector to fill, as set in Download. A call without a record adds
// nothing.
void OnRecord(const RecordDetailRsp* r, void* user)
{
    if (r)
        static_cast<std::vector<RecordDetailRsp>*>(user)->push_back(*r);
}

// For n = 1, "clip.mp4" becomes "clip-2.mp4"; n = 0 keeps the name as given.
std::string NumberedPath(const std::string& path, size_t n)
{
    if (n == 0)
        return path;
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    const std::string tag = "-" + std::to_string(n + 1);
    // A dot before the last slash belongs to a directory, so "rec.d/clip" has no suffix and
    // becomes "rec.d/clip-2".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + tag;
    return path.substr(0, dot) + tag + path.substr(dot);
}

// Searches the span, gives each recording found its own file name, then downloads them all in one
// request. The names are all checked before the download starts, so one that is too long leaves
// nothing half fetched.
int Download(uint32_t channel, const TQNetRecordTime& from, const TQNetRecordTime& to, const char* file)
{
    TQNetQueryRecordParamEx q{};
    q.kind = 101;
    const uint32_t kind = 101, types = 0xFFFFFFFFu;
    // Layout of the query body: kind at 0, channel at 4, start time at 8, end time at 16 and type
    // mask at 24; the times take 8 bytes each.
    memcpy(q.body, &kind, 4);
    memcpy(q.body + 4, &channel, 4);
    memcpy(q.body + 8, &from, 8);
    memcpy(q.body + 16, &to, 8);
    memcpy(q.body + 24, &types, 4);
    q.detailCallback = OnRecord;
    q.userParam = &g_records; // items come only with a user pointer
    if (!TQNetQueryRecordEx(g_conn, &q)) {
        Say("the record search failed");
        return 1;
    }
    // The records are read straight after the query call, which counts on OnRecord having received
    // them by then.
    if (g_records.empty()) {
        Say("no recordings in the span");
        return 1;
    }
    // One flat block with a fixed slot per recording: path i starts at i * TQNET_PATH_SLOT. The
    // zero fill provides the terminators, since the copy below leaves them out.
    std::vector<char> paths(g_records.size() * TQNET_PATH_SLOT, 0);
    for (size_t i = 0; i < g_records.size(); ++i) {
        const std::string path = NumberedPath(file, i);
        // The longest name accepted has 259 characters, which leaves one for the terminator. A
        // numbered name is tested with its tag included.
        if (path.size() >= 260) {
            Say("the file name is too long");
            return 1;
        }
        memcpy(paths.data() + i * TQNET_PATH_SLOT, path.c_str(), path.size());
        Say("recording %zu: %s - %s, %u bytes -> %s", i + 1, TimeText(g_records[i].start).c_str(),
            TimeText(g_records[i].end).c_str(), g_records[i].length, path.c_str());
    }
    TQNetDownloadRecordParamEx p{};
    p.channel = channel;
    p.records = g_records.data();
    p.paths = paths.data();
    p.count = uint32_t(g_records.size());
    p.callback = OnDownload;
    // The parameters point into g_records and paths; both stay in place until after the stop call
    // below.
    void* download = TQNetStartDownloadRecordEx(g_conn, &p);
    if (!download) {
        Say("the download could not be started");
        return 1;
    }
    while (!g_quit && !g_done)
        usleep(100 * 1000);
    TQNetStopDownloadRecord(&download);
    return 0;
}

// --- upgrade

std::atomic<uint32_t> g_cameras{0};

// The value is a plain percentage for the device's own progress, but for a camera's progress it is
// the address of a record: byte 4 holds the camera number, byte 8 is nonzero once that camera is
// done.
void OnUpgrade(uint32_t status, uintptr_t value, void*)
{
    if (status == TQNetMsgRemoteUpgradeIPCPercent) {
        const auto* r = reinterpret_cast<const uint8_t*>(value);
        Say("camera %u%s", r[4], r[8] ? " done" : "");
        // Shifting a 32-bit value by 32 or more is undefined, hence the bound. With mask 0x5,
        // camera 0 finishing leaves 0x4 and camera 2 finishing leaves 0, which ends the wait.
        if (r[8] && r[4] < 32)
            g_cameras &= ~(1u << r[4]);
        if (g_cameras == 0)
            g_done = true;
        return;
    }
    if (status == TQNetMsgRemoteUpgradePercent)
        Say("%u%%", unsigned(value));
    else
        Say("status %u %s", status, tqnet::StatusName(status));
    // Apart from the two progress statuses, every status that gets here ends the wait, success and
    // failure alike.
    if (status != TQNetMsgRemoteUpgradePercent && status != MsgRemoteUpgradeWriteFlashInProgress)
        g_done = true;
}

int Upgrade(uint32_t kind, char* file, uint32_t mask)
{
    TQNetRemoteUpgradeParam p{};
    p.path = file;
    p.callback = OnUpgrade;
    p.kind = kind;
    p.channelMask = mask;
    // Set before the upgrade starts, so that an early camera report already finds the full mask.
    // Kinds below 4 wait for no cameras.
    g_cameras = kind >= 4 ? mask : 0;
    void* upgrade = TQNetStartRemoteUpgrade(g_conn, &p);
    if (!upgrade) {
        Say("the upgrade could not be started");
        return 1;
    }
    while (!g_quit && !g_done)
        usleep(100 * 1000);
    TQNetStopRemoteUpgrade(&upgrade);
    return 0;
}

// --- snapshot

int Snapshot(uint32_t channel, const char* file)
{
    TQNetDevCaptureParam p{};
    p.channel = channel;
    // A name as long as the field is refused too, as it would leave no room for the terminator.
    if (strlen(file) >= sizeof p.path) {
        Say("the file name is too long");
        return 1;
    }
    strncpy(p.path, file, sizeof p.path - 1);
    // The result comes from the call itself, so unlike the other actions this one has no callback
    // and no polling loop.
    const bool ok = TQNetCapture(g_conn, &p);
    // Both texts take the file name as their single argument.
    Say(ok ? "picture saved to %s" : "no picture (%s)", file);
    return ok ? 0 : 1;
}

// Returns 2 so that main's exit code tells a wrong command line from a failed run, which gives 1.
int Usage()
{
    fprintf(stderr,
            "usage: tqnet_cli [--scramble] [--sha256] [--once] [--seconds N] [ACTION] host port user password\n"
            "       tqnet_cli [...] --login-type N --id ID [--id-server HOST] [--tunnels FILE] [ACTION] port user password\n"
            "       tqnet_cli --search [--option N]\n"
            "actions: --play CHANNEL FROM TO | --download CHANNEL FROM TO FILE |\n"
            "         --upgrade KIND FILE [--mask M] | --snapshot CHANNEL FILE\n"
            "times: \"yyyy-MM-dd hh:mm:ss\" or yyyy-MM-ddThh:mm:ss\n");
    return 2;
}

// A text field of a search answer, printable whatever the device sent.
std::string Field(const char* p, size_t n)
{
    std::string t;
    for (size_t i = 0; i < n && p[i]; ++i)
        t += (p[i] >= 0x20 && p[i] < 0x7F) ? p[i] : '?';
    return t;
}

std::mutex g_searchMutex;
std::condition_variable g_searchDone;
// Guarded by g_searchMutex. OnFound sets it and Search waits on it, so an end that comes before
// the wait begins is not missed.
bool g_searchEnded = false;

void OnFound(const SearchDevRsp* r, void*)
{
    // A null answer means the search is over.
    if (!r) {
        std::lock_guard<std::mutex> lock(g_searchMutex);
        g_searchEnded = true;
        g_searchDone.notify_all();
        return;
    }
    printf("%s:%u mac %s name \"%s\" type %s id %s channels %u version %s\n",
           Field(r->ip, sizeof r->ip).c_str(), unsigned(r->port), Field(r->mac, sizeof r->mac).c_str(),
           Field(r->name, sizeof r->name).c_str(), Field(r->devType, sizeof r->devType).c_str(),
           Field(r->deviceId, sizeof r->deviceId).c_str(), r->channelCount,
           Field(r->version, sizeof r->version).c_str());
    fflush(stdout);
}

// Blocks until OnFound reports the end. main calls it before installing the signal handlers, so an
// interrupt here ends the program by the default action.
int Search(uint8_t option)
{
    TQNetInit();
    TQNetSearchParam p{};
    p.callback = OnFound;
    p.option = option;
    TQNetSearchDev(&p);
    {
        // The inner scope releases the mutex before TQNetRelease is called.
        std::unique_lock<std::mutex> lock(g_searchMutex);
        g_searchDone.wait(lock, [] { return g_searchEnded; });
    }
    printf("search ended\n");
    TQNetRelease();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool scramble = false;
    bool sha = false;
    bool once = false;
    bool search = false;
    long seconds = 0;
    std::string action;
    // The values of the chosen action in command-line order: the channel or upgrade kind first,
    // then times or file.
    std::vector<char*> args;
    uint32_t mask = 0;
    unsigned long option = 0;
    unsigned long loginType = TQNetLoginAddress;
    char* id = nullptr;
    char* idServer = nullptr;
    int i = 1;
    // Takes the n values after the option at i and leaves i on the last one, so the loop's own
    // step moves past it. With argc 5 and i 2, three values would need argv[5], so it refuses and
    // the option ends in Usage.
    auto take = [&](int n) {
        if (i + n >= argc)
            return false;
        for (int k = 1; k <= n; ++k)
            args.push_back(argv[i + k]);
        i += n;
        return true;
    };
    // Options must come before the positional arguments, as the first argument without "--" ends
    // the loop. An option lacking its value, or a second action, falls through to Usage. The mask
    // is read in base 0, so 0x5 and 5 both select channels 0 and 2.
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        if (!strcmp(argv[i], "--search"))
            search = true;
        else if (!strcmp(argv[i], "--option") && i + 1 < argc)
            option = strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--login-type") && i + 1 < argc)
            loginType = strtoul(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--id") && i + 1 < argc)
            id = argv[++i];
        else if (!strcmp(argv[i], "--id-server") && i + 1 < argc)
            idServer = argv[++i];
        else if (!strcmp(argv[i], "--tunnels") && i + 1 < argc)
            tqnet::p2p::P2PSettings::SetPath(argv[++i]);
        else if (!strcmp(argv[i], "--scramble"))
            scramble = true;
        else if (!strcmp(argv[i], "--sha256"))
            sha = true;
        else if (!strcmp(argv[i], "--once"))
            once = true;
        else if (!strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = strtol(argv[++i], nullptr, 10);
        else if (!strcmp(argv[i], "--mask") && i + 1 < argc)
            mask = uint32_t(strtoul(argv[++i], nullptr, 0));
        else if (action.empty() && !strcmp(argv[i], "--play") && take(3))
            action = "play";
        else if (action.empty() && !strcmp(argv[i], "--download") && take(4))
            action = "download";
        else if (action.empty() && !strcmp(argv[i], "--upgrade") && take(2))
            action = "upgrade";
        else if (action.empty() && !strcmp(argv[i], "--snapshot") && take(2))
            action = "snapshot";
        else
            return Usage();
    }
    // A search takes no positional arguments, and its option must fit the 8 bits it is passed in.
    if (search)
        return argc == i && option < 256 ? Search(uint8_t(option)) : Usage();
    // Reached by ID, the ID stands where the address would.
    if ((loginType == TQNetLoginAddress) != (id == nullptr))
        return Usage();
    // Port, user and password always remain; the host is a fourth only when no ID was given.
    if (argc - i != (id ? 3 : 4))
        return Usage();
    // Leaves i on the port in both forms, which the parameters below rely on.
    char* host = id ? id : argv[i++];
    // Play and download both keep their times in args[1] and args[2]. They are parsed before the
    // SDK is initialised, so a mistyped time needs no cleanup.
    TQNetRecordTime from{}, to{};
    if ((action == "play" || action == "download")
        && (!ParseTime(args[1], from) || !ParseTime(args[2], to)))
        return Usage();

    // Installed before the connection starts, so an interrupt from here on runs the stop and
    // release calls at the end.
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    TQNetInit();
    TQNetSetEncription(scramble ? 1 : 0);

    TQNetConnectionParamEx p{};
    p.host = host;
    p.port = uint32_t(strtoul(argv[i], nullptr, 10));
    p.user = argv[i + 1];
    p.password = argv[i + 2];
    p.autoReconnect = once ? 0 : 1;
    p.alarmCallback = OnAlarm;
    // Reports are wanted only when watching the session; during an action they would mix with its
    // output.
    p.alarmSubscribe = action.empty() ? 1 : 0;
    p.statusCallback = OnStatus;
    p.loginType = uint32_t(loginType);
    p.idServer = idServer;
    p.credentialFlags = sha ? TQNET_CREDENTIAL_SHA256 : 0;

    g_conn = TQNetConnectionStartEx(&p);
    if (!g_conn) {
        fprintf(stderr, "tqnet_cli: the connection could not be started\n");
        TQNetRelease();
        return 1;
    }
    int rc = 0;
    if (action.empty()) {
        // Without a positive number of seconds the session is watched until a signal arrives.
        const time_t until = seconds > 0 ? time(nullptr) + seconds : 0;
        while (!g_quit && (until == 0 || time(nullptr) < until))
            usleep(100 * 1000);
    } else {
        // Actions run once logged in; a device that never lets us in ends it
        // after 20 s.
        const time_t loginBy = time(nullptr) + 20;
        while (!g_quit && !g_loggedIn && time(nullptr) < loginBy)
            usleep(100 * 1000);
        // Tests the login again because the loop also ends on an interrupt or at the deadline.
        if (!g_loggedIn) {
            Say("not logged in");
            rc = 1;
        } else if (action == "play") {
            // The time limit reaches playback only; a download or an upgrade runs until it ends or
            // is interrupted.
            rc = Play(uint32_t(strtoul(args[0], nullptr, 10)), from, to, seconds);
        } else if (action == "download") {
            rc = Download(uint32_t(strtoul(args[0], nullptr, 10)), from, to, args[3]);
        } else if (action == "upgrade") {
            rc = Upgrade(uint32_t(strtoul(args[0], nullptr, 10)), args[1], mask);
        } else {
            rc = Snapshot(uint32_t(strtoul(args[0], nullptr, 10)), args[1]);
        }
    }
    // An action has already stopped its own transfer when it returns, so the connection closes
    // after it and the SDK is released last.
    TQNetConnectionStop(&g_conn);
    printf("stopped\n");
    TQNetRelease();
    return rc;
}
