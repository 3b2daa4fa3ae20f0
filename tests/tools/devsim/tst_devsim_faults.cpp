// Each fault switch of the simulator does what it says, seen from a raw
// client: silence, unanswered heartbeats, drops, refusals, delays, wrong
// sequence numbers and subtypes, a report before the login reply, another
// device family, an unreachable port, stalls and the pack faults.
#include "DevSim.h"
#include "RawClient.h"
#include "protocol_constants.h"

#include <QtTest>

#include <optional>

using namespace rawclient;

namespace {

// The same pair is given to the simulated device in init() and to each login below, so a login
// that fails here fails because of a fault switch and not because of the credentials.
const char* kUser = "admin";
const char* kPass = "sim-pass";

} // namespace

// Each test runs against its own simulator: init() starts one and cleanup() destroys it, so a
// fault left set or armed by one test cannot reach the next. A test flips a switch through
// faults() and checks the effect on the wire with raw clients. Faults that must hit the first
// frame of a stream are set before openStream(), the others after the login they would disturb.
class TestDevSimFaults : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<devsim::DevSim> m_sim;
    uint16_t m_port = 0;

    // The reference points into m_sim and is valid only between init() and cleanup() of one test.
    devsim::SimDevice& dev() { return m_sim->device(0); }
    devsim::Faults& faults() { return dev().faults(); }

    // Logs in and opens a live stream of channel 0 in 1400-byte units.
    bool openStream(RawClient& cmd, RawClient& s)
    {
        // The stream connection has no login of its own. It presents the 32-bit key found at
        // offset 160 of the login reply, placed at offset 8 of its open request; the zeros in
        // front of it select channel 0, stream 0.
        Msg r;
        if (!cmd.login(m_port, kUser, kPass, r) || !s.connect(m_port))
            return false;
        Bytes open(12, 0);
        Put32(open, 8, Get32(&r.body[160]));
        // r is reused here, so the answer to the open request overwrites the login reply. The key
        // has to be copied out before this point.
        return s.send(71, 0, 2, open) && s.recv(r, 5000) && r.ack == 0;
    }

    // The packs of the next `frames` frames; the first pack of the frame
    // after them is kept for the next call.
    std::vector<Pack> packsOfNextFrames(RawClient& s, int frames)
    {
        // A frame is known to be over only when a pack of a later frame turns up, so each call
        // reads one pack too many and parks it in m_carry. With frames = 1 and a first pack of
        // frame 7, all packs are collected until a video pack numbered 8 or more arrives; that one
        // opens the next call.
        std::vector<Pack> out;
        Pack p;
        uint32_t first = 0;
        // While have is true, p already holds the carried pack and the loop condition skips
        // recvPack(), which would overwrite it.
        bool have = m_carry.has_value();
        if (have)
            p = *m_carry;
        m_carry.reset();
        while (have || s.recvPack(p, 5000)) {
            have = false;
            // Zero stands for "no number yet", so the counting relies on streams numbering their
            // frames from above zero.
            if (first == 0)
                first = p.frameNo;
            // Only video packs (type 0) can end the run. A pack of another type is collected
            // whatever its number, which lets the non-media case find it in the result.
            if (p.packType == 0 && p.frameNo >= first + uint32_t(frames)) {
                m_carry = p;
                break;
            }
            out.push_back(p);
            // An oversize pack ends the call at once, with nothing carried over, so the caller can
            // check its size. A timeout or a closed connection also ends the loop, with whatever
            // was read so far; callers therefore test for an empty result first.
            if (p.packSize > 8192)
                break;
        }
        return out;
    }
    // Belongs to the one stream being read. cleanup() empties it, or the next test would start
    // with a pack from a connection that is gone.
    std::optional<Pack> m_carry;

