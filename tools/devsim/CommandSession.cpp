/*
 * Runs one client's command connection to a simulated device: it checks the login, then loops over
 * reading a request, handling it and sending what has fallen due. Answers pass through the fault
 * settings, which can alter, delay, withhold or suppress them. While a request is being handled,
 * immediate answers wait in m_held until its log entry is written; delayed and withheld ones wait
 * in m_pending for sendDue. Nothing may be answered before login has settled m_scrambled, because
 * each message is built with it.
 */
#include "CommandSession.h"

#include "LoginReply.h"
#include "RequestDescriber.h"
#include "SearchLog.h"
#include "SimDevice.h"
#include "UserList.h"

#include <openssl/sha.h>

#include <algorithm>

namespace devsim {

namespace {

// Answer types of device-side tests: answered with AckFlag 0 and no body
// unless the configuration scripts them.
bool IsRemoteTestType(uint16_t t)
{
    static const uint16_t types[] = {301, 302, 303, 309, 321, 323, 327, 329, 330, 331,
                                     333, 336, 337, 338, 339, 403, 412, 413, 710};
    return std::find(std::begin(types), std::end(types), t) != std::end(types);
}

constexpr uint16_t kCameraSearch = 310;
constexpr uint16_t kAckNoUser = 11;
constexpr uint16_t kAckBadPassword = 12;
constexpr uint16_t kAckRefused = 1;

} // namespace

CommandSession::CommandSession(SimDevice& device, Connection& connection)
    : m_device(device), m_connection(connection)
{
}

// A refused login was never registered, so there is nothing to take back from the device.
CommandSession::~CommandSession()
{
    if (m_registered)
        m_device.unregisterSession(this);
}

std::string CommandSession::sha256Hex(const std::string& text)
{
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), d);
    return ToHex(d, sizeof d);
}

// The last step for every outgoing message, so the silent fault also stops reports and answers
// queued before it was switched on.
bool CommandSession::sendNow(const Message& m)
{
    if (m_device.faults().settings().silent)
        return false;
    return m_connection.send(m);
}

// While a request is being handled this only queues, and true then means accepted, not sent.
bool CommandSession::send(const Message& m)
{
    if (m_holding) {
        m_held.push_back(m);
        return true;
    }
    return sendNow(m);
}

// Draws a new sequence number from the device on each call, unlike a reply, which is built from
// its request.
Message CommandSession::report(uint16_t type, uint16_t kind, const Bytes& body)
{
    return MakeMessage(type, kind, m_device.nextSeq(), body, 0, m_scrambled);
}

void CommandSession::schedule(int delayMs, const Message& m)
{
    // Keeps the longest delay, not the sum: answers due after 100 and 150 ms add 150 ms to the
    // logged answer time.
    m_heldDelayMs = std::max(m_heldDelayMs, delayMs);
    m_pending.push_back(
        Pending{std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs), m});
}

// Called once per turn of the session loop. A withheld answer is released here when the fault no
// longer holds its request type, and it becomes due at once.
void CommandSession::sendDue()
{
    const auto now = std::chrono::steady_clock::now();
    for (Pending& p : m_pending)
        if (p.held && !m_device.faults().holds(p.type, p.subtype)) {
            p.held = false;
            p.due = now;
        }
    // In order of their due time, so that delayed answers keep their order.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // After sorting, the due messages form the front of the list; withheld ones carry the largest
    // possible time and stay behind.
    size_t n = 0;
    while (n < m_pending.size() && m_pending[n].due <= now)
        sendNow(m_pending[n++].message);
    m_pending.erase(m_pending.begin(), m_pending.begin() + long(n));
}

// The wait is capped at one second, which also bounds how late a lifted hold is noticed when
// nothing else wakes the loop.
int CommandSession::msUntilDue() const
{
    int ms = 1000;
    const auto now = std::chrono::steady_clock::now();
    for (const Pending& p : m_pending) {
        if (p.held)
            continue;
        // The cast drops fractions, so with 0.4 ms left it gives 0; the added 1 keeps the loop
        // from spinning until the message is due.
        const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(p.due - now).count() + 1;
        ms = std::min<int>(ms, int(std::max<int64_t>(0, left)));
    }
    return ms;
}

