// For tests that broadcast or take fixed ports: they run only in a network
// namespace of their own (scripts/test starts them with `unshare -n`), where
// loopback is the only interface and changing it touches nothing else. The
// changes go through ioctl rather than a forked `ip`, which a threaded test
// process (and a thread sanitizer) would rather not do.
#pragma once

#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nsnet {

// True when loopback is the only interface: a namespace of the test's own.
inline bool OwnNamespace()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool only = true;
    for (ifaddrs* i = list; i; i = i->ifa_next)
        if (std::string(i->ifa_name).substr(0, 2) != "lo")
            only = false;
    freeifaddrs(list);
    return only;
}

namespace detail {

inline bool Ioctl(unsigned long request, void* arg)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::ioctl(fd, request, arg) == 0;
    ::close(fd);
    return ok;
}

inline void Address(sockaddr& out, const char* text)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, text, &a.sin_addr);
    memcpy(&out, &a, sizeof a);
}

} // namespace detail

// Takes an interface (or an address label such as "lo:1") up or down.
inline bool SetUp(const char* name, bool up)
{
    ifreq r{};
    strncpy(r.ifr_name, name, IFNAMSIZ - 1);
    if (!detail::Ioctl(SIOCGIFFLAGS, &r))
        return false;
    r.ifr_flags = short(up ? (r.ifr_flags | IFF_UP) : (r.ifr_flags & ~IFF_UP));
    return detail::Ioctl(SIOCSIFFLAGS, &r);
}

// Gives loopback a further address under a label; taking the label down
// removes it again.
inline bool AddAddress(const char* label, const char* address, const char* mask)
{
    ifreq r{};
    strncpy(r.ifr_name, label, IFNAMSIZ - 1);
    detail::Address(r.ifr_addr, address);
    if (!detail::Ioctl(SIOCSIFADDR, &r))
        return false;
    detail::Address(r.ifr_netmask, mask);
    return detail::Ioctl(SIOCSIFNETMASK, &r);
}

// Whether a default route exists.
inline bool HasDefaultRoute()
{
    std::ifstream in("/proc/net/route");
    std::string line;
    std::getline(in, line); // the column names
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string dev, dest;
        if (f >> dev >> dest && dest == "00000000")
            return true;
    }
    return false;
}

// Adds or deletes a default route through loopback.
inline bool DefaultRouteViaLoopback(bool add)
{
    rtentry r{};
    detail::Address(r.rt_dst, "0.0.0.0");
    detail::Address(r.rt_genmask, "0.0.0.0");
    r.rt_flags = RTF_UP;
    char dev[] = "lo";
    r.rt_dev = dev;
    return detail::Ioctl(add ? SIOCADDRT : SIOCDELRT, &r);
}

} // namespace nsnet
