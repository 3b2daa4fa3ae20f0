// LAN search by broadcast to 255.255.255.255, as the client sends it. Runs
// only in a network namespace of its own (only the loopback interface), so
// that nothing leaves the machine.
#include "DevSim.h"
#include "RawClient.h"

#include <QtTest>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace rawclient;

namespace {

bool OnlyLoopback()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool only = true;
    for (ifaddrs* i = list; i; i = i->ifa_next)
        if (std::string(i->ifa_name) != "lo")
            only = false;
    freeifaddrs(list);
    return only;
}

} // namespace

class TestDevSimBroadcast : public QObject {
    Q_OBJECT

private slots:
    void searchByBroadcast()
    {
        if (!OnlyLoopback())
            QSKIP("needs a network namespace of its own (unshare -n)");
        devsim::SimSettings s;
        s.searchHost = "0.0.0.0";
        s.searchPort = 0;
        devsim::DevSim sim(s);
        sim.addDevice(devsim::MakeTestDevice());
        std::string error;
        QVERIFY2(sim.start(&error), error.c_str());

        // A broadcast socket on the loopback interface, as a search task
        // binds one per local address.
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, "lo", 3);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        sockaddr_in all{};
        all.sin_family = AF_INET;
        all.sin_port = htons(sim.searchPort());
        all.sin_addr.s_addr = INADDR_BROADCAST;
        const Bytes req = Encode(11, 0, 99, {});
        QCOMPARE(::sendto(fd, req.data(), req.size(), 0, reinterpret_cast<sockaddr*>(&all), sizeof all),
                 ssize_t(req.size()));
        timeval tv{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        uint8_t buf[2048];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        ::close(fd);
        Msg a;
        QVERIFY(n > 0);
        QVERIFY(Decode(buf, size_t(n), a));
        QCOMPARE(a.seq, 99u);
        QCOMPARE(a.body.size(), size_t(448));
        QCOMPARE(Get16(&a.body[116]), sim.device(0).port());
    }
};

QTEST_GUILESS_MAIN(TestDevSimBroadcast)
#include "tst_devsim_broadcast.moc"
