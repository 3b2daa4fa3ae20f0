// Live streams over TCP and UDP, key-frame requests, two-way talk and the
// LAN search answer, read with a raw client from the pack and frame layouts.
#include "DevSim.h"
#include "RawClient.h"

#include <QtTest>

using namespace rawclient;

namespace {

const char* kUser = "admin";
const char* kPass = "sim-pass";

// One joined frame. The fields come from its 40-byte head; bytes holds the whole frame with that
// head, while payload is the length the head gives for what follows it.
struct Frame {
    char type = 0;
    uint8_t codec = 0;
    uint32_t seq = 0, payload = 0;
    uint16_t width = 0, height = 0;
    uint8_t fps = 0;
    Bytes bytes;
};

// Joins packs of one frame number by PackNo x unit.
class Joiner {
public:
    // True when p completed a frame.
    bool add(const Pack& p, Frame& out)
    {
        // The low two bits of the first pack byte select the unit, and both the buffer size and
        // the position of each pack depend on it. Only code 0 means 1400 bytes here; other codes
        // are read as 8192.
        const size_t unit = (p.byte0 & 3) == 0 ? 1400 : 8192;
        if (p.packType != 0)
            return false;
        // A pack with a new frame number drops whatever was collected of an unfinished frame, so a
        // frame that lost a pack is never reported.
        if (!m_open || p.frameNo != m_frameNo) {
            m_open = true;
            m_frameNo = p.frameNo;
            // This counts packs and not distinct pack numbers, so it relies on each pack of a
            // frame arriving once.
            m_missing = p.packNum;
            // Room for full-size packs; the end is trimmed once the real length is known. Two
            // packs of 1400 and 640 bytes get 2800 bytes first and are cut to 1400 + 640 = 2040.
            m_buf.assign(size_t(p.packNum) * unit, 0);
            m_len = 0;
        }
        // The position follows from the pack number, so packs may arrive in any order as long as
        // each number is below packNum.
        std::copy(p.data.begin(), p.data.end(), m_buf.begin() + long(p.packNo * unit));
        // The maximum is needed because the short last pack may arrive before the others.
        m_len = std::max(m_len, p.packNo * unit + p.data.size());
        if (--m_missing > 0)
            return false;
        m_open = false;
        m_buf.resize(m_len);
        out.bytes = m_buf;
        const uint8_t* h = m_buf.data();
        // Without the mark only bytes is set, and the other fields keep what the caller's Frame
        // held before. Width and height mean something for video only: in an audio head the sample
        // rate starts at offset 32, as audioIsInterleaved() reads it.
        if (m_buf.size() >= 40 && std::memcmp(h, "TQFm", 4) == 0) {
            out.type = char(h[4]);
            out.codec = h[5];
            out.seq = Get32(h + 8);
            out.payload = Get32(h + 12);
            out.width = Get16(h + 32);
            out.height = Get16(h + 34);
            out.fps = h[36];
        }
        return true;
    }

private:
    bool m_open = false;
    uint32_t m_frameNo = 0;
    uint16_t m_missing = 0;
    size_t m_len = 0;
    Bytes m_buf;
};

} // namespace

// init() logs m_cmd in and keeps the key from its reply. Each test then opens streams or talk on
// other sockets with that key, while m_cmd carries key-frame requests and the UDP open and close
// messages.
class TestDevSimMedia : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<devsim::DevSim> m_sim;
    uint16_t m_port = 0;
    RawClient m_cmd;
    // Taken from offset 160 of the login reply. It belongs to the session of m_cmd and ties a new
    // TCP stream or talk connection to it.
    uint32_t m_key = 0;

    devsim::SimDevice& dev() { return m_sim->device(0); }

    // The layout is the channel in bytes 0 to 3, the stream in byte 4 and the key in bytes 8 to
    // 11; the rest stays zero.
    Bytes OpenBody(uint32_t channel, uint8_t stream, uint32_t key)
    {
        Bytes b(12, 0);
        Put32(b, 0, channel);
        b[4] = stream;
        Put32(b, 8, key);
        return b;
    }

    // Messages 81 and 82 for a UDP stream; its id, or 0.
    uint32_t openUdp(RawUdp& u, uint32_t channel, uint8_t stream, Bytes* token = nullptr)
    {
        // Opening takes two steps on two sockets. Message 81 goes out as a datagram and brings
        // back a 64-byte token; message 82 returns the token over the logged-in connection with
        // the channel and stream. That links the UDP socket, where the packs will arrive, to the
        // session.
        Msg a, r;
        const Bytes d = u.sendTo(Encode(81, 0, 600, {}), m_port) ? u.recv(5000) : Bytes();
        if (!Decode(d.data(), d.size(), a) || a.type != 81 || a.seq != 600 || a.body.size() != 64)
            return 0;
        // 64 bytes of token, then the channel at 64 and the stream at 68, padded to 72.
        Bytes open(72, 0);
        std::copy(a.body.begin(), a.body.end(), open.begin());
        Put32(open, 64, channel);
        open[68] = stream;
        // The caller gets the complete request and not just the token, so that udpStream() can
        // send it a second time.
        if (token)
            *token = open;
        if (!m_cmd.send(82, 0, 601, open) || !m_cmd.recvType(82, r, 5000) || r.seq != 601 || r.ack != 0)
            return 0;
        return Get32(&r.body[0]);
    }

    bool readFrame(RawClient& c, Joiner& j, Frame& f)
    {
        // The Joiner has to be kept for the life of a connection, since it holds the packs of a
        // started frame between calls. False means that no pack came within 5 s or the connection
        // ended.
        Pack p;
        while (c.recvPack(p, 5000))
            if (j.add(p, f))
                return true;
        return false;
    }

