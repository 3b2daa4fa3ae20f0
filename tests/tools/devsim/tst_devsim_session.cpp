// The simulator's command connection as a client sees it: login forms and
// refusals, heartbeats, parameters, PTZ, alarms, simple commands, record
// search, scripted requests and the user key of side connections.
#include "DevSim.h"
#include "RawClient.h"
#include "RecordCatalogue.h"
#include "protocol_constants.h"

#include <QtTest>

#include <openssl/sha.h>

using namespace rawclient;

namespace {

const char* kUser = "admin";
const char* kPass = "sim-pass";

// Gives the SHA-256 of the text as 64 lowercase hex digits, the form in which the hashed login
// carries both name and password.
std::string Sha(const std::string& t)
{
    unsigned char d[32];
    SHA256(reinterpret_cast<const unsigned char*>(t.data()), t.size(), d);
    char hex[65];
    // Each call writes two digits and a terminating zero that the next call overwrites. The last
    // zero lands in hex[64], which is why the buffer has 65 bytes.
    for (int i = 0; i < 32; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    return hex;
}

// Builds the 520-byte hashed login: the name's digest at 0, the password's at 256, and the flags
// in the last word at 516. The 64 digits leave the rest of each field zero. Bit 0 of the flags
// asks for alarm reports.
Bytes HashedLoginBody(const std::string& user, const std::string& pass, uint32_t flags)
{
    Bytes b(520, 0);
    const std::string u = Sha(user), p = Sha(pass);
    std::copy(u.begin(), u.end(), b.begin());
    std::copy(p.begin(), p.end(), b.begin() + 256);
    Put32(b, 516, flags);
    return b;
}

// Only the first 32 bits of the mask can be set here, which covers channels 0 to 31. A mask0 of
// 0x5 asks for channels 0 and 2.
Bytes RequestBlock36(uint32_t mask0)
{
    // [u32 P][P-byte block]: the block's size, then a 256-bit channel mask.
    Bytes b(40, 0);
    Put32(b, 0, 36);
    Put32(b, 4, 36);
    Put32(b, 8, mask0);
    return b;
}

// Makes a record that opens with its own size and channel and is filled with the tag from byte 8
// on, so a test can tell by one byte which record came back. The size must be at least 8; at
// exactly 8 there is no tag byte left.
Bytes Record(uint32_t size, uint32_t channel, uint8_t tag)
{
    Bytes r(size, tag);
    Put32(r, 0, size);
    Put32(r, 4, channel);
    return r;
}

// Packs a time as a 16-bit year followed by one byte each for month, day, hour, minute and second.
// Byte 7 stays zero; in a search reply that byte of the start time carries the mark of a repeated
// hour.
Bytes RecordTime(int y, int mo, int d, int h, int mi, int s)
{
    Bytes t(8, 0);
    Put16(t, 0, uint16_t(y));
    t[2] = uint8_t(mo);
    t[3] = uint8_t(d);
    t[4] = uint8_t(h);
    t[5] = uint8_t(mi);
    t[6] = uint8_t(s);
    return t;
}

} // namespace

// Runs the simulator inside the test process and talks to it over real connections, so a test can
// look at both ends: the replies through RawClient, the device's state through dev(), and the
// requests it saw through the log of m_sim. A new simulator is started before each test and
// dropped after it, so nothing carries over. A test that needs another device calls startWith
// again before it connects. Where a message has no answer, the test waits for its log entry, or
// sends a second request and checks that the first answer to arrive belongs to that one.
class TestDevSimSession : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<devsim::DevSim> m_sim;
    // The port of the simulator now running. startWith sets it anew, so it has to be read after
    // that call.
    uint16_t m_port = 0;

    // The reference points into m_sim and is dead after the next startWith or cleanup, so tests
    // call this each time and don't keep the result.
    devsim::SimDevice& dev() { return m_sim->device(0); }

    // Replaces the simulator, which also ends the one that init had started. The device is added
    // before the start, and its port is read only afterwards. If the start fails, the macro
    // returns from this helper with m_port unchanged.
    void startWith(devsim::DeviceConfig c)
    {
        m_sim = std::make_unique<devsim::DevSim>();
        m_sim->addDevice(std::move(c));
        std::string error;
        QVERIFY2(m_sim->start(&error), error.c_str());
        m_port = m_sim->device(0).port();
    }