// Changes the reply's header in place and returns the delay for the caller to apply. A delay set
// for the request's own type wins over the one under key 0, which covers all types.
int CommandSession::applyFaults(const Message& request, Message& r) const
{
    const FaultSettings f = m_device.faults().settings();
    if (f.wrongSeq.count(request.head.type))
        r.head.seq += 1;
    if (f.wrongSubtype.count(request.head.type))
        r.head.subtype += 1;
    if (auto it = f.replyDelayMs.find(request.head.type); it != f.replyDelayMs.end())
        return it->second;
    if (auto all = f.replyDelayMs.find(0); all != f.replyDelayMs.end())
        return all->second;
    return 0;
}

void CommandSession::reply(const Message& request, uint16_t ack, Bytes body)
{
    Message r = MakeReply(request, ack, std::move(body), m_scrambled);
    const int delay = applyFaults(request, r);
    answer(request, r, delay);
}

// Chooses between withholding, delaying and sending. A withheld answer drops its delay and
// remembers the request's type and subtype, which sendDue needs to know when to release it.
void CommandSession::answer(const Message& request, const Message& r, int delayMs)
{
    if (m_device.faults().holds(request.head.type, request.head.subtype))
        m_pending.push_back(Pending{std::chrono::steady_clock::time_point::max(), r, true, request.head.type,
                                    request.head.subtype});
    else if (delayMs > 0)
        schedule(delayMs, r);
    else
        send(r);
}

// Skips the m_holding queue, so a report can go out ahead of the answers to the request in
// progress.
bool CommandSession::sendReport(uint16_t type, uint16_t kind, const Bytes& body)
{
    return sendNow(report(type, kind, body));
}

// Each check runs only while ack is still 0, so the first failure decides the answer and
// registration comes last. The session takes up a place on the device only when everything before
// it has passed.
bool CommandSession::login(const Message& m)
{
    const DeviceConfig& cfg = m_device.config();
    const FaultSettings f = m_device.faults().settings();
    // Mode 2 always scrambles, mode 0 follows the client's first message, and other values leave
    // it off.
    m_scrambled = cfg.profile.scrambleMode == 2 ||
                  (cfg.profile.scrambleMode == 0 && m.head.scrambled());
    const bool hashed = m.head.subtype == 621;
    const Bytes& b = m.body;
    const Account* account = nullptr;
    uint16_t ack = 0;
    uint32_t flags = 0;
    // The sizes cover the last field read: two 256-byte texts and a u32 at 516 end at 520, two
    // 36-byte texts and a u32 at 76 end at 80.
    if (hashed ? b.size() < 520 : b.size() < 80) {
        ack = kAckNoUser;
    } else if (hashed) {
        const std::string userHash = GetText(b.data(), 256);
        const std::string passHash = GetText(b.data() + 256, 256);
        flags = GetU32(b.data() + 516);
        // The hash cannot be turned back into a name, so each account's name is hashed and
        // compared.
        for (const Account& a : cfg.accounts)
            if (sha256Hex(a.user) == userHash)
                account = &a;
        if (!account)
            ack = kAckNoUser;
        else if (sha256Hex(m_device.passwordOf(*account)) != passHash)
            ack = kAckBadPassword;
    } else {
        const std::string user = GetText(b.data(), 36);
        const std::string pass = GetText(b.data() + 36, 36);
        flags = GetU32(b.data() + 76);
        account = m_device.findAccount(user);
        if (!account)
            ack = kAckNoUser;
        else if (m_device.passwordOf(*account) != pass)
            ack = kAckBadPassword;
    }
    // A zero ack here implies that account was found, so it can be dereferenced.
    if (!ack && account->refuseAck)
        ack = account->refuseAck;
    if (!ack)
        if (auto it = f.refuse.find(m.head.type); it != f.refuse.end())
            ack = it->second;
    if (!ack) {
        m_userKey = m_device.registerSession(this, &ack);
        m_registered = m_userKey != 0;
    }
    // Logged once the outcome is settled: a test that sees the entry sees
    // the session registered (or refused).
    Json::Value entry = RequestDescriber::describe(m, m_device.index(), "command");
    if (ack) {
        entry["refused"] = ack;
        m_device.log().add(entry);
        reply(m, ack);
        sendDue();
        return false;
    }
    entry["userKeyIssued"] = Json::UInt(m_userKey);
    m_device.log().add(entry);
    m_user = account->user;
    m_subscribed = (flags & 1) != 0;
    // A negative value turns this off; otherwise the client gets a report ahead of its login
    // answer and has to cope with that order.
    if (f.reportBeforeLogin >= 0) {
        Bytes report(8, 0);
        PutU32(report.data() + 4, 1);
        sendReport(890, uint16_t(f.reportBeforeLogin), report);
    }
    reply(m, 0, LoginReply::build(m_device.profile(), *account, m_userKey, f.wrongFamilyTag));
    return true;
}