private slots:
    void init()
    {
        m_sim = std::make_unique<devsim::DevSim>();
        devsim::DeviceConfig c = devsim::MakeTestDevice(kUser, kPass, 2);
        c.streams[0].unitCode = 0;
        m_sim->addDevice(c);
        std::string error;
        QVERIFY2(m_sim->start(&error), error.c_str());
        // The port is read back from the running device, so this has to follow start().
        m_port = dev().port();
    }
    void cleanup()
    {
        m_sim.reset();
        m_carry.reset();
    }

    void silenceStopsEveryAnswer()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        // Set after the login, which needs an answer itself. A heartbeat (32), a query (211) and a
        // report are then tried, because each could leave the device by a different path.
        faults().setSilent(true);
        QVERIFY(c.send(32, 0, 10));
        QVERIFY(c.send(211, 511, 11));
        // The return value counts the clients reached: 0 here, against 1 for the single logged-in
        // client in unansweredHeartbeatsOnly().
        QCOMPARE(dev().sendReport(191, Bytes(8, 0)), 0);
        QVERIFY(c.quietFor(400));
        faults().setSilent(false);
        QVERIFY(c.send(32, 0, 12));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.seq, 12u); // the silenced answers never come late
    }

    void unansweredHeartbeatsOnly()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        faults().update([](devsim::FaultSettings& s) { s.noHeartbeatReply = true; });
        QVERIFY(c.send(32, 0, 20));
        QVERIFY(c.send(211, 511, 21));
        QVERIFY(c.recv(r, 5000));
        // The heartbeat went out first, so a 211 as the first answer shows that message 20 was
        // passed over.
        QCOMPARE(int(r.type), 211);
        QCOMPARE(dev().sendReport(192, Bytes(8, 0)), 1);
        QVERIFY(c.recv(r, 5000));
        // The report comes straight after the 211 reply, so no late heartbeat answer slipped in
        // between.
        QCOMPARE(int(r.type), 890);
    }

    void dropClosesEveryConnection()
    {
        RawClient c, s;
        QVERIFY(openStream(c, s));
        // Two connections but one session: only the login makes a session, while the live
        // connection is counted by streamCount().
        QCOMPARE(dev().sessionCount(), size_t(1));
        dev().dropConnections();
        QVERIFY(c.closedWithin(5000));
        QVERIFY(s.closedWithin(5000));
        // The counts are polled, since the client may see its connection close before the device
        // has finished removing the session and the stream.
        QTRY_COMPARE_WITH_TIMEOUT(dev().sessionCount(), size_t(0), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(dev().streamCount(), size_t(0), 5000);
        // The device still takes new logins.
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("ack");
        QTest::newRow("login, user logged in") << 31 << 10;
        QTest::newRow("login, too many users") << 31 << 66;
        QTest::newRow("parameter query") << 211 << 3;
        QTest::newRow("live stream, too many") << 71 << 65;
        QTest::newRow("live stream, no bandwidth") << 71 << 68;
        QTest::newRow("talk") << 141 << 5;
    }
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(int, ack);
        faults().setRefusal(uint16_t(type), uint16_t(ack));
        RawClient c;
        Msg r;
        if (type == 31) {
            // The login fails but r still holds the reply, so the refusal code can be read from
            // it. The test ends here because the other requests need a key that only a successful
            // login gives.
            QVERIFY(!c.login(m_port, kUser, kPass, r));
            QCOMPARE(int(r.ack), ack);
            QCOMPARE(dev().sessionCount(), size_t(0));
            return;
        }
        QVERIFY(c.login(m_port, kUser, kPass, r));
        const uint32_t key = Get32(&r.body[160]);
        RawClient side;
        // The query travels on the logged-in connection; a live stream or talk request goes out on
        // a fresh connection and identifies itself by the key.
        RawClient& target = type == 211 ? c : side;
        if (type != 211)
            QVERIFY(side.connect(m_port));
        // Type 71 takes 12 bytes with the key at offset 8, type 141 takes 4 bytes that are the key
        // alone, and type 211 has no body.
        Bytes body(type == 71 ? 12 : type == 141 ? 4 : 0, 0);
        if (type == 71)
            Put32(body, 8, key);
        if (type == 141)
            Put32(body, 0, key);
        QVERIFY(target.send(uint16_t(type), type == 211 ? 511 : 0, 30, body));
        QVERIFY(target.recv(r, 5000));
        QCOMPARE(int(r.type), type);
        QCOMPARE(int(r.ack), ack);
        // An acknowledgement of 0 removes the refusal. The repeated query then has to succeed on
        // the same connection, so the refusal did not spoil the session.
        faults().setRefusal(uint16_t(type), 0);
        if (type == 211) {
            QVERIFY(c.send(211, 511, 31));
            QVERIFY(c.recv(r, 5000));
            QCOMPARE(r.ack, uint16_t(0));
        }
    }

    void delayedReplyComesAfterLaterOnes()
    {
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        // The delay is bound to type 211. Heartbeat 41, sent after query 40, is answered first, so
        // a delayed reply holds up neither the connection nor the other types.
        faults().setReplyDelay(211, 300);
        QVERIFY(c.send(211, 511, 40));
        QVERIFY(c.send(32, 0, 41));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.seq, 41u);
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.seq, 40u);
        QCOMPARE(r.ack, uint16_t(0));
        // The log gives the device's own time for each answer, the delay
        // included: a client's timing can leave it out.
        const auto answered = m_sim->log().find(devsim::RequestLog::ofType(211, 511));
        QVERIFY(!answered.empty());
        // answerUs is in microseconds: the 300 ms delay must show up as at least 300000.
        QVERIFY2(answered.back()["answerUs"].asInt64() >= 300000, answered.back().toStyledString().c_str());
        faults().setReplyDelay(211, 0);
        QVERIFY(c.send(211, 511, 42));
        QVERIFY(c.recv(r, 5000));
        const auto prompt = m_sim->log().find(devsim::RequestLog::ofType(211, 511));
        // One more entry than before proves that back() is now the new query; otherwise the check
        // below could be reading the old, delayed one.
        QVERIFY(prompt.size() == answered.size() + 1);
        // A missing member would read as 0 and pass the "below 300000" check, so its presence is
        // tested first.
        QVERIFY(prompt.back().isMember("answerUs"));
        QVERIFY2(prompt.back()["answerUs"].asInt64() < 300000, prompt.back().toStyledString().c_str());
    }

    void wrongSequenceAndSubtype_data()
    {
        QTest::addColumn<bool>("seq");
        QTest::newRow("sequence") << true;
        QTest::newRow("subtype") << false;
    }
    void wrongSequenceAndSubtype()
    {
        QFETCH(bool, seq);
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        if (seq)
            faults().setWrongSeq(211, true);
        else
            faults().setWrongSubtype(211, true);
        QVERIFY(c.send(211, 511, 50));
        QVERIFY(c.recv(r, 5000));
        // Each fault adds one to its own field and leaves the other alone: sequence 50 comes back
        // as 51 with subtype 511, or subtype 511 comes back as 512 with sequence 50.
        QCOMPARE(r.seq, seq ? 51u : 50u);
        QCOMPARE(int(r.subtype), seq ? 511 : 512);
        // Other types are untouched.
        QVERIFY(c.send(32, 0, 52));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.seq, 52u);
        QCOMPARE(int(r.subtype), 0);
    }

    void reportBeforeTheLoginReply()
    {
        faults().update([](devsim::FaultSettings& s) { s.reportBeforeLogin = 191; });
        RawClient c;
        QVERIFY(c.connect(m_port));
        // The login message is sent by hand so that both incoming messages can be read in their
        // order of arrival. The value 191 set above is the subtype the early report must carry.
        QVERIFY(c.send(31, 0, 60, LoginBody(kUser, kPass, 0, 0)));
        Msg r;
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.type), 890);
        QCOMPARE(int(r.subtype), 191);
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(int(r.type), 31);
        QCOMPARE(r.seq, 60u);
    }

    void loginReplyOfAnotherFamily()
    {
        faults().update([](devsim::FaultSettings& s) { s.wrongFamilyTag = true; });
        RawClient c;
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
        QVERIFY(Get16(&r.body[6]) != tqproto::kDeviceFamilyTag);
    }

    void unreachablePort()
    {
        RawClient c;
        QVERIFY(dev().setReachable(false));
        QVERIFY(!c.connect(m_port));
        // m_port is not read again, so the device has to come back on the port it had before.
        QVERIFY(dev().setReachable(true));
        Msg r;
        QVERIFY(c.login(m_port, kUser, kPass, r));
    }

    void stallPausesStreams()
    {
        RawClient c, s;
        QVERIFY(openStream(c, s));
        Pack p;
        QVERIFY(s.recvPack(p, 5000));
        faults().stall(-1);
        // Drain what was already under way, then nothing comes.
        while (!s.quietFor(300))
            QVERIFY(s.recvPack(p, 5000));
        // The drain above stops after 300 ms of silence, over seven times the 40 ms between frames
        // at 25 fps, so a normal gap cannot end it. p then holds the last pack sent before the
        // pause.
        const uint32_t last = p.frameNo;
        // The connection stays open and heartbeats are still answered.
        QVERIFY(c.send(32, 0, 70));
        Msg r;
        QVERIFY(c.recv(r, 5000));
        faults().stall(0);
        QVERIFY(s.recvPack(p, 5000));
        // Strictly greater: a leftover pack of the last frame would fail, so the pause has to fall
        // between two frames.
        QVERIFY(p.frameNo > last);
    }

    // Unpaced, 250 frames (10 s of the 25 fps clip) arrive in a fraction of
    // that; paced again, the stream keeps its rate.
    void paceZeroSendsAtOnce()
    {
        RawClient c, s;
        faults().setPace(0);
        QVERIFY(openStream(c, s));
        QElapsedTimer t;
        t.start();
        Pack p;
        uint32_t first = 0;
        // The loop ends either when a pack 250 frames past the first arrives or when nothing comes
        // for 5 s. The check after it tells the two apart by the number left in p.
        while (s.recvPack(p, 5000) && (first == 0 || p.frameNo < first + 250)) {
            if (first == 0)
                first = p.frameNo;
        }
        QVERIFY(first != 0 && p.frameNo >= first + 250);
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        faults().setPace(1);
        QCOMPARE(faults().pace(), 1);
    }

    // An armed end takes the next connections of its kinds: a live stream
    // armed for an invalid pack after two video frames sends it there and
    // goes on, one armed to close does so after its frames, and the stream
    // after them is whole; an end armed for playbacks leaves live streams
    // alone.
    void armedEndsOfLiveStreams()
    {
        // The arguments after the kind of end are the video frames sent before it, the number of
        // connections it takes and their kinds. The two live ends are used up in the order armed:
        // the first stream gets the invalid pack, the second the close, the third none.
        faults().armEnd(devsim::StreamEnd::Close, 0, 5, devsim::PlaybackConn | devsim::DownloadConn);
        faults().armEnd(devsim::StreamEnd::InvalidPack, 2, 1, devsim::LiveConn);
        faults().armEnd(devsim::StreamEnd::Close, 1, 1, devsim::LiveConn);
        // Video frames begun, and at which of them an invalid pack came.
        const auto read = [](RawClient& s, int frames, int& invalidAfter) {
            int video = 0;
            Pack p;
            // Reading goes on until the frame after the requested ones begins, so a result of 6
            // for frames = 5 means that five frames were followed by another. A smaller result
            // means the stream ended early.
            while (video <= frames && s.recvPack(p, 5000)) {
                // Valid pack numbers run from 0 to packNum - 1. A video frame is counted at its
                // pack 0, where the 40-byte head is, and byte 4 of that head keeps audio frames
                // out of the count.
                if (p.packType == 0 && p.packNo >= p.packNum)
                    invalidAfter = video;
                else if (p.packType == 0 && p.packNo == 0 && p.data.size() >= 40 && p.data[4] != 'A')
                    ++video;
            }
            return video;
        };
        int invalidAfter = -1;
        RawClient c1, s1;
        QVERIFY(openStream(c1, s1));
        QCOMPARE(read(s1, 5, invalidAfter), 6);
        QCOMPARE(invalidAfter, 2);
        invalidAfter = -1;
        RawClient c2, s2;
        QVERIFY(openStream(c2, s2));
        // The stream was closed after its first video frame, so recvPack() fails and the count
        // stays at 1.
        QCOMPARE(read(s2, 5, invalidAfter), 1);
        QCOMPARE(invalidAfter, -1);
        RawClient c3, s3;
        QVERIFY(openStream(c3, s3));
        QCOMPARE(read(s3, 5, invalidAfter), 6);
        QCOMPARE(invalidAfter, -1);
    }

    void packFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("drop pack") << int(devsim::PackFault::DropPack);
        QTest::newRow("duplicate pack") << int(devsim::PackFault::DuplicatePack);
        QTest::newRow("oversize pack") << int(devsim::PackFault::OversizePack);
        QTest::newRow("invalid pack") << int(devsim::PackFault::InvalidPack);
        QTest::newRow("non-media pack") << int(devsim::PackFault::NonMediaPack);
        QTest::newRow("truncated frame") << int(devsim::PackFault::TruncatedFrame);
    }
    void packFaults()
    {
        QFETCH(int, fault);
        const auto f = devsim::PackFault(fault);
        RawClient c, s;
        // Armed before the stream opens: the first frame, a large I frame
        // of several 1400-byte packs, carries the fault.
        faults().arm(f);
        QVERIFY(openStream(c, s));
        const std::vector<Pack> packs = packsOfNextFrames(s, 1);
        QVERIFY(!packs.empty());
        const Pack& first = packs.front();
        // seen counts how often each pack number of the first frame arrived; bytes adds up their
        // data, the 40-byte frame head included.
        std::map<uint16_t, int> seen;
        size_t bytes = 0;
        for (const Pack& p : packs)
            if (p.packType == 0 && p.frameNo == first.frameNo) {
                ++seen[p.packNo];
                bytes += p.data.size();
            }
        switch (f) {
        case devsim::PackFault::DropPack:
            QVERIFY(first.packNum > 1);
            // The last pack is the one left out, while the packs that do arrive still announce the
            // full count.
            QCOMPARE(int(seen.size()), first.packNum - 1);
            QVERIFY(!seen.count(uint16_t(first.packNum - 1)));
            break;
        case devsim::PackFault::DuplicatePack:
            QCOMPARE(seen[0], 2);
            QCOMPARE(int(seen.size()), int(first.packNum));
            break;
        case devsim::PackFault::OversizePack:
            // One byte more than the largest unit of 8192, which is also where packsOfNextFrames()
            // stops reading.
            QCOMPARE(int(first.packSize), 8193);
            break;
        case devsim::PackFault::InvalidPack:
            // The numbers start at 0, so a number equal to the count is the first one past the
            // end.
            QCOMPARE(first.packNo, first.packNum);
            break;
        case devsim::PackFault::NonMediaPack:
            // The foreign pack sits right behind the first video pack, and the frame around it is
            // still complete.
            QCOMPARE(int(packs[1].packType), 1);
            QCOMPARE(int(seen.size()), int(first.packNum));
            break;
        case devsim::PackFault::TruncatedFrame:
            QCOMPARE(int(seen.size()), int(first.packNum));
            // No pack is missing; instead the length at offset 12 of the frame head promises 100
            // bytes more than were sent. If the packs hold 5040 bytes, 5000 follow the head and
            // the head says 5100.
            QCOMPARE(size_t(Get32(&first.data[12])), bytes - 40 + 100);
            break;
        }
        // One-shot: the next frame is whole.
        if (f != devsim::PackFault::OversizePack && f != devsim::PackFault::InvalidPack) {
            // This call begins with the pack carried over from the first one, so the frame is
            // counted from its pack 0.
            const std::vector<Pack> next = packsOfNextFrames(s, 1);
            QVERIFY(!next.empty());
            size_t total = 0;
            for (const Pack& p : next)
                total += p.data.size();
            QCOMPARE(int(next.size()), int(next.front().packNum));
            QCOMPARE(size_t(Get32(&next.front().data[12])) + 40, total);
        }
    }
};

QTEST_GUILESS_MAIN(TestDevSimFaults)
#include "tst_devsim_faults.moc"
