/*
 * Answers searches over one UDP socket for several simulated devices. start binds the socket and
 * runs loop on a thread; loop logs each datagram, sends one answer per device to a search and
 * hands type 12 to onSettings, which can change the network values of the device it names.
 * answerFor builds its answer from the device's current profile and network values. The devices
 * are raw pointers and the log is a reference, so both must outlive the thread.
 */
#include "SearchResponder.h"

#include "Message.h"
#include "RequestDescriber.h"
#include "SimDevice.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

SearchResponder::SearchResponder(std::vector<SimDevice*> devices, RequestLog& log)
    : m_devices(std::move(devices)), m_log(log)
{
}

SearchResponder::~SearchResponder()
{
    stop();
}

bool SearchResponder::start(const std::string& host, uint16_t port, std::string* error)
{
    m_socket = Socket::bindUdp(host, port, error);
    if (!m_socket.valid())
        return false;
    const int on = 1;
    setsockopt(m_socket.fd(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Asks the socket for its port, because binding to port 0 lets the system choose one.
    m_port = m_socket.localPort();
    m_thread.start([this] { loop(); });
    return true;
}

void SearchResponder::stop()
{
    // The thread goes first, since loop still uses the socket until it has ended.
    m_thread.stop();
    m_socket.close();
}

Bytes SearchResponder::answerFor(const SimDevice& d)
{
    const DeviceProfile p = d.profile();
    const SimDevice::FoundNetwork n = d.foundNetwork();
    // Starts zeroed, so gaps between the fields, such as bytes 280 and 281, stay zero.
    Bytes a(kAnswerSize, 0);
    PutText(a.data() + 0, 52, n.address);
    PutText(a.data() + 52, 16, n.netmask);
    PutText(a.data() + 68, 16, n.gateway);
    PutText(a.data() + 84, 16, p.addressA.empty() ? n.address : p.addressA);
    PutText(a.data() + 100, 16, p.addressB);
    PutU16(a.data() + 116, n.mediaPort);
    PutU32(a.data() + 120, n.webPort);
    PutU32(a.data() + 124, p.modeWord);
    PutText(a.data() + 128, 28, p.name);
    PutU64(a.data() + 156, p.extraValue);
    PutText(a.data() + 164, 40, p.version);
    PutText(a.data() + 204, 36, p.typeText);
    PutText(a.data() + 240, 36, p.mac);
    // A negative searchChannels means the device reports its real channel count.
    PutU32(a.data() + 276, p.searchChannels >= 0 ? uint32_t(p.searchChannels) : p.channels);
    PutText(a.data() + 282, 64, p.deviceId);
    return a;
}

void SearchResponder::loop()
{
    for (;;) {
        const int w = WaitReadable(m_socket.fd(), m_thread.wakeFd(), -1);
        if (w < 0)
            return;
        if (w == 0)
            continue;
        // Larger than any UDP datagram, so recvfrom never cuts one short.
        uint8_t buf[102400];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n =
            ::recvfrom(m_socket.fd(), buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0)
            continue;
        Message m;
        if (!Message::decodeDatagram(buf, size_t(n), m)) {
            Json::Value e;
            e["conn"] = "search";
            e["event"] = "invalid datagram";
            e["detail"] = Json::UInt(n);
            m_log.add(e);
            continue;
        }
        Json::Value e = RequestDescriber::describe(m, -1, "search");
        e["from"] = AddressText(from);
        // Logged before any answer goes out, so a test can see the entry before the answers
        // arrive.
        m_log.add(e);
        const uint16_t t = m.head.type;
        if (t == 12) {
            onSettings(m, from);
            continue;
        }
        if (t != 11 && t != 618 && t != 620)
            continue;
        // Search answers are never scrambled, whatever the request was. A
        // late device holds back the ones after it, as on a busy network.
        for (SimDevice* d : m_devices) {
            const FaultSettings f = d->faults().settings();
            if (f.silent)
                continue;
            // With no socket to watch, this is a sleep that stop can interrupt. Delays add up:
            // devices set to 200 and 300 ms answer after about 200 and 500 ms.
            if (f.searchDelayMs > 0 && WaitReadable(-1, m_thread.wakeFd(), f.searchDelayMs) < 0)
                return;
            Bytes body = answerFor(*d);
            // Brings the answer to the profile's length, cutting it or filling up with 0x5A.
            body.resize(d->config().profile.searchAnswerLength, 0x5A);
            const Bytes wire = MakeReply(m, 0, body, false).encode();
            m_socket.sendTo(wire.data(), wire.size(), from);
        }
    }
}

namespace {

// The four bytes of an address field as dotted text.
std::string DottedAt(const uint8_t* p)
{
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." +
           std::to_string(p[3]);
}

} // namespace

void SearchResponder::onSettings(const Message& m, const sockaddr_in& from)
{
    // The MAC field ends at 80 + 36 = 116, the furthest byte read here.
    if (m.body.size() < 116)
        return;
    const uint8_t* b = m.body.data();
    const std::string mac = GetText(b + 80, 36);
    for (SimDevice* d : m_devices) {
        // The MAC alone picks the device, and the first match ends the search. If none matches,
        // nothing is sent.
        if (d->profile().mac != mac)
            continue;
        const FaultSettings f = d->faults().settings();
        const std::string user = GetText(b + 16, 10);
        const std::string password = GetText(b + 26, 14);
        const Account* a = d->findAccount(user);
        uint16_t ack = !a ? 11 : d->passwordOf(*a) != password ? 12 : 0;
        // The key 12 is the message type, not the wrong-password code above. A configured refusal
        // replaces whatever the login check gave.
        if (auto it = f.refuse.find(12); it != f.refuse.end())
            ack = it->second;
        SimDevice::FoundNetwork n;
        n.address = DottedAt(b + 44);
        n.netmask = DottedAt(b + 48);
        n.gateway = DottedAt(b + 52);
        n.mediaPort = GetU16(b + 64);
        n.webPort = GetU16(b + 66);
        // Values are taken over only when the request is accepted and the device isn't silent; a
        // silent device logs the request but keeps its old network.
        if (!ack && !f.silent)
            d->setFoundNetwork(n);
        // Everything the request asked for, never the password.
        Json::Value e;
        e["device"] = d->index();
        e["conn"] = "search";
        e["event"] = "settings";
        e["ack"] = ack;
        e["silent"] = f.silent;
        e["user"] = user;
        // The old address is only logged; it isn't compared with the device's current one.
        e["oldAddress"] = DottedAt(b + 40);
        e["address"] = n.address;
        e["netmask"] = n.netmask;
        e["gateway"] = n.gateway;
        e["mediaPort"] = n.mediaPort;
        e["webPort"] = Json::UInt(n.webPort);
        m_log.add(e);
        if (f.silent)
            return;
        // The answer begins with the request's tag: echo the record.
        const Bytes wire = MakeReply(m, ack, m.body, false).encode();
        m_socket.sendTo(wire.data(), wire.size(), from);
        return;
    }
}

} // namespace devsim