private slots:
    void init()
    {
        devsim::SimSettings s;
        // With 0 the search port is chosen at the start, and the tests read it back from
        // searchPort().
        s.searchPort = 0;
        m_sim = std::make_unique<devsim::DevSim>(s);
        devsim::DeviceConfig c = devsim::MakeTestDevice(kUser, kPass, 4);
        // The channels differ on purpose: 3 carries H.265, 2 carries audio beside its video, and 0
        // and 1 keep the defaults.
        c.channelStreams[3][0].clip = "h265_cif.265";
        c.channelStreams[2][0].clip = "h264_cif.264";
        c.channelStreams[2][0].audio = "sine_alaw.raw";
        c.profile.mac = "02:00:00:00:00:0a";
        // One less than the number of channels, so that opening one stream on each channel runs
        // into the limit.
        c.profile.maxStreams = 3;
        m_sim->addDevice(c);
        // The second device is there for the LAN search, where it must answer with its own
        // address, port and channel count of 1.
        devsim::DeviceConfig other = devsim::MakeTestDevice("x", "y", 1);
        other.profile.mac = "02:00:00:00:00:0b";
        other.profile.name = "second";
        m_sim->addDevice(other);
        std::string error;
        QVERIFY2(m_sim->start(&error), error.c_str());
        m_port = dev().port();
        Msg r;
        QVERIFY(m_cmd.login(m_port, kUser, kPass, r));
        m_key = Get32(&r.body[160]);
    }
    void cleanup()
    {
        m_cmd.close();
        m_sim.reset();
    }

    void tcpStreamCarriesTheClip_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("stream");
        QTest::addColumn<int>("codec");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("main D1") << 0 << 0 << 1 << 704 << 576;
        QTest::newRow("sub CIF") << 1 << 1 << 1 << 352 << 288;
        QTest::newRow("H.265 on channel 3") << 3 << 0 << 8 << 352 << 288;
    }
    void tcpStreamCarriesTheClip()
    {
        QFETCH(int, channel);
        QFETCH(int, stream);
        QFETCH(int, codec);
        QFETCH(int, width);
        QFETCH(int, height);
        RawClient s;
        QVERIFY(s.connect(m_port));
        QVERIFY(s.send(71, 0, 500, OpenBody(uint32_t(channel), uint8_t(stream), m_key)));
        Msg r;
        QVERIFY(s.recv(r, 5000));
        QCOMPARE(r.type, uint16_t(71));
        QCOMPARE(r.seq, 500u);
        QCOMPARE(r.ack, uint16_t(0));
        Joiner j;
        for (uint32_t n = 1; n <= 6; ++n) {
            Frame f;
            QVERIFY(readFrame(s, j, f));
            // A new stream starts with a key picture. The clip's next one is frame 26, so the five
            // frames after it are all P frames.
            QCOMPARE(f.type, n == 1 ? 'I' : 'P');
            // The numbers belong to the stream and start at 1 for every new one.
            QCOMPARE(f.seq, n);
            QCOMPARE(int(f.codec), codec);
            QCOMPARE(int(f.width), width);
            QCOMPARE(int(f.height), height);
            QCOMPARE(int(f.fps), 25);
            QCOMPARE(size_t(f.payload) + 40, f.bytes.size());
            // Right behind the head come the three zero bytes that begin a four-byte H.264 or
            // H.265 start code.
            QCOMPARE(Bytes(f.bytes.begin() + 40, f.bytes.begin() + 43), Bytes({0, 0, 0}));
        }
        // The device may register or remove the stream slightly later than the client sees it, so
        // both counts are polled.
        QTRY_COMPARE_WITH_TIMEOUT(dev().streamCount(), size_t(1), 1000);
        s.close();
        QTRY_COMPARE_WITH_TIMEOUT(dev().streamCount(), size_t(0), 5000);
    }

    void audioIsInterleaved()
    {
        RawClient s;
        QVERIFY(s.connect(m_port));
        QVERIFY(s.send(71, 0, 1, OpenBody(2, 0, m_key)));
        Msg r;
        QVERIFY(s.recv(r, 5000));
        Joiner j;
        Frame f;
        QVERIFY(readFrame(s, j, f));
        QCOMPARE(f.type, 'I');
        // The first audio frame directly follows the first video frame.
        QVERIFY(readFrame(s, j, f));
        QCOMPARE(f.type, 'A');
        QCOMPARE(int(f.codec), 1);
        // A-law uses one byte per sample, so 320 bytes at 8000 samples per second last 40 ms, as
        // long as one picture at 25 fps.
        QCOMPARE(f.payload, 320u);
        QCOMPARE(Get32(&f.bytes[32]), 8000u);
    }

    void openRefusals_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("stream");
        QTest::addColumn<int>("ack");
        // The four channels are numbered 0 to 3, which makes 4 the first invalid one.
        QTest::newRow("no such channel") << 4 << 0 << 1;
        QTest::newRow("no such stream") << 0 << 2 << 1;
    }
    void openRefusals()
    {
        QFETCH(int, channel);
        QFETCH(int, stream);
        QFETCH(int, ack);
        RawClient s;
        QVERIFY(s.connect(m_port));
        QVERIFY(s.send(71, 0, 1, OpenBody(uint32_t(channel), uint8_t(stream), m_key)));
        Msg r;
        QVERIFY(s.recv(r, 5000));
        QCOMPARE(int(r.ack), ack);
        // After a refusal the device closes the connection by itself; a client has to connect
        // again to retry.
        QVERIFY(s.closedWithin(2000));
    }

    void tooManyStreamsIsRefusedWith65()
    {
        // The sockets live in one array so that the first three streams stay open while the fourth
        // is tried. Each uses another channel, so the limit counts the streams of the whole
        // device.
        RawClient s[4];
        for (int i = 0; i < 4; ++i) {
            QVERIFY(s[i].connect(m_port));
            QVERIFY(s[i].send(71, 0, uint32_t(i), OpenBody(uint32_t(i), 1, m_key)));
            Msg r;
            QVERIFY(s[i].recv(r, 5000));
            QCOMPARE(int(r.ack), i < 3 ? 0 : 65);
        }
    }

    void keyFrameRequest_data()
    {
        QTest::addColumn<int>("bodySize");
        QTest::newRow("joining client, 8 bytes") << 8;
        QTest::newRow("forced I frame, 12 bytes") << 12;
    }
    void keyFrameRequest()
    {
        QFETCH(int, bodySize);
        RawClient s;
        QVERIFY(s.connect(m_port));
        QVERIFY(s.send(71, 0, 1, OpenBody(1, 0, m_key)));
        Msg r;
        QVERIFY(s.recv(r, 5000));
        Joiner j;
        Frame f;
        for (int i = 0; i < 3; ++i)
            QVERIFY(readFrame(s, j, f));
        QCOMPARE(f.type, 'P');
        // Both forms carry the channel at offset 0 and the stream at offset 4 and differ only in
        // length.
        Bytes req(size_t(bodySize), 0);
        Put32(req, 0, 1);
        req[4] = 0;
        QVERIFY(m_cmd.send(87, 0, 9, req));
        // The clip's next key picture is frame 26; the request brings one
        // within a frame or two of its arrival.
        int frames = 0;
        do {
            QVERIFY(readFrame(s, j, f));
            ++frames;
        } while (f.type != 'I' && frames < 10);
        QCOMPARE(f.type, 'I');
        QVERIFY(f.seq < 10);
        // Sequence numbers stay consecutive across the jump.
        const uint32_t iSeq = f.seq;
        QVERIFY(readFrame(s, j, f));
        QCOMPARE(f.seq, iSeq + 1);
    }

    void udpStream()
    {
        RawUdp u;
        Bytes open;
        const uint32_t id = openUdp(u, 1, 1, &open);
        QVERIFY(id != 0);
        Msg r;

        Joiner j;
        Frame f;
        int frames = 0;
        while (frames < 3) {
            // On UDP each datagram is exactly one pack: a 12-byte head and its data.
            const Bytes dg = u.recv(5000);
            QVERIFY(dg.size() >= 12);
            Pack p;
            p.byte0 = dg[0];
            p.packType = dg[1];
            p.packNum = Get16(&dg[2]);
            p.frameNo = Get32(&dg[4]);
            p.packNo = Get16(&dg[8]);
            p.packSize = Get16(&dg[10]);
            // The first byte holds two values. Its low two bits are the unit code; the upper six,
            // with the low bits masked to zero, give a number of extra bytes that adds to the
            // size.
            QCOMPARE(dg.size(), size_t(12 + (dg[0] & 0xFC) + p.packSize));
            QCOMPARE(int(p.byte0 & 3), 0); // 1400-byte units on UDP
            p.data.assign(dg.begin() + 12, dg.end());
            if (j.add(p, f)) {
                QCOMPARE(f.seq, uint32_t(frames + 1));
                QCOMPARE(int(f.width), 352);
                ++frames;
            }
        }
        // The same token cannot open a second stream.
        QVERIFY(m_cmd.send(82, 0, 602, open));
        QVERIFY(m_cmd.recvType(82, r, 5000));
        QVERIFY(r.ack != 0);

        // The close request names the stream by the id from the reply to message 82, not by its
        // token.
        Bytes close(4, 0);
        Put32(close, 0, id);
        QVERIFY(m_cmd.send(83, 0, 603, close));
        // The log entry marks the end of the stream on the device's side; only after it is the
        // count certain to be 0.
        QVERIFY(m_sim->log().waitFor(
            [](const Json::Value& e) { return e["conn"] == "udp" && e["event"] == "closed"; }, 5000));
        QCOMPARE(dev().streamCount(), size_t(0));
    }

    void udpStreamEndsWithItsSession()
    {
        RawUdp u;
        QVERIFY(openUdp(u, 0, 0) != 0);
        QTRY_COMPARE_WITH_TIMEOUT(dev().streamCount(), size_t(1), 2000);
        // A UDP stream has no connection whose loss could end it, so closing the command
        // connection has to do it.
        m_cmd.close();
        QTRY_COMPARE_WITH_TIMEOUT(dev().streamCount(), size_t(0), 5000);
    }

    void talkBothWays()
    {
        RawClient t;
        QVERIFY(t.connect(m_port));
        Bytes key(4, 0);
        // Unlike a live request, the talk request consists of the key alone, at offset 0.
        Put32(key, 0, m_key);
        QVERIFY(t.send(141, 0, 700, key));
        Msg r;
        QVERIFY(t.recv(r, 5000));
        QCOMPARE(r.ack, uint16_t(0));
        QCOMPARE(r.seq, 700u);
        Joiner j;
        Frame f;
        // The device's sound arrives before the client has sent any of its own, so it does not
        // wait for the microphone.
        QVERIFY(readFrame(t, j, f));
        QCOMPARE(f.type, 'A');
        QCOMPARE(int(f.codec), 1);
        QCOMPARE(f.payload, 320u);

        // A 2000-byte microphone frame as two 1400-unit packs.
        Bytes frame(40 + 2000, 0xD5);
        std::memcpy(frame.data(), "TQFm", 4);
        frame[4] = 'A';
        frame[5] = 1;
        Put32(frame, 8, 77);
        Put32(frame, 12, 2000);
        Put16(frame, 38, 500); // four packets, none with the audio packet head
        for (uint16_t n = 0; n < 2; ++n) {
            // The 2040 bytes of the frame split into 1400 and 640.
            const size_t at = n * 1400, size = std::min<size_t>(1400, frame.size() - at);
            Bytes p(12, 0);
            // The pack head is built by hand: pack count at 2, frame number at 4, pack number at 8
            // and data size at 10.
            Put16(p, 2, 2);
            Put32(p, 4, 77);
            Put16(p, 8, n);
            Put16(p, 10, uint16_t(size));
            p.insert(p.end(), frame.begin() + long(at), frame.begin() + long(at + size));
            QVERIFY(t.sendBytes(p));
        }
        Json::Value e;
        QVERIFY(m_sim->log().waitFor(
            [](const Json::Value& v) { return v["conn"] == "talk" && v["event"] == "frame"; }, 5000, 0,
            &e));
        // The logged length covers the head, 40 + 2000, while payload repeats the number from the
        // head. One entry with 2040 bytes shows that both packs were joined.
        QCOMPARE(e["length"].asInt(), 2040);
        QCOMPARE(e["seq"].asInt(), 77);
        QCOMPARE(e["payload"].asInt(), 2000);
        QCOMPARE(e["packetLength"].asInt(), 500);
        QCOMPARE(e["packetHeads"].asBool(), false);
    }

    void lanSearchAnswersEveryDevice_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("11") << 11;
        QTest::newRow("618") << 618;
        QTest::newRow("620") << 620;
    }
    void lanSearchAnswersEveryDevice()
    {
        QFETCH(int, type);
        RawUdp u;
        QVERIFY(u.sendTo(Encode(uint16_t(type), 0, 4242, {}), m_sim->searchPort()));
        // The two answers may come in either order, so each is matched by its MAC. Two different
        // addresses at the end show that both devices answered and neither did so twice.
        std::set<std::string> macs;
        for (int i = 0; i < 2; ++i) {
            const Bytes d = u.recv(5000);
            Msg a;
            QVERIFY(Decode(d.data(), d.size(), a));
            QCOMPARE(int(a.type), type);
            QCOMPARE(a.seq, 4242u);
            QVERIFY(!a.scrambled());
            QCOMPARE(a.body.size(), size_t(448));
            const char* b = reinterpret_cast<const char*>(a.body.data());
            // The texts in the answer end with a zero byte: the IP address starts at 0 and the MAC
            // at 240. The port is at 116 and the channel count at 276.
            QCOMPARE(std::string(b), std::string("127.0.0.1"));
            const std::string mac(b + 240);
            macs.insert(mac);
            const uint16_t port = Get16(&a.body[116]);
            QCOMPARE(port, mac == "02:00:00:00:00:0a" ? m_port : m_sim->device(1).port());
            QCOMPARE(int(Get32(&a.body[276])), mac == "02:00:00:00:00:0a" ? 4 : 1);
        }
        QCOMPARE(macs.size(), size_t(2));
    }

    void networkSettingsForTheNamedDevice()
    {
        Bytes req(116, 0);
        // The request begins with its own type written as text, and the answer repeats it. The
        // user name is at 16, the password at 26 and the MAC of the wanted device at 80.
        std::memcpy(req.data(), "12", 2);
        std::memcpy(req.data() + 16, kUser, std::strlen(kUser));
        std::memcpy(req.data() + 26, kPass, std::strlen(kPass));
        std::memcpy(req.data() + 80, "02:00:00:00:00:0a", 17);
        RawUdp u;
        QVERIFY(u.sendTo(Encode(12, 0, 31, req), m_sim->searchPort()));
        const Bytes d = u.recv(5000);
        Msg a;
        QVERIFY(Decode(d.data(), d.size(), a));
        QCOMPARE(a.ack, uint16_t(0));
        QCOMPARE(a.seq, 31u);
        QCOMPARE(std::string(reinterpret_cast<const char*>(a.body.data())), std::string("12"));
        // A wrong password is refused by that device; another MAC gets no
        // answer from anyone.
        std::memcpy(req.data() + 26, "wrong\0\0\0", 8);
        // The wrong password was padded with zeros to 8 bytes, the length of the right one, so
        // that nothing of the old text remains behind it.
        QVERIFY(u.sendTo(Encode(12, 0, 32, req), m_sim->searchPort()));
        const Bytes d2 = u.recv(5000);
        QVERIFY(Decode(d2.data(), d2.size(), a));
        QCOMPARE(a.ack, uint16_t(12));
        std::memcpy(req.data() + 80, "02:00:00:00:00:ff", 17);
        QVERIFY(u.sendTo(Encode(12, 0, 33, req), m_sim->searchPort()));
        // An empty result means nothing arrived within 300 ms. The request still held the wrong
        // password, yet no refusal comes, so the MAC is matched before the password is judged.
        QVERIFY(u.recv(300).empty());
    }
};

QTEST_GUILESS_MAIN(TestDevSimMedia)
#include "tst_devsim_media.moc"
