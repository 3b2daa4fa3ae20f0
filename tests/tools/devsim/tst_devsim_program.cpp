// The configuration format (the demo file and faulty files) and the
// tqdevsim program driven through its console.
#include "ConfigLoader.h"
#include "DevSim.h"
#include "RawClient.h"

#include <QtTest>

#include <set>

using namespace rawclient;

// Checks the configuration loader and the request log inside the test process, then runs the built
// tqdevsim as a child process and types commands into its standard input while RawClient talks to
// the ports it serves. Qt Test runs the slots one by one, and a slot with a _data twin once per
// row. The tests share no state: each makes its own SimFile, log, or process with a configuration
// in a temporary directory. In the process tests the order matters: the file is closed before the
// start, the port is read from the banner before the login, and quit comes last.
class TestDevSimProgram : public QObject {
    Q_OBJECT

private slots:
    void demoConfigDescribesTheDemoDevices()
    {
        devsim::SimFile f;
        std::string error;
        QVERIFY2(devsim::ConfigLoader::loadFile(DEVSIM_DEMO_CONF, f, &error), error.c_str());
        QCOMPARE(f.devices.size(), size_t(6));
        const devsim::DeviceConfig& d = f.devices[0];
        QCOMPARE(int(d.profile.channels), 4);
        QCOMPARE(f.settings.searchPort, 9333);
        // scripts/run's tunnel settings name the device by this ID and send
        // its port 50000 to this probe port.
        QCOMPARE(d.profile.deviceId, std::string("DEMO0001"));
        QCOMPARE(d.probePort, 6002);
        for (uint32_t ch = 0; ch < 4; ++ch) {
            QVERIFY(d.streamOf(ch, 0));
            QVERIFY(d.streamOf(ch, 1));
            // Each channel's sub stream shows its own coloured box.
            QCOMPARE(d.streamOf(ch, 1)->clip, "live_box_" + std::to_string(ch) + ".264");
        }
        QCOMPARE(d.streamOf(0, 0)->clip, std::string("h264_1080p.264"));
        QCOMPARE(d.streamOf(3, 0)->clip, std::string("h264_d1.264"));
        // Every channel has recordings to play back, sized by what is sent.
        std::set<uint32_t> recorded;
        // Several recordings of one channel collapse in the set, so the comparison below asks that
        // channels 0 to 3 are each there at least once and that no other channel is.
        for (const devsim::Recording& r : d.recordings) {
            recorded.insert(r.channel);
            QCOMPARE(r.size, 0u);
        }
        QCOMPARE(recorded, (std::set<uint32_t>{0, 1, 2, 3}));

        // The kinds: scripts/run waits on these ports and stores each
        // device with the first account.
        struct Expected {
            const char* name;
            const char* preset;
            uint16_t port;
            int classNibble;
            std::vector<uint32_t> connected; // channels with a camera; streams exactly there
        };
        // Row i is held against f.devices[i], so the rows must stay in the order of the demo file.
        // The size check of six devices at the top keeps that index in range.
        const Expected expected[] = {
            {"Demo DVR", "dvr", 6001, 0, {0, 1, 2, 3}},
            {"Demo NVR", "nvr", 6003, 3, {0, 1}},
            {"Demo Hybrid", "hybrid", 6004, 0, {0, 1, 2, 3, 4, 5}},
            {"Demo Camera", "camera", 6005, 4, {0}},
            {"Demo IPC", "ipc", 6006, 4, {0}},
            {"Demo Mobile DVR", "class1", 6007, 1, {0, 1, 2, 3}},
        };
        // This simulator gets no devices and is not started. It is built from the file's settings
        // only to look clips up by name below.
        devsim::DevSim sim(f.settings);
        std::set<std::string> ids;
        for (size_t i = 0; i < std::size(expected); ++i) {
            const devsim::DeviceConfig& dev = f.devices[i];
            const Expected& e = expected[i];
            QCOMPARE(dev.profile.name, std::string(e.name));
            QCOMPARE(dev.preset, std::string(e.preset));
            QCOMPARE(dev.port, e.port);
            QCOMPARE(int(dev.profile.deviceClass), e.classNibble);
            QCOMPARE(dev.accounts.at(0).user, std::string("admin"));
            QCOMPARE(dev.accounts.at(0).password, std::string("demo1234"));
            ids.insert(dev.profile.deviceId);
            // Not the one-resolution recorder the presets give tests.
            QCOMPARE(dev.profile.deviceCode & 0xFFFFFFFFu, uint64_t(0x00040100));
            std::vector<uint32_t> streaming;
            for (uint32_t ch = 0; ch < dev.profile.channels; ++ch) {
                // A channel past the end of ipChannels counts as connected, and the test of the
                // size first keeps the index in range. A device with no such list therefore has
                // every channel connected; a listed channel needs state 2.
                const bool connected = ch >= dev.ipChannels.size() || dev.ipChannels[ch].state == 2;
                // This works both ways: a connected channel must have a stream of type 1, and one
                // without a camera must have none.
                QCOMPARE(bool(dev.streamOf(ch, 1)), connected);
                if (!connected)
                    continue;
                streaming.push_back(ch);
                // Every clip it names exists.
                for (uint8_t t = 0; t < 2; ++t)
                    QVERIFY2(sim.clips().video(dev.streamOf(ch, t)->clip, &error), error.c_str());
            }
            QCOMPARE(streaming, e.connected);
        }
        // The set drops duplicates, so it reaches the size of the table only if no two devices
        // share an ID.
        QCOMPARE(ids.size(), std::size(expected));
        // The NVR's first camera is the demo camera: its quick add finds it
        // at the camera's own port, and both show the same pictures.
        const devsim::DeviceConfig& nvr = f.devices[1];
        const devsim::DeviceConfig& camera = f.devices[3];
        QVERIFY(!nvr.cameraSearch.empty());
        QCOMPARE(nvr.cameraSearch[0].size(), size_t(336));
        // In a found camera's record the address stands at offset 4 and the port at offset 24.
        // Taken low byte first, 0x0100007F is the bytes 127, 0, 0, 1, so the first octet comes
        // first.
        QCOMPARE(devsim::GetU32(nvr.cameraSearch[0].data() + 24), uint32_t(camera.port));
        QCOMPARE(devsim::GetU32(nvr.cameraSearch[0].data() + 4), 0x0100007Fu); // 127.0.0.1
        QCOMPARE(nvr.streamOf(0, 1)->clip, camera.streamOf(0, 1)->clip);
    }