    // The device most tests use: six channels, an administrator, a viewer with limited rights, an
    // account that is refused, one parameter area, three recordings and a scripted request. Many
    // expected values below come straight from here, so a change here has to be followed there.
    static devsim::DeviceConfig Config()
    {
        devsim::DeviceConfig c = devsim::MakeTestDevice(kUser, kPass, 6);
        c.profile.deviceClass = 3;
        c.profile.name = "Lobby NVR";
        c.profile.capability = 0x00400020;
        c.profile.byte247 = 0x06;
        c.profile.analogChannels = 6;
        devsim::Account viewer;
        viewer.user = "viewer";
        viewer.password = "v-pass";
        // Bits 0 and 2: the viewer may watch channels 0 and 2.
        viewer.liveMask = {0x5};
        c.accounts.push_back(viewer);
        devsim::Account locked;
        locked.user = "locked";
        locked.password = "x";
        // This account is refused even with its right password, which the refusals test relies on.
        locked.refuseAck = 14;
        c.accounts.push_back(locked);
        devsim::ParamSeed s;
        s.paramType = 501;
        s.block = Record(8, 0, 0x11);
        // The tags 0x20, 0x21 and 0x22 tell the three channels apart. The parameter test looks for
        // 0x21 when it asks for channel 1's factory record.
        for (uint32_t ch = 0; ch < 3; ++ch)
            s.items.push_back(Record(104, ch, uint8_t(0x20 + ch)));
        c.params.push_back(s);
        // Each entry gives channel, start, end, type and size; the 2 at the end of the first marks
        // its start as the second pass of a repeated hour. The second runs past midnight, so it
        // belongs to both the 10th and the 11th.
        c.recordings = {{0, "2024-03-10 08:00:00", "2024-03-10 09:30:00", 1, 1000, 2},
                        {0, "2024-03-10 23:00:00", "2024-03-11 01:00:00", 2, 2000},
                        {1, "2024-03-12 10:00:00", "2024-03-12 10:10:00", 1, 3000}};
        devsim::ScriptedReply test309;
        test309.type = 309;
        // One request brings three answers, each with its ack, its body and a delay in
        // milliseconds.
        test309.answers = {{0, {1, 2, 3}, 0}, {0, {4, 5}, 50}, {7, {}, 50}};
        c.replies.push_back(test309);
        return c;
    }

private slots:
    // Qt Test calls init before every test function and every data row, and cleanup after it.
    void init() { startWith(Config()); }
    void cleanup() { m_sim.reset(); }

