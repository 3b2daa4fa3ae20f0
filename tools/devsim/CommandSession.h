// A logged-in command connection: answers the client's requests
// (heartbeats, parameters, PTZ, record search, subscriptions, simple
// commands, UDP stream set-up, scripted requests) with the device's faults
// applied, and carries the device's reports.
#pragma once

#include "Connection.h"

#include <json/json.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace devsim {

class SimDevice;

class CommandSession {
public:
    CommandSession(SimDevice& device, Connection& connection);
    ~CommandSession();

    // Answers the login request; on success serves the session until it
    // closes, the device drops it or stops.
    void run(const Message& login);

    // Answers a request: same type, subtype and sequence number, in the
    // session's scramble mode, unless the faults say otherwise.
    void reply(const Message& request, uint16_t ack, Bytes body = {});
    // Applies the faults on replies to this request's type to r (wrong
    // sequence number or subtype); returns the delay they add, in ms.
    int applyFaults(const Message& request, Message& r) const;
    // An unsolicited message (a report); false when not sent.
    bool sendReport(uint16_t type, uint16_t kind, const Bytes& body);

    uint32_t userKey() const { return m_userKey; }
    bool subscribed() const { return m_subscribed; }
    const std::string& user() const { return m_user; }
    bool scrambled() const { return m_scrambled; }
    SimDevice& device() { return m_device; }

    static std::string sha256Hex(const std::string& text);

private:
    bool login(const Message& m);
    void handle(const Message& m);
    void handleParam(const Message& m, Json::Value& entry);
    void handleRecordSearch(const Message& m);
    void handleSimpleCommand(const Message& m);
    // A 610 or 614 report: its byte 332 carries the firmware offer.
    Bytes firmwareReport() const;
    void handleUdpOpen(const Message& m);
    bool handleScripted(const Message& m);
    void handleZeroChannel(const Message& m, Json::Value& entry);
    void schedule(int delayMs, const Message& m);
    void sendDue();
    int msUntilDue() const;
    bool sendNow(const Message& m);
    // Sends from the session's own thread: while a request is handled, what
    // answers it waits until the request's entry is in the log.
    bool send(const Message& m);
    // A reply as the faults let it go: held while its type is, after a
    // delay, or now.
    void answer(const Message& request, const Message& r, int delayMs);
    Message report(uint16_t type, uint16_t kind, const Bytes& body);

    SimDevice& m_device;
    Connection& m_connection;
    uint32_t m_userKey = 0;
    std::atomic<bool> m_subscribed{false};
    std::string m_user;
    bool m_scrambled = false;
    bool m_registered = false;
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Message message;
        // A held reply: due once its request's type and subtype are let go.
        bool held = false;
        uint16_t type = 0;
        int subtype = 0;
    };
    std::vector<Pending> m_pending;
    // The session's own thread only (reports from other threads go at once).
    bool m_holding = false;
    std::vector<Message> m_held;
    // The longest delay a fault gave an answer of the request being handled.
    int m_heldDelayMs = 0;
};

} // namespace devsim