// The loop ends when reading yields anything but a message or a timeout. A timeout only means that
// sendDue should look again.
void CommandSession::run(const Message& first)
{
    if (!login(first))
        return;
    // The rules the device analyses with, as soon as the session is in.
    const DeviceConfig& cfg = m_device.config();
    if (!cfg.tripwires.empty())
        sendReport(890, 205, PeaReport(m_device.profile().channels, cfg.tripwires));
    if (cfg.ftpUpgrade.announce)
        sendReport(890, 610, firmwareReport());
    for (;;) {
        sendDue();
        // The short wait keeps a deaf session checking for due messages and for the fault being
        // lifted; activity on the wake descriptor ends it.
        if (m_device.faults().settings().deaf) {
            // A device whose software hangs while its network stack lives on:
            // nothing is read, so the client's sends pile up until they block.
            if (WaitReadable(m_device.wakeFd(), -1, std::min(msUntilDue(), 20)) != 0)
                break;
            continue;
        }
        Message m;
        const auto r = m_connection.read(m, msUntilDue(), m_device.wakeFd());
        if (r == Connection::ReadResult::Timeout)
            continue;
        if (r != Connection::ReadResult::Message)
            break;
        handle(m);
    }
}

// The order of the early exits matters. Heartbeats come first, so a refusal set for type 32 has no
// effect, and a handler installed on the device comes before both refusals and the built-in cases.
// These exits log before answering and so need no holding.
void CommandSession::handle(const Message& m)
{
    const auto arrived = std::chrono::steady_clock::now();
    Json::Value entry = RequestDescriber::describe(m, m_device.index(), "command");
    const uint16_t type = m.head.type;
    const FaultSettings f = m_device.faults().settings();
    if (type == 32) {
        m_device.log().add(entry);
        if (!f.noHeartbeatReply)
            reply(m, 0);
        return;
    }
    if (const auto* h = m_device.commandHandler(type)) {
        m_device.log().add(entry);
        (*h)(*this, m);
        return;
    }
    if (auto it = f.refuse.find(type); it != f.refuse.end()) {
        entry["refused"] = it->second;
        m_device.log().add(entry);
        reply(m, it->second);
        return;
    }
    // Logged after the request took effect, so that a test that waits for
    // the entry sees the device's new state, and before what answers it
    // goes, so that a client that has its answer finds the request logged.
    m_holding = true;
    m_heldDelayMs = 0;
    switch (type) {
    case 211:
    case 216:
    case 217:
        handleParam(m, entry);
        break;
    case 101:
        // Only the position query is answered; every other PTZ command is
        // fire-and-forget.
        if (m.head.subtype == 52) {
            Bytes body = m_device.config().ptzQueryReply;
            body.resize(32, 0);
            reply(m, 0, body);
        } else if (m.body.size() >= 12) {
            // Three u32 parameters, hence the 12-byte minimum; shorter commands are logged but
            // move nothing.
            const uint8_t* p = m.body.data();
            m_device.ptz().apply(m.head.subtype, GetU32(p), GetU32(p + 4), GetU32(p + 8));
        }
        break;
    case 111:
        handleRecordSearch(m);
        break;
    case 896:
        // Subtype 196 subscribes and 198 unsubscribes, the same switch that bit 0 of the login
        // flags sets.
        if (m.head.subtype == 196 || m.head.subtype == 198)
            m_subscribed = m.head.subtype == 196;
        break;
    case 890:
    case 891:
        handleSimpleCommand(m);
        break;
    case 87:
        if (m.body.size() >= 5)
            m_device.forceKeyFrame(GetU32(m.body.data()), m.body[4]);
        break;
    case 82:
        handleUdpOpen(m);
        break;
    case 83:
        if (m.body.size() >= 4)
            m_device.stopUdpStream(GetU32(m.body.data()));
        break;
    case 320:
        // The device fetches its firmware from its FTP source and reports
        // how the upgrade goes.
        if (m.head.subtype == 0) {
            // Delays add up, so with a step of 500 ms three steps report at 500, 1000 and 1500 ms.
            int due = 0;
            for (const auto& [progress, state] : m_device.config().ftpUpgrade.steps) {
                due += m_device.config().ftpUpgrade.stepMs;
                schedule(due, MakeMessage(890, 203, m_device.nextSeq(), Bytes{progress, state, 0, 0}, 0, m_scrambled));
            }
        }
        break;
    case kCameraSearch:
        // A scripted reply replaces the built-in answer.
        if (!handleScripted(m)) {
            // The cameras the recorder finds, as a plain list of
            // self-sized records; none found is an empty answer.
            Bytes body;
            for (const Bytes& camera : m_device.config().cameraSearch)
                body.insert(body.end(), camera.begin(), camera.end());
            entry["cameras"] = Json::UInt(m_device.config().cameraSearch.size());
            reply(m, 0, body);
        }
        break;
    case ZeroChannel::MessageType:
        if (!handleScripted(m))
            handleZeroChannel(m, entry);
        break;
    default:
        if (!handleScripted(m)) {
            if (IsRemoteTestType(type))
                reply(m, 0);
            else
                entry["unhandled"] = true;
        }
        break;
    }
    // The device's own time for the request, from its arrival to its
    // answer's going out (a fault's delay included): what a client's timing
    // leaves out to tell its own part.
    entry["answerUs"] = Json::Int64(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - arrived)
                                        .count() +
                                    int64_t(m_heldDelayMs) * 1000);
    m_device.log().add(entry);
    // Holding ends before the queue is emptied; answers leave in the order in which they were
    // made.
    m_holding = false;
    std::vector<Message> held;
    held.swap(m_held);
    for (const Message& r : held)
        sendNow(r);
}