    void recordsAndStreamsFromText()
    {
        // The text mixes the forms the loader must take: a comment inside the JSON, a number
        // written as hex text, a word for the scramble mode, and object keys that are numbers in
        // quotes.
        const char* text = R"({
          // comment
          "devices": [{
            "accounts": [{"user": "u", "password": "p", "liveMask": [3]}],
            "profile": {"channels": 2, "capability": "0x400000", "scramble": "plain"},
            "streams": {"1": {"clip": "a.264", "unitCode": 0}},
            "params": [{"type": 526, "items": {"size": 24, "u8": {"8": 7}, "channelAt": 4}}],
            "replies": [{"type": 321, "answers": [{"ack": 0, "body": "0102", "delayMs": 5}]}],
            "faults": {"refuse": {"71": 65}, "wrongSeq": [211], "replyDelayMs": {"0": 10}, "recordShape": "grown"}
          }]})";
        devsim::SimFile f;
        std::string error;
        QVERIFY2(devsim::ConfigLoader::loadText(text, "", f, &error), error.c_str());
        const devsim::DeviceConfig& d = f.devices[0];
        QCOMPARE(d.profile.capability, 0x400000u);
        QCOMPARE(int(d.profile.scrambleMode), 1);
        QCOMPARE(d.accounts[0].liveMask, std::vector<uint32_t>({3}));
        // The key "1" under streams is a stream type, so the entry is found as type 1 of channel
        // 0.
        QCOMPARE(int(d.streamOf(0, 1)->unitCode), 0);
        // One items template becomes a record per channel, two here because the profile has two
        // channels. In the record of channel 1, byte 0 holds the size 24, byte 4 the channel
        // number because channelAt is 4, and byte 8 the 7 given under u8.
        QCOMPARE(d.params[0].items.size(), size_t(2));
        QCOMPARE(int(d.params[0].items[1][0]), 24);
        QCOMPARE(int(d.params[0].items[1][4]), 1);
        QCOMPARE(int(d.params[0].items[1][8]), 7);
        QCOMPARE(d.replies[0].answers[0].body, devsim::Bytes({1, 2}));
        // The quoted keys arrive as numbers: request type 71 is mapped to the code 65. The at()
        // calls throw if an entry was lost on the way.
        QCOMPARE(int(d.faults.refuse.at(71)), 65);
        QVERIFY(d.faults.wrongSeq.count(211));
        QCOMPARE(d.faults.replyDelayMs.at(0), 10);
        QCOMPARE(d.faults.recordShape, devsim::RecordShape::Grown);
    }

    // From the fourth row on, each text has a device with an account, so that it gets past what
    // the second and third rows are about and fails on the fault its name tells.
    void faultyConfigs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "{";
        QTest::newRow("no devices") << "{}";
        QTest::newRow("no accounts") << R"({"devices": [{}]})";
        QTest::newRow("number as text") << R"({"devices": [{"accounts": [{"user": "u"}], "port": "x"}]})";
        QTest::newRow("bad scramble") << R"({"devices": [{"accounts": [{"user": "u"}], "profile": {"scramble": "maybe"}}]})";
        QTest::newRow("unknown stream") << R"({"devices": [{"accounts": [{"user": "u"}], "streams": {"side": {"clip": "a"}}}]})";
        QTest::newRow("bad hex") << R"({"devices": [{"accounts": [{"user": "u"}], "ptzQueryReply": "xyz"}]})";
        QTest::newRow("unknown record shape") << R"({"devices": [{"accounts": [{"user": "u"}], "faults": {"recordShape": "x"}}]})";
        QTest::newRow("unknown ID server fault") << R"({"idServer": {"fault": "x"}, "devices": [{"accounts": [{"user": "u"}]}]})";
        // A 32-bit field at offset 6 ends at byte 10, two bytes past the 8-byte block.
        QTest::newRow("field outside record") << R"({"devices": [{"accounts": [{"user": "u"}], "params": [{"type": 1, "block": {"size": 8, "u32": {"6": 1}}}]}]})";
    }
    // A refusal has to return false and also leave a message; the wording of the message is not
    // compared.
    void faultyConfigs()
    {
        QFETCH(QString, text);
        devsim::SimFile f;
        std::string error;
        QVERIFY(!devsim::ConfigLoader::loadText(text.toStdString(), "", f, &error));
        QVERIFY(!error.empty());
    }

    // Indexes count the entries ever added, not those still held, so a position taken earlier
    // stays good after trimming. With 25 entries and a limit of 10 the size is still 25, and
    // entries(20) gives the five with indexes 20 to 24. Since each entry's type equals its index,
    // the first of them must read 20.
    void requestLogKeepsIndexesWhenTrimmed()
    {
        devsim::RequestLog log;
        log.setMemoryLimit(10);
        for (int i = 0; i < 25; ++i) {
            Json::Value e;
            e["type"] = i;
            log.add(e);
        }
        QCOMPARE(log.size(), size_t(25));
        const auto tail = log.entries(20);
        QCOMPARE(tail.size(), size_t(5));
        QCOMPARE(tail.front()["type"].asInt(), 20);
        QVERIFY(log.waitFor(devsim::RequestLog::ofType(24), 0, 20));
        QVERIFY(!log.waitFor(devsim::RequestLog::ofType(1), 0)); // trimmed away
        // Asking from 0 gives only what is left. The check allows fewer than ten, so the log may
        // trim further than its limit.
        QVERIFY(log.entries(0).size() <= 10);
    }

    void programServesAndTakesConsoleCommands()
    {
        QTemporaryDir dir;
        const QString conf = dir.filePath("one.conf");
        QFile out(conf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Port 0 lets the system pick a free port, so the test has to learn the real one from the
        // banner.
        out.write(R"({"requestLog": "", "devices": [{"port": 0,
            "accounts": [{"user": "admin", "password": "pw"}],
            "streams": {"main": {"clip": "h264_cif.264"}}}]})");
        out.close();
        QProcess p;
        p.start(QString(TQ_BUILD_BIN) + "/tqdevsim", {"--config", conf});
        QVERIFY(p.waitForStarted(5000));
        QVERIFY(p.waitForReadyRead(5000));
        const QString banner = QString::fromUtf8(p.readLine());
        // Takes the digits after the colon at the end of the line and allows for the line break: a
        // line ending in ":40123" gives 40123.
        const QRegularExpressionMatch m = QRegularExpression(":(\\d+)\\s*$").match(banner);
        QVERIFY2(m.hasMatch(), qPrintable(banner));
        const uint16_t port = uint16_t(m.captured(1).toUInt());

        RawClient c;
        Msg r;
        QVERIFY(c.login(port, "admin", "pw", r));
        QVERIFY(c.send(32, 0, 5));
        QVERIFY(c.recv(r, 5000));
        QCOMPARE(r.seq, 5u);
        p.write("alarm 191 2 1\n");
        QVERIFY(p.waitForBytesWritten(5000));
        QVERIFY(c.recvType(890, r, 5000));
        QCOMPARE(int(r.subtype), 191);
        QCOMPARE(Get32(&r.body[0]), 2u);
        // The user list's records cut to their size words, once the
        // console's command is in.
        p.write("shape sizeWordOnly\n");
        QVERIFY(p.waitForBytesWritten(5000));
        uint32_t seq = 6;
        // Written bytes only mean that the command has left the test, not that the program has
        // acted on it. So the user list is asked for again, under a new sequence number each time,
        // until a cut record shows up or five seconds are over.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!c.send(211, 505, ++seq) || !c.recvType(211, r, 5000) || r.body.size() < 12)
                    return false;
                // The block starts at offset 4 with its own size, and the list's length and the
                // stride follow it. The first record is therefore at 12 + block, and a size word
                // of 4 there means the record is nothing but that word.
                const size_t block = Get32(&r.body[4]);
                return r.body.size() >= 16 + block && Get32(&r.body[12 + block]) == 4u;
            },
            5000));
        p.write("drop\n");
        QVERIFY(p.waitForBytesWritten(5000));
        QVERIFY(c.closedWithin(5000));
        p.write("quit\n");
        QVERIFY(p.waitForFinished(5000));
        // Exit code 0 shows that quit ended the program in the normal way, after it had outlived
        // the drop.
        QCOMPARE(p.exitCode(), 0);
    }

    // A console command names its device by a leading index whenever the
    // words after it make the command; otherwise it is device 0's.
    void consoleCommandReachesTheDeviceItNames_data()
    {
        QTest::addColumn<QByteArray>("command");
        // The index of the device whose connection must close; the other one must stay open.
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QString>("said");
        QTest::newRow("drop 1") << QByteArray("drop 1") << 1 << QStringLiteral("device 1: every connection closed");
        QTest::newRow("drop") << QByteArray("drop") << 0 << QStringLiteral("device 0: every connection closed");
        QTest::newRow("drop 0") << QByteArray("drop 0") << 0 << QStringLiteral("device 0: every connection closed");
    }

    void consoleCommandReachesTheDeviceItNames()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, dropped);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString conf = dir.filePath("two.conf");
        QFile out(conf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Both devices take the same account, so the connection that closes is what tells which
        // device the command reached.
        out.write(R"({"requestLog": "", "devices": [
            {"port": 0, "accounts": [{"user": "admin", "password": "pw"}]},
            {"port": 0, "accounts": [{"user": "admin", "password": "pw"}]}]})");
        out.close();
        QProcess p;
        p.start(QString(TQ_BUILD_BIN) + "/tqdevsim", {"--config", conf});
        QVERIFY(p.waitForStarted(5000));
        uint16_t ports[2] = {0, 0};
        for (uint16_t& port : ports) {
            // Both banners can arrive in one piece. Waiting for new data while a whole line is
            // already buffered would then run into the timeout, so the buffer is asked first.
            QVERIFY(p.canReadLine() || p.waitForReadyRead(5000));
            const QString banner = QString::fromUtf8(p.readLine());
            const QRegularExpressionMatch m = QRegularExpression(":(\\d+)\\s*$").match(banner);
            QVERIFY2(m.hasMatch(), qPrintable(banner));
            port = uint16_t(m.captured(1).toUInt());
        }
        RawClient c[2];
        Msg r;
        for (int i = 0; i < 2; ++i)
            QVERIFY(c[i].login(ports[i], "admin", "pw", r));
        p.write(command + "\n");
        QVERIFY(p.waitForBytesWritten(5000));
        QVERIFY(c[dropped].closedWithin(5000));
        // The other device still answers on its connection.
        RawClient& kept = c[1 - dropped];
        QVERIFY(kept.send(32, 0, 7));
        QVERIFY(kept.recv(r, 5000));
        QCOMPARE(r.seq, 7u);
        // The banners were read above, so the next line is the program's answer to the command.
        QVERIFY(p.canReadLine() || p.waitForReadyRead(5000));
        QCOMPARE(QString::fromUtf8(p.readLine()).trimmed(), said);
        p.write("quit\n");
        QVERIFY(p.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestDevSimProgram)
#include "tst_devsim_program.moc"