    void loginReplyDescribesTheDevice()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        QCOMPARE(r.seq, 1u);
        QCOMPARE(r.body.size(), size_t(1232));
        const uint8_t* b = r.body.data();
        QCOMPARE(Get16(b + 6), tqproto::kDeviceFamilyTag);
        // The device code is the first eight bytes of the reply, so byte 5 begins at bit 40.
        QCOMPARE(int((b[5]) & 0x0F), 3); // device kind in bits 40-43
        QCOMPARE(std::string(reinterpret_cast<const char*>(b + 80)), std::string("Lobby NVR"));
        QCOMPARE(int(b[166]), 6);
        QCOMPARE(int(b[245]), 6);
        QCOMPARE(int(b[247]), 6);
        QCOMPARE(Get32(b + 228), 0x00400020u);
        QCOMPARE(Get16(b + 182), uint16_t(0));
        const uint32_t key = Get32(b + 160);
        // Zero can't serve as a key: side connections that show it are refused.
        QVERIFY(key != 0);
        QCOMPARE(key, dev().lastUserKey());
        // Zero channel present: 7 channels of rights.
        QCOMPARE(Get32(b + 124), 0x7Fu);
        QCOMPARE(Get32(b + 284), 0x7Fu);
        QCOMPARE(Get32(b + 288), 0u);
    }

    void presetsDescribeTheirDevices_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("deviceClass");
        QTest::addColumn<int>("subType");
        QTest::addColumn<uint32_t>("version");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("hybrid");   // low nibble of byte 0xF4
        QTest::addColumn<int>("ptzPage");  // bit 1 of byte 0xE8
        QTest::addColumn<QString>("sdCard"); // what the camera's device page says, "" without one
        // dvr, class1 and class6 stay the one-resolution recorder of the
        // stream pages; the others are not.
        QTest::newRow("dvr") << "dvr" << 0 << 0 << 0x00010300u << 4 << 4 << 0 << 0 << "";
        QTest::newRow("class1") << "class1" << 1 << 0 << 0x00010300u << 4 << 4 << 0 << 0 << "";
        QTest::newRow("class6") << "class6" << 6 << 0 << 0x00010300u << 4 << 4 << 0 << 0 << "";
        QTest::newRow("hybrid") << "hybrid" << 0 << 0 << 0x00040100u << 8 << 4 << 1 << 0 << "";
        // The PTZ column holds the masked byte itself, so a set bit 1 is written as 2, not as 1.
        QTest::newRow("nvr") << "nvr" << 3 << 0 << 0x00040100u << 8 << 0 << 0 << 2 << "";
        QTest::newRow("ipc") << "ipc" << 4 << 6 << 0x00040100u << 1 << 0 << 0 << 0 << "1";
        QTest::newRow("camera") << "camera" << 4 << 2 << 0x00040100u << 1 << 0 << 0 << 2 << "0";
    }

    // Applies the preset over the plain test device, replaces the simulator that init started, and
    // reads the result back from a login reply. What a client is told is checked that way, not the
    // configuration structure.
    void presetsDescribeTheirDevices()
    {
        QFETCH(QString, preset);
        QFETCH(int, deviceClass);
        QFETCH(int, subType);
        QFETCH(uint32_t, version);
        QFETCH(int, channels);
        QFETCH(int, analog);
        QFETCH(int, hybrid);
        QFETCH(int, ptzPage);
        QFETCH(QString, sdCard);
        devsim::DeviceConfig c = devsim::MakeTestDevice(kUser, kPass);
        QVERIFY(devsim::ApplyPreset(preset.toStdString(), c));
        startWith(c);
        RawClient client;
        Msg r;
        QVERIFY(client.login(m_port, kUser, kPass, r));
        const uint8_t* b = r.body.data();
        // The first eight bytes make up the device code: the version in the low four, then
        // sub-type, class and the family tag.
        QCOMPARE(Get32(b), version);
        QCOMPARE(int(b[4]), subType);
        QCOMPARE(int(b[5]), deviceClass);
        QCOMPARE(Get16(b + 6), tqproto::kDeviceFamilyTag);
        QCOMPARE(int(b[166]), channels);
        QCOMPARE(int(b[245]), analog);
        QCOMPARE(b[0xF4] & 0x0F, hybrid);
        QCOMPARE(b[0xE8] & 0x02, ptzPage);
        QCOMPARE(int(b[0x78] & 1), 1);  // may change parameters
        QCOMPARE(int(b[0xAD]), 1);      // as the device's administrator
        // Alarm inputs and outputs: the camera of sub-type 2 has one of each.
        const bool camera = preset == "camera";
        // Three cases: the camera preset has one input, the other class 4 device (ipc) none, and
        // the recorders four.
        QCOMPARE(int(b[0xA8]), camera ? 1 : deviceClass == 4 ? 0 : 4);
        QCOMPARE(int(b[0xA9]), camera ? 1 : 0);
        const std::string page = dev().config().mediaPortXml;
        // Both sides are true or false: rows that name a value must find that element in the page,
        // and the others must not.
        QCOMPARE(page.find("<sdcardpageshow>" + sdCard.toStdString() + "</sdcardpageshow>") != std::string::npos,
                 !sdCard.isEmpty());
    }

    void remoteTestsAndCameraSearch_data()
    {
        QTest::addColumn<uint16_t>("type");
        QTest::addColumn<Bytes>("body");
        QTest::addColumn<bool>("silent"); // scripted with no answer
        QTest::addColumn<QString>("logged"); // the field the log adds, and its value
        Bytes mask(48, 0);
        // In the 48-byte body the camera mask stands at offset 4; 0x5 means cameras 0 and 2.
        Put32(mask, 4, 0x5);
        QTest::newRow("camera reboot") << uint16_t(329) << mask << false << "cameraMask=5";
        // The row above took a copy of the body, so changing the mask here does not touch it.
        Put32(mask, 4, 0x2);
        QTest::newRow("camera defaults") << uint16_t(330) << mask << false << "cameraMask=2";
        QTest::newRow("camera search") << uint16_t(310) << Bytes() << false << "cameras=2";
        QTest::newRow("camera reboot, silent") << uint16_t(329) << mask << true << "";
        QTest::newRow("camera search, silent") << uint16_t(310) << Bytes() << true << "";
    }

    // Sends one request and follows one of two paths. With a script that has no answers the device
    // must stay quiet and still count the request as handled; otherwise the answer, its log entry
    // and, for the camera search, its records are checked.
    void remoteTestsAndCameraSearch()
    {
        QFETCH(uint16_t, type);
        QFETCH(Bytes, body);
        QFETCH(bool, silent);
        QFETCH(QString, logged);
        devsim::DeviceConfig c = Config();
        for (uint8_t i = 1; i <= 2; ++i) {
            Bytes camera(336, 0);
            Put32(camera, 0, 336);
            Put32(camera, 4, 0x0100007Fu + (uint32_t(i) << 24));
            Put32(camera, 24, 7000 + i);
            c.cameraSearch.push_back(camera);
        }
        if (silent)
            c.replies.push_back({type, -1, {}});
        startWith(c);
        RawClient client;
        Msg r;
        QVERIFY(client.login(m_port, kUser, kPass, r));
        // Taking the log's size here keeps the login and other earlier entries out of the searches
        // below.
        const size_t from = m_sim->log().size();
        QVERIFY(client.send(type, 0, 60, body));
        Json::Value entry;
        if (silent) {
            QVERIFY(m_sim->log().waitFor(devsim::RequestLog::ofType(type), 5000, from, &entry));
            QVERIFY(!entry.isMember("unhandled"));
            // The heartbeat is a probe: a wrongly sent answer to the first request would arrive
            // before the heartbeat's own and show up as the wrong type.
            QVERIFY(client.send(32, 0, 61));
            QVERIFY(client.recv(r, 5000));
            QCOMPARE(int(r.type), 32); // the heartbeat's answer, nothing before it
            return;
        }
        QVERIFY(client.recv(r, 5000));
        // A client that has its answer finds the request in the log.
        const std::vector<Json::Value> found = m_sim->log().find(devsim::RequestLog::ofType(type), from);
        QCOMPARE(found.size(), size_t(1));
        entry = found[0];
        QVERIFY(!entry.isMember("unhandled"));
        QCOMPARE(int(r.type), int(type));
        QCOMPARE(r.seq, 60u);
        QCOMPARE(int(r.ack), 0);
        const QStringList field = logged.split('=');
        // The value can stand under "fields" or at the top of the entry, so both are looked at. If
        // it is in neither, jsoncpp reads the missing member as 0, which none of the expected
        // values is.
        QCOMPARE(entry["fields"].isMember(field[0].toStdString()) ? entry["fields"][field[0].toStdString()].asUInt()
                                                                  : entry[field[0].toStdString()].asUInt(),
                 field[1].toUInt());
        if (type == 310) {
            // Self-sized records one after the other, as found.
            QCOMPARE(r.body.size(), size_t(2 * 336));
            QCOMPARE(Get32(r.body.data() + 336), 336u);
            QCOMPARE(Get32(r.body.data() + 336 + 24), 7002u);
        }
    }

    // Both sessions stay open, so the keys are compared while both are in use. The viewer's reply
    // also shows its live mask of 0x5 in the rights word at 124.
    void everyLoginGetsAFreshKey()
    {
        RawClient a, b;
        Msg ra, rb;
        QVERIFY(a.login(m_port, kUser, kPass, ra));
        QVERIFY(b.login(m_port, "viewer", "v-pass", rb));
        QVERIFY(Get32(&ra.body[160]) != Get32(&rb.body[160]));
        QCOMPARE(Get32(&rb.body[124]), 0x5u);
        QCOMPARE(dev().sessionCount(), size_t(2));
    }

    // The rows cross the message type with the two choices a client has: digests or plain text in
    // the body, and a scrambled or a plain message.
    void loginForms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hashed");
        QTest::addColumn<bool>("scrambled");
        QTest::newRow("31 plain") << 31 << false << false;
        QTest::newRow("617 plain") << 617 << false << false;
        QTest::newRow("619 hashed") << 619 << true << false;
        QTest::newRow("31 hashed scrambled") << 31 << true << true;
        QTest::newRow("31 plain scrambled") << 31 << false << true;
    }
    void loginForms()
    {
        QFETCH(int, type);
        QFETCH(bool, hashed);
        QFETCH(bool, scrambled);
        RawClient c;
        QVERIFY(c.connect(m_port));
        const Bytes body = hashed ? HashedLoginBody(kUser, kPass, 1) : LoginBody(kUser, kPass, 0, 1);
        // The hashed forms are sent with subtype 621, the plain ones with 0.
        QVERIFY(c.send(uint16_t(type), hashed ? 621 : 0, 42, body, scrambled));
        Msg r;
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.type), type);
        QCOMPARE(r.seq, 42u);
        QCOMPARE(r.ack, uint16_t(0));
        QCOMPARE(r.scrambled(), scrambled);
        QCOMPARE(Get16(&r.body[6]), tqproto::kDeviceFamilyTag);
        QVERIFY(dev().alarmSubscribed()); // flag bit 0
        // The session keeps the login's mode.
        QVERIFY(c.send(32, 0, 43, {}, false));
        // The heartbeat went out unscrambled, yet its answer must come in the mode of the login:
        // the mode belongs to the session and not to the single message.
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.scrambled(), scrambled);
        QCOMPARE(int(r.type), 32);
        Json::Value e;
        QVERIFY(m_sim->log().waitFor(devsim::RequestLog::ofType(type), 1000, 0, &e));
        // The log tells which form was used but must not hold the password.
        QCOMPARE(e["fields"]["hashed"].asBool(), hashed);
        QVERIFY(!e["fields"].isMember("password"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("ack");
        QTest::newRow("unknown user") << "nobody" << kPass << 11;
        QTest::newRow("wrong password") << kUser << "nope" << 12;
        QTest::newRow("account refused") << "locked" << "x" << 14;
    }
    // A refusal is a bare header with the reason in its ack. After it the device must close the
    // connection and must not count a session.
    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, ack);
        RawClient c;
        QVERIFY(c.connect(m_port));
        QVERIFY(c.send(31, 0, 5, LoginBody(user.toStdString(), password.toStdString(), 0, 0)));
        Msg r;
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.ack), ack);
        QCOMPARE(r.size, 0u);
        QVERIFY(c.closedWithin(2000));
        QCOMPARE(dev().sessionCount(), size_t(0));
    }

    // The first client has to stay connected, since it holds the only place. The failed login
    // still leaves the refusal in r, where the ack 66 is read.
    void tooManyUsersIsRefused()
    {
        devsim::DeviceConfig cfg = Config();
        cfg.profile.maxUsers = 1;
        startWith(cfg);
        RawClient a, b;
        Msg r;
        QVERIFY(a.login(m_port, kUser, kPass, r));
        QVERIFY(!b.login(m_port, kUser, kPass, r));
        QCOMPARE(int(r.ack), 66);
    }

    void heartbeatIsEchoed()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        // The last number is the largest a 32-bit field holds; it must come back unchanged like
        // the others.
        for (uint32_t seq : {7u, 8u, 0xFFFFFFFFu}) {
            QVERIFY(c.send(32, 0, seq));
            QVERIFY(c.recv(r, 5000));
            QCOMPARE(int(r.type), 32);
            QCOMPARE(r.seq, seq);
            QCOMPARE(r.size, 0u);
        }
        QVERIFY(m_sim->log().waitForCount(devsim::RequestLog::ofType(32), 3, 1000));
    }

    void extensionIsSkipped()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        // The last argument is the length of an extension sent along with the message. If the
        // device did not skip it, it would read the request block from the wrong place. The second
        // request uses a longer one and is scrambled as well.
        QVERIFY(c.send(211, 501, 9, RequestBlock36(0x1), false, 12));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.ack, uint16_t(0));
        QVERIFY(c.send(211, 501, 10, RequestBlock36(0x1), true, 252));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.ack, uint16_t(0));
        QCOMPARE(r.seq, 10u);
    }

    // The steps build on each other: query the seeded records, write channel 1, read the change
    // back, ask for the factory record, and end with two requests that must be refused without
    // adding to the list of writes.
    void parameterQueryWriteAndFactory()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        // Channels 0 and 2 of three.
        QVERIFY(c.send(211, 501, 20, RequestBlock36(0x5)));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.ack, uint16_t(0));
        QCOMPARE(r.subtype, uint16_t(501));
        const uint8_t* b = r.body.data();
        // The leading word counts the bytes after itself, hence the 4 added here.
        QCOMPARE(size_t(Get32(b)) + 4, r.body.size());
        QCOMPARE(Get32(b + 4), 8u); // block
        const uint32_t l = Get32(b + 12);
        // Two records were asked for, and each takes a 4-byte stride word and 104 bytes, so the
        // list is 216 bytes long. The second record therefore starts 108 bytes after the first.
        QCOMPARE(size_t(l), 2 * size_t(4 + 104));
        QCOMPARE(Get32(b + 16), 104u);     // stride
        QCOMPARE(Get32(b + 20), 104u);     // item size
        QCOMPARE(Get32(b + 24), 0u);       // channel 0
        QCOMPARE(Get32(b + 20 + 108), 104u);
        QCOMPARE(Get32(b + 24 + 108), 2u); // channel 2

        // Write channel 1's record: [N][4-byte block][L][(S, item) x3].
        Bytes w(4 + 4 + 4 + 3 * 108, 0);
        // The body is 12 + 3 * 108 = 336 bytes, so this word is 332. The block is only its own
        // size word here, which puts the first stride at 12 and the first record at 16, four bytes
        // earlier than in the reply above.
        Put32(w, 0, uint32_t(w.size() - 4));
        Put32(w, 4, 4);
        Put32(w, 8, 3 * 108);
        for (uint32_t ch = 0; ch < 3; ++ch) {
            Put32(w, 12 + ch * 108, 104);
            // Channels 0 and 2 are sent back with the bytes they already have, so only channel 1
            // changes.
            const Bytes item = Record(104, ch, ch == 1 ? 0x77 : uint8_t(0x20 + ch));
            std::copy(item.begin(), item.end(), w.begin() + 16 + ch * 108);
        }
        QVERIFY(c.send(216, 501, 21, w));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.ack, uint16_t(0));
        QCOMPARE(dev().params().writes().size(), size_t(1));

        QVERIFY(c.send(211, 501, 22, RequestBlock36(0x2)));
        QVERIFY(c.recv(r, 5000));
        // The record starts at offset 20, and its byte 20 lies beyond the size and channel words,
        // in the part filled with the tag.
        QCOMPARE(int(r.body[16 + 4 + 20]), 0x77);
        // Request 217 must still give the seeded 0x21 after the write, so the factory records have
        // to be kept apart from the current ones.
        QVERIFY(c.send(217, 501, 23, RequestBlock36(0x2)));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.body[16 + 4 + 20]), 0x21); // the factory record

        // An unknown area and a malformed write are refused.
        QVERIFY(c.send(211, 999, 24));
        QVERIFY(c.recv(r, 5000));
        QVERIFY(r.ack != 0);
        Bytes bad = w;
        // The leading word no longer fits the length of the body, which is what makes this write
        // malformed.
        Put32(bad, 0, 3);
        QVERIFY(c.send(216, 501, 25, bad));
        QVERIFY(c.recv(r, 5000));
        QVERIFY(r.ack != 0);
        // Still one: the refused write must not be recorded.
        QCOMPARE(dev().params().writes().size(), size_t(1));
    }

    // Config seeds no area 511, so the record here comes from the simulator's own defaults. Its
    // block starts at offset 4 with its size, then the address at offset 4 of the block and the
    // port at 20.
    void networkRecordIsThereByDefault()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        QVERIFY(c.send(211, 511, 30));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.ack, uint16_t(0));
        QCOMPARE(Get32(&r.body[4]), 272u);
        QCOMPARE(Get32(&r.body[4 + 20]), 80u); // HTTP port
        // The device's address, first octet first.
        QCOMPARE(Bytes(r.body.begin() + 8, r.body.begin() + 12), Bytes({127, 0, 0, 1}));
    }

    void ptzOnlyQueryIsAnswered()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        Bytes req(44, 0);
        // The channel stands at offset 0 and the flag at 4; the log must show both as sent.
        Put32(req, 0, 2);
        Put32(req, 4, 9);
        QVERIFY(c.send(101, 21, 40, req));
        // Both requests go out before anything is read. The first answer must carry 41, which
        // shows that the movement command before it got none.
        QVERIFY(c.send(101, 52, 41, req));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.seq, 41u);
        QCOMPARE(r.subtype, uint16_t(52));
        QCOMPARE(r.body.size(), size_t(32));
        Json::Value e;
        // The command had no answer, so only the log can show that it arrived and was read
        // correctly.
        QVERIFY(m_sim->log().waitFor(devsim::RequestLog::ofType(101, 21), 1000, 0, &e));
        QCOMPARE(e["fields"]["channel"].asInt(), 2);
        QCOMPARE(e["fields"]["flag"].asInt(), 9);
    }

    // Message 336 told apart by its body: the state query (40 zero bytes)
    // is answered with the state record; the switch command, framed by its
    // size as every simple command, is applied and not answered.
    void zeroChannelQueryAndSwitch()
    {
        devsim::DeviceConfig cfg = Config();
        cfg.zeroChannel.layout = 6;
        // These six places come back from byte 8 of the reply on; the seventh byte compared there
        // is 32.
        cfg.zeroChannel.positions = {5, 0, 1, 2, 3, 4};
        startWith(cfg);
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        QVERIFY(c.send(336, 0, 60, Bytes(40, 0)));
        QVERIFY(c.recvType(336, r, 5000));
        QCOMPARE(r.seq, 60u);
        QCOMPARE(r.body.size(), size_t(40));
        QCOMPARE(int(r.body[4]), 6); // layout
        QCOMPARE(int(r.body[5]), 0); // not single
        QCOMPARE(Bytes(r.body.begin() + 8, r.body.begin() + 15), Bytes({5, 0, 1, 2, 3, 4, 32}));

        Bytes command(36, 0);
        // The first word counts the 32 bytes after it, which makes the 36 of the body. The command
        // then starts with its own size, again 32.
        Put32(command, 0, 32); // the simple command's frame
        Put32(command, 4, 32); // the command's own size
        command[8] = 1;
        command[9] = 1;  // mode: one channel alone
        command[10] = 3; // the channel
        QVERIFY(c.send(336, 0, 61, command));
        QVERIFY(c.send(336, 0, 62, Bytes(40, 0)));
        // The next answer is the second query's: the switch got none.
        QVERIFY(c.recvType(336, r, 5000));
        QCOMPARE(r.seq, 62u);
        QCOMPARE(int(r.body[4]), 6);
        QCOMPARE(int(r.body[5]), 1);
        QCOMPARE(int(dev().zeroChannel().state().shown), 3);
        Json::Value e;
        QVERIFY(m_sim->log().waitFor([](const Json::Value& v) { return v["zeroChannel"] == "switch"; }, 1000, 0, &e));
        QCOMPARE(e["mode"].asInt(), 1);
        QCOMPARE(e["channel"].asInt(), 3);

        // Back to the composite; a body of another size is neither.
        command[9] = 0;
        command[10] = 200;
        // The device has no channel 200. With mode 0 the switch back must work whatever this byte
        // holds.
        QVERIFY(c.send(336, 0, 63, command));
        // With 32 bytes this is neither a query (40) nor a switch (36), so it must be logged as
        // unhandled and get no answer.
        QVERIFY(c.send(336, 0, 64, Bytes(32, 0)));
        QVERIFY(c.send(336, 0, 65, Bytes(40, 0)));
        QVERIFY(c.recvType(336, r, 5000));
        QCOMPARE(r.seq, 65u);
        QCOMPARE(int(r.body[5]), 0);
        QVERIFY(m_sim->log().waitFor([](const Json::Value& v) { return v["unhandled"].asBool() && v["seq"].asInt() == 64; },
                                     1000));
    }

    // Configured tripwires come as report 205 right after the login: one
    // 264-byte block per channel.
    void tripwiresReportedAfterLogin()
    {
        devsim::DeviceConfig cfg = Config();
        // Both rules are on channel 1: four coordinates, then whether the line works both ways.
        cfg.tripwires = {{1, 100, 200, 300, 400, false}, {1, 10, 20, 30, 40, true}};
        startWith(cfg);
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        // Nothing was asked for after the login; the report has to come by itself.
        QVERIFY(c.recvType(890, r, 5000));
        QCOMPARE(int(r.subtype), 205);
        QCOMPARE(r.body.size(), size_t(6 * 264));
        const uint8_t* b = r.body.data() + 264;
        QCOMPARE(int(r.body[0]), 0); // channel 0 has none
        QCOMPARE(int(b[0]), 1);
        QCOMPARE(int(b[1]), 0x3); // two rules
        QCOMPARE(int(b[2]), 0);   // both lines
        // One bit per rule: only the second works both ways, so only bit 1 is set.
        QCOMPARE(int(b[3]), 0x2); // the second both ways
        QCOMPARE((QList<int>{Get16(b + 8), Get16(b + 10), Get16(b + 12), Get16(b + 14)}),
                 (QList<int>{100, 200, 300, 400}));
        // The rules lie 32 bytes apart: the first one's coordinates start at 8, the second one's
        // at 40.
        QCOMPARE((QList<int>{Get16(b + 40), Get16(b + 42), Get16(b + 44), Get16(b + 46)}),
                 (QList<int>{10, 20, 30, 40}));
    }

    void subscriptionAndReports()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        QVERIFY(!dev().alarmSubscribed());
        QVERIFY(c.send(896, 196, 50));
        // The subscription has no answer, so the test waits for its log entry. The device must
        // have changed its state by the time that entry can be seen.
        QVERIFY(m_sim->log().waitFor(devsim::RequestLog::ofType(896, 196), 2000));
        QVERIFY(dev().alarmSubscribed());
        const Bytes body = {3, 0, 0, 0, 1, 0, 0, 0};
        // The result must be 1, as one client is subscribed.
        QCOMPARE(dev().sendReport(191, body), 1);
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.type), 890);
        QCOMPARE(int(r.subtype), 191);
        QCOMPARE(r.body, body);
        QVERIFY(c.send(896, 198, 51));
        QVERIFY(m_sim->log().waitFor(devsim::RequestLog::ofType(896, 198), 2000));
        QVERIFY(!dev().alarmSubscribed());
    }

    void channelStateRequestIsAnsweredByAReport()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        // Channel 1 gets state 2 with its flag set, channel 4 state 0. Channel 0 is left alone and
        // must still read 2 in the report.
        dev().setChannelState(1, 2, true);
        dev().setChannelState(4, 0, false);
        QVERIFY(c.send(890, 611, 60));
        QVERIFY(c.recvType(890, r, 5000));
        QCOMPARE(int(r.subtype), 611);
        // Each channel's record opens with its own size, which serves as the step from one to the
        // next; state and flag are at 36 and 41 within it.
        const uint32_t s = Get32(&r.body[0]);
        QCOMPARE(r.body.size(), size_t(6) * s);
        QCOMPARE(int(r.body[s * 1 + 36]), 2);
        QCOMPARE(int(r.body[s * 1 + 41]), 1);
        QCOMPARE(int(r.body[s * 4 + 36]), 0);
        QCOMPARE(int(r.body[s * 0 + 36]), 2);
    }

    // The all-status report tells a disk in order: its first disk slot
    // reads 1 (0 is no disk).
    void allStatusReportHasItsDiskInOrder()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        for (const int kind : {610, 614}) {
            QVERIFY(c.send(890, uint16_t(kind), 61));
            // Reports of another subtype may come first and are passed over. A receive that times
            // out fails the test, so the loop can't go on for ever.
            do
                QVERIFY(c.recvType(890, r, 5000));
            while (r.subtype != kind);
            QCOMPARE(r.body.size(), size_t(896));
            QCOMPARE(int(r.body[36]), 1);
        }
    }

    void recordSearch()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        Bytes q(64, 0);
        // The query repeats its subtype in the first word. Then come the channel at 4, the time
        // span at 8 and 16, and the wanted types at 24.
        Put32(q, 0, 101);
        Put32(q, 4, 0);
        const Bytes from = RecordTime(2024, 3, 10, 0, 0, 0), to = RecordTime(2024, 3, 10, 23, 59, 59);
        std::copy(from.begin(), from.end(), q.begin() + 8);
        std::copy(to.begin(), to.end(), q.begin() + 16);
        Put32(q, 24, 0xFFFFFFFF);
        QVERIFY(c.send(111, 101, 70, q));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.ack, uint16_t(0));
        // Both recordings of channel 0 are found, also the one that ends after the span. Each
        // entry is 28 bytes: its size, the start at 4, the end at 12, the type at 20 and the size
        // of the recording at 24.
        QCOMPARE(r.body.size(), size_t(2 * 28));
        QCOMPARE(Get32(&r.body[0]), 28u);
        QCOMPARE(Get16(&r.body[4]), uint16_t(2024));
        QCOMPARE(int(r.body[8]), 8);  // hour of the first start
        QCOMPARE(int(r.body[11]), 2); // its mark: the second pass of a repeated hour
        QCOMPARE(int(r.body[19]), 0); // the end is never marked
        QCOMPARE(Get32(&r.body[20]), 1u);
        QCOMPARE(Get32(&r.body[24]), 1000u);
        // Only type 2.
        Put32(q, 24, 2);
        QVERIFY(c.send(111, 101, 71, q));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.body.size(), size_t(28));

        // Days of March with recordings on channels 0 and 1: 10, 11, 12.
        Bytes m(64, 0);
        Put32(m, 0, 102);
        // In the day search this word is a channel mask and not a channel number: 0x3 is channels
        // 0 and 1.
        Put32(m, 4, 0x3);
        const Bytes mf = RecordTime(2024, 3, 1, 0, 0, 0), mt = RecordTime(2024, 3, 31, 23, 59, 59);
        std::copy(mf.begin(), mf.end(), m.begin() + 8);
        std::copy(mt.begin(), mt.end(), m.begin() + 16);
        Put32(m, 24, 0xFFFFFFFF);
        QVERIFY(c.send(111, 102, 72, m));
        QVERIFY(c.recv(r, 5000));
        // An entry is a size word and a time, 12 bytes in all, with the month at 6 and the day at
        // 7. The 11th is there only because the recording begun on the 10th runs until 01:00.
        QCOMPARE(r.body.size(), size_t(3 * 12));
        QCOMPARE(Get32(&r.body[0]), 12u);
        QCOMPARE(int(r.body[7]), 10);
        QCOMPARE(int(r.body[12 + 7]), 11);
        QCOMPARE(int(r.body[24 + 7]), 12);
        QCOMPARE(int(r.body[24 + 6]), 3);
    }

    void daysRelativeToToday()
    {
        // "today[+-N]" names a day of the machine's calendar, so the demo
        // device has recordings near whatever day it runs.
        const QDate today = QDate::currentDate();
        struct Case {
            const char* text;
            // Forty days are longer than any month, so the last case has to carry into a later
            // month whatever the day of the run.
            QDate day;
        } cases[] = {{"today 08:00:00", today}, {"today-1 08:00:00", today.addDays(-1)},
                     {"today+40 08:00:00", today.addDays(40)}};
        for (const Case& c : cases) {
            uint8_t t[8] = {};
            QVERIFY2(devsim::RecordCatalogue::parseTime(c.text, t), c.text);
            QCOMPARE(QDate(Get16(t), t[2], t[3]), c.day);
            QCOMPARE(int(t[4]), 8);
        }
        // In turn: no time of day, a sign without a number, an hour past 23, and an unknown word.
        for (const char* bad : {"today", "today- 08:00:00", "today 24:00:00", "tomorrow 08:00:00"}) {
            uint8_t t[8] = {};
            QVERIFY2(!devsim::RecordCatalogue::parseTime(bad, t), bad);
        }
    }

    // The three answers must come in the order of the script, and the last tells a failure by its
    // ack of 7.
    void scriptedRemoteTestAnswersRepeatedly()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        QVERIFY(c.send(309, 0, 80, {9}));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.seq, 80u);
        QCOMPARE(r.body, Bytes({1, 2, 3}));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.body, Bytes({4, 5}));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.ack), 7);
        // An unscripted test type still gets an answer.
        QVERIFY(c.send(301, 0, 81));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.type), 301);
        QCOMPARE(r.seq, 81u);
    }

    // The faults add one to what the request carried: sequence 80 comes back as 81 and subtype 4
    // as 5. They must hold for each of the three scripted answers, not just the first.
    void scriptedAnswersTakeTheFaults()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        dev().faults().setWrongSeq(309, true);
        dev().faults().setWrongSubtype(309, true);
        QVERIFY(c.send(309, 4, 80, {9}));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(c.recv(r, 5000));
            QCOMPARE(r.seq, 81u);
            QCOMPARE(int(r.subtype), 5);
        }
    }

    void sideConnectionsNeedALiveUserKey()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        const uint32_t key = Get32(&r.body[160]);
        // The session that owns the real key stays open meanwhile, so these two are refused for
        // being wrong and not because nobody is logged in.
        for (uint32_t k : {0u, key + 1}) {
            RawClient s;
            QVERIFY(s.connect(m_port));
            Bytes open(12, 0);
            // Request 71 carries the key at offset 8, request 141 at offset 0. Each goes over a
            // new connection without a login, so the key is all the device can judge by.
            Put32(open, 8, k);
            QVERIFY(s.send(71, 0, 90, open));
            Msg a;
            QVERIFY(s.recv(a, 5000));
            QCOMPARE(int(a.ack), 408);
            Bytes talk(4, 0);
            Put32(talk, 0, k);
            RawClient t;
            QVERIFY(t.connect(m_port));
            QVERIFY(t.send(141, 0, 91, talk));
            QVERIFY(t.recv(a, 5000));
            QCOMPARE(int(a.ack), 408);
        }
        // The key dies with its session.
        c.close();
        // The device notices the closed connection in its own time, so the count is polled before
        // the key is checked.
        QTRY_COMPARE_WITH_TIMEOUT(dev().sessionCount(), size_t(0), 5000);
        QVERIFY(!dev().isUserKeyValid(key));
    }
};

QTEST_GUILESS_MAIN(TestDevSimSession)
#include "tst_devsim_session.moc"