// The store decides the outcome, and this method passes accepted writes on to the parts of the
// device that keep their own state from them. That happens before the answer is made, so a client
// that has its answer meets the new state.
void CommandSession::handleParam(const Message& m, Json::Value& entry)
{
    const uint16_t paramType = m.head.subtype;
    ParamStore& store = m_device.params();
    const bool usersWrite = m.head.type == 216 && paramType == UserList::ParamType;
    // The store overwrites the user list in place, so the old one has to be copied before the
    // write.
    const ParamSeed before = usersWrite ? store.current(paramType) : ParamSeed{};
    ParamStore::Outcome out = store.handle(m.head.type, paramType, m.body, entry, m_device.faults().settings().recordShape);
    if (out.stored && usersWrite)
        m_device.takeUserList(before, store.current(paramType));
    if (out.stored && m.head.type == 216 && paramType == 601)
        m_device.takeZeroChannel(store.current(paramType));
    // A log search condition: the device searches its log at once, and the
    // result area holds what it found until the next condition.
    if (out.stored && m.head.type == 216 && paramType == searchlog::ConditionType && store.has(searchlog::ResultType)) {
        ParamSeed result = store.current(searchlog::ResultType);
        result.block = searchlog::ResultArea(
            searchlog::Found(searchlog::DemoEntries(), store.current(searchlog::ConditionType).block));
        store.set(result);
    }
    if (out.silent)
        return;
    Message r = MakeReply(m, out.ack, std::move(out.body), m_scrambled);
    // The store's delay and the fault's delay add up. The reply is passed by reference, so the
    // header changes made by applyFaults are in what gets sent.
    answer(m, r, out.delayMs + applyFaults(m, r));
}

