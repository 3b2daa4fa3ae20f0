// tqnet_cli: connects to one device, logs in and prints every status of the
// session until interrupted (or for the given number of seconds).
//
//   tqnet_cli [--scramble] [--sha256] [--once] [--seconds N] host port user password
#include "TQNet.h"
#include "TQNetState.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

std::atomic<bool> g_quit{false};
DevConnection* g_conn = nullptr;

void OnSignal(int)
{
    g_quit = true;
}

void Stamp(char* buf, size_t n)
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t;
    localtime_r(&ts.tv_sec, &t);
    snprintf(buf, n, "%02d:%02d:%02d.%03ld", t.tm_hour, t.tm_min, t.tm_sec, ts.tv_nsec / 1000000);
}

void OnStatus(uint32_t status, void*)
{
    char when[32];
    Stamp(when, sizeof when);
    printf("%s status %u %s\n", when, status, tqnet::StatusName(status));
    if (status == TQNetMsgLoginSuccess && g_conn) {
        LoginRsp rsp;
        if (TQNetGetDevInfo(g_conn, &rsp, sizeof rsp))
            printf("%s   device code %016llx, user key %u\n", when,
                   static_cast<unsigned long long>(rsp.devCode), rsp.userKey);
    }
    fflush(stdout);
}

void OnAlarm(uint16_t kind, void*, uint32_t length, void*)
{
    char when[32];
    Stamp(when, sizeof when);
    printf("%s report kind %u, %u bytes\n", when, unsigned(kind), length);
    fflush(stdout);
}

int Usage()
{
    fprintf(stderr,
            "usage: tqnet_cli [--scramble] [--sha256] [--once] [--seconds N] host port user password\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool scramble = false;
    bool sha = false;
    bool once = false;
    long seconds = 0;
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        if (!strcmp(argv[i], "--scramble"))
            scramble = true;
        else if (!strcmp(argv[i], "--sha256"))
            sha = true;
        else if (!strcmp(argv[i], "--once"))
            once = true;
        else if (!strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = strtol(argv[++i], nullptr, 10);
        else
            return Usage();
    }
    if (argc - i != 4)
        return Usage();

    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    TQNetInit();
    TQNetSetEncription(scramble ? 1 : 0);

    TQNetConnectionParamEx p{};
    p.host = argv[i];
    p.port = uint32_t(strtoul(argv[i + 1], nullptr, 10));
    p.user = argv[i + 2];
    p.password = argv[i + 3];
    p.autoReconnect = once ? 0 : 1;
    p.alarmCallback = OnAlarm;
    p.alarmSubscribe = 1;
    p.statusCallback = OnStatus;
    p.loginType = TQNetLoginAddress;
    p.credentialFlags = sha ? TQNET_CREDENTIAL_SHA256 : 0;

    g_conn = TQNetConnectionStartEx(&p);
    if (!g_conn) {
        fprintf(stderr, "tqnet_cli: the connection could not be started\n");
        TQNetRelease();
        return 1;
    }
    const time_t until = seconds > 0 ? time(nullptr) + seconds : 0;
    while (!g_quit && (until == 0 || time(nullptr) < until))
        usleep(100 * 1000);
    TQNetConnectionStop(&g_conn);
    printf("stopped\n");
    TQNetRelease();
    return 0;
}