void CommandSession::handleRecordSearch(const Message& m)
{
    const RecordCatalogue& c = m_device.catalogue();
    Bytes search = m.body;
    // Short requests are padded with zeros to 64 bytes, so the catalogue gets at least that much
    // to read.
    search.resize(std::max<size_t>(search.size(), 64), 0);
    switch (m.head.subtype) {
    case 101:
        reply(m, 0, c.recordList(search));
        break;
    case 102:
        reply(m, 0, c.dayOutline(search));
        break;
    case 104: // no pictures on a simulated device
    case 105:
        reply(m, 0);
        break;
    default:
        reply(m, kAckRefused);
        break;
    }
}

// One body serves the announcement after login and the answers to both 610 and 614.
Bytes CommandSession::firmwareReport() const
{
    Bytes report(896, 0);
    // The first disk's condition: 1, in order (0 would be no disk at all,
    // which the client marks on the device's first channel).
    report[36] = 1;
    report[332] = m_device.config().ftpUpgrade.answer;
    return report;
}

// The answers are reports with their own sequence numbers, not replies, so the reply faults do not
// touch them. Type 891 and unknown subtypes are logged and get no answer.
void CommandSession::handleSimpleCommand(const Message& m)
{
    if (m.head.type != 890)
        return;
    const uint8_t channels = m_device.profile().channels;
    switch (m.head.subtype) {
    case 611:
        send(report(890, 611, m_device.channelStateReport()));
        break;
    case 610:
    case 614:
        send(report(890, m.head.subtype, firmwareReport()));
        break;
    case 616:
        // One zeroed 32-byte record per channel: 16 channels give 512 bytes.
        send(report(890, 616, Bytes(size_t(channels) * 32, 0)));
        break;
    default:
        break;
    }
}

void CommandSession::handleUdpOpen(const Message& m)
{
    // The fields read below end with the byte at 68, within the 72 bytes required here.
    if (m.body.size() < 72) {
        reply(m, kAckRefused);
        return;
    }
    uint16_t ack = 0;
    const uint32_t id = m_device.startUdpStream(GetU32(m.body.data() + 4), GetU32(m.body.data() + 64),
                                                m.body[68], this, &ack);
    // Id 0 means that no stream was started; the device's own reason is passed on if it gave one,
    // else the general refusal.
    if (!id) {
        reply(m, ack ? ack : kAckRefused);
        return;
    }
    Bytes body(4);
    PutU32(body.data(), id);
    reply(m, 0, body);
}

// The query test comes first, and a body that is neither a query nor a switch is only marked
// unhandled in the log.
void CommandSession::handleZeroChannel(const Message& m, Json::Value& entry)
{
    ZeroChannel& zero = m_device.zeroChannel();
    ZeroChannel::Switch sw;
    if (m.head.subtype == 0 && ZeroChannel::isQuery(m.body)) {
        entry["zeroChannel"] = "query";
        reply(m, 0, zero.answer());
    } else if (m.head.subtype == 0 && ZeroChannel::parseSwitch(m.body, &sw)) {
        // A command: applied, never answered.
        zero.apply(sw);
        entry["zeroChannel"] = "switch";
        entry["mode"] = sw.mode;
        entry["channel"] = sw.channel;
    } else {
        entry["unhandled"] = true;
    }
}

// The first entry that fits wins, so specific entries must stand before general ones in the
// configuration. A negative subtype fits any, and an empty match pattern fits any body. Returns
// false when none fits, leaving the request to the caller.
bool CommandSession::handleScripted(const Message& m)
{
    for (const ScriptedReply& s : m_device.config().replies) {
        if (s.type != m.head.type || (s.subtype >= 0 && s.subtype != m.head.subtype))
            continue;
        if (!s.match.empty() && (m.body.size() < size_t(s.matchAt) + s.match.size() ||
                                 !std::equal(s.match.begin(), s.match.end(), m.body.begin() + s.matchAt)))
            continue;
        int delay = 0;
        for (const ScriptedAnswer& a : s.answers) {
            // Each delay counts from the answer before it, while the fault's delay is added once
            // to each: delays of 100 and 50 ms with a fault of 200 ms send at 300 and 350 ms.
            delay += a.delayMs;
            Message r = MakeReply(m, a.ack, a.body, m_scrambled);
            const int faultDelay = applyFaults(m, r);
            if (delay + faultDelay > 0)
                schedule(delay + faultDelay, r);
            else
                send(r);
        }
        return true;
    }
    return false;
}

} // namespace devsim
