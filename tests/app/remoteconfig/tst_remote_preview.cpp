// The live preview pages draw over: which stream a page asks for, whose
// channels a user may preview, the stream's start and stop through the
// adapter, and the text items a drawing pass sends (only what changed).
#include "FakePreviewAdapter.h"

#include <ChannelPreview.h>
#include <PreviewStreamRule.h>
#include <TQDeviceKind.h>
#include <TQLoginReply.h>

#include <QWidget>
#include <QtTest>

#include <cstring>
#include <functional>

using PreviewStreamRule::Choice;
using PreviewStreamRule::Variant;

Q_DECLARE_METATYPE(PreviewStreamRule::Variant)

namespace {

// An overlay whose pass is a function the test sets.
struct ScriptedOverlay : PreviewOverlay
{
    std::function<void(PreviewPainter&)> pass;
    void paintOverlay(PreviewPainter& painter) override
    {
        if (pass)
            pass(painter);
    }
};

void putU32(TQLoginReply& reply, int offset, quint32 value)
{
    qToLittleEndian(value, reply.bytes() + offset);
}

} // namespace

class TestRemotePreview : public QObject
{
    Q_OBJECT
private slots:
    void streamChoice_data();
    void streamChoice();
    void liveRight_data();
    void liveRight();
    void startAndStop();
    void refusedStartLeavesNoPreview();
    void textItemsSentOnlyWhenChanged();
    void textItemGeometry_data();
    void textItemGeometry();
};

void TestRemotePreview::streamChoice_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<int>("hybrid");
    QTest::addColumn<bool>("ipList");
    QTest::addColumn<bool>("sub");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("mode");
    const int dvr = DeviceKind::Recorder, nvr = DeviceKind::IpChannelRecorder, ipc = DeviceKind::IpCamera;
    QTest::newRow("zones on an analog recorder: sub, 500 ms") << Variant::ByDevice << dvr << 0 << false << false << 1 << 3;
    QTest::newRow("zones on a camera: sub, 500 ms") << Variant::ByDevice << ipc << 0 << false << false << 1 << 3;
    QTest::newRow("nvr channel with a sub stream: sub, 200 ms") << Variant::ByDevice << nvr << 0 << true << true << 1 << 8;
    QTest::newRow("nvr channel without a sub stream: main, 100 ms") << Variant::ByDevice << nvr << 0 << true << false << 0 << 7;
    QTest::newRow("nvr without an IP-channel list: sub, 200 ms") << Variant::ByDevice << nvr << 0 << false << false << 1 << 8;
    QTest::newRow("hybrid nibble 2 counts as a recorder with IP channels") << Variant::ByDevice << dvr << 2 << false << false << 1 << 8;
    QTest::newRow("perimeter page on a hybrid: 500 ms") << Variant::ClassThreeOnly << dvr << 1 << true << false << 1 << 3;
    QTest::newRow("perimeter page on an nvr without sub stream") << Variant::ClassThreeOnly << nvr << 0 << true << false << 0 << 7;
    QTest::newRow("image page on a camera: 200 ms") << Variant::Fast << ipc << 0 << false << false << 1 << 8;
    QTest::newRow("image page on an nvr channel without sub stream") << Variant::Fast << nvr << 0 << true << false << 0 << 7;
    QTest::newRow("regions: sub, 200 ms whatever the channel") << Variant::SubStreamFast << nvr << 0 << true << false << 1 << 8;
}

void TestRemotePreview::streamChoice()
{
    QFETCH(Variant, variant);
    QFETCH(int, deviceClass);
    QFETCH(int, hybrid);
    QFETCH(bool, ipList);
    QFETCH(bool, sub);
    QFETCH(int, stream);
    QFETCH(int, mode);
    const Choice c = PreviewStreamRule::choose(variant, {deviceClass, hybrid, ipList, sub});
    QCOMPARE(int(c.stream), stream);
    QCOMPARE(int(c.mode), mode);
}

void TestRemotePreview::liveRight_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<quint32>("extendedWord"); // the word of channels 32 to 63
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("allowed");
    // Bit 4 alone: the channel's own bit decides, not "any bit at or above".
    QTest::newRow("word 16, channel 2") << 16u << 0u << 2 << false;
    QTest::newRow("word 16, channel 4") << 16u << 0u << 4 << true;
    QTest::newRow("word 16, channel 5") << 16u << 0u << 5 << false;
    QTest::newRow("channel 31 by bit 31") << 0x80000000u << 0u << 31 << true;
    QTest::newRow("channel 40 by its own word") << 0u << 0x100u << 40 << true;
    QTest::newRow("channel 40 not by the first word") << 0xFFFFFFFFu << 0x0u << 40 << false;
    QTest::newRow("no channel") << 0xFFFFFFFFu << 0xFFFFFFFFu << -1 << false;
}

void TestRemotePreview::liveRight()
{
    QFETCH(quint32, word);
    QFETCH(quint32, extendedWord);
    QFETCH(int, channel);
    QFETCH(bool, allowed);
    TQLoginReply reply;
    std::memset(reply.bytes(), 0, TQLoginReply::Size);
    putU32(reply, 124, word);
    putU32(reply, 284 + 4, extendedWord);
    QCOMPARE(PreviewStreamRule::mayPreview(reply, channel), allowed);
}

void TestRemotePreview::startAndStop()
{
    FakePreviewAdapter adapter;
    QWidget surface;
    ScriptedOverlay overlay;
    int handle = 0;
    {
        ChannelPreview preview(&surface, &overlay);
        QVERIFY(!preview.running());
        preview.redraw();
        QCOMPARE(adapter.repaints, 0);
        QCOMPARE(preview.playedTime(), uint64_t(0));

        QVERIFY(preview.start(&handle, 5, {0, 7}));
        QVERIFY(preview.running());
        QCOMPARE(adapter.starts.size(), size_t(1));
        const FakePreviewAdapter::Start& s = adapter.starts[0];
        QCOMPARE(s.handle, static_cast<void*>(&handle));
        QCOMPARE(s.widget, &surface);
        QCOMPARE(s.net.channel, 5u);
        QCOMPARE(int(s.net.type), 0);
        QCOMPARE(s.net.previewMode, 7u);
        QCOMPARE(s.net.protocol, 0u);
        QCOMPARE(int(s.net.autoreconnect), 1);
        QVERIFY(adapter.callback);
        QCOMPARE(adapter.callbackUser, static_cast<void*>(&preview));

        // A second start while one runs asks the device for nothing.
        QVERIFY(preview.start(&handle, 6, {1, 8}));
        QCOMPARE(adapter.starts.size(), size_t(1));
        QCOMPARE(preview.channel(), 5);

        adapter.playedUs = 1234567;
        QCOMPARE(preview.playedTime(), uint64_t(1234567));
        preview.redraw();
        QCOMPARE(adapter.repaints, 1);

        preview.stop();
        QVERIFY(!preview.running());
        QCOMPARE(adapter.stops.size(), size_t(1));
        preview.stop();
        QCOMPARE(adapter.stops.size(), size_t(1));

        // A preview that goes while running ends its stream.
        QVERIFY(preview.start(&handle, 6, {1, 8}));
    }
    QCOMPARE(adapter.stops.size(), size_t(2));
    QCOMPARE(adapter.live, 0);
}

void TestRemotePreview::refusedStartLeavesNoPreview()
{
    FakePreviewAdapter adapter;
    adapter.refuse = true;
    QWidget surface;
    ChannelPreview preview(&surface, nullptr);
    int handle = 0;
    QVERIFY(!preview.start(&handle, 0, {1, 8}));
    QVERIFY(!preview.running());
    QVERIFY(!adapter.callback);
    QVERIFY(!preview.start(nullptr, 0, {1, 8}));
    QCOMPARE(adapter.starts.size(), size_t(1));
    preview.redraw();
    QCOMPARE(adapter.repaints, 0);
}

void TestRemotePreview::textItemsSentOnlyWhenChanged()
{
    FakePreviewAdapter adapter;
    QWidget surface;
    ScriptedOverlay overlay;
    ChannelPreview preview(&surface, &overlay);
    int handle = 0;
    QString clock = "01-01-1970 00:00:00";
    QRect clockBox(10, 20, 100, 12);
    bool withName = true;
    overlay.pass = [&](PreviewPainter& p) {
        if (withName)
            p.text(0, "Gate", QRect(0, 0, 100, 12), Qt::red);
        p.text(1, clock, clockBox, Qt::red);
    };
    QVERIFY(preview.start(&handle, 0, {1, 8}));

    adapter.draw();
    QCOMPARE(adapter.osd.size(), size_t(2));
    QCOMPARE(adapter.osd[0].slot, 0);
    QCOMPARE(adapter.osd[0].text(), QString("Gate"));
    QCOMPARE(adapter.osd[1].text(), clock);

    // Two pictures that change nothing send nothing (each item sent would
    // ask for another pass, and the preview would redraw without end).
    adapter.draw();
    adapter.draw();
    QCOMPARE(adapter.osd.size(), size_t(2));

    // The clock ticks: at the same place the item is removed and set, so
    // the view sees the new text.
    clock = "01-01-1970 00:00:01";
    adapter.osd.clear();
    adapter.draw();
    QCOMPARE(adapter.osd.size(), size_t(2));
    QVERIFY(adapter.osd[0].removed);
    QCOMPARE(adapter.osd[0].slot, 1);
    QVERIFY(!adapter.osd[1].removed);
    QCOMPARE(adapter.osd[1].text(), clock);

    // Moved: set at its new place, nothing removed.
    clockBox.moveTo(40, 60);
    adapter.osd.clear();
    adapter.draw();
    QCOMPARE(adapter.osd.size(), size_t(1));
    QVERIFY(!adapter.osd[0].removed);
    QCOMPARE(adapter.osd[0].item.left, 40);

    // A slot the pass no longer draws leaves the picture, once.
    withName = false;
    adapter.osd.clear();
    adapter.draw();
    adapter.draw();
    QCOMPARE(adapter.osd.size(), size_t(1));
    QVERIFY(adapter.osd[0].removed);
    QCOMPARE(adapter.osd[0].slot, 0);

    // A new stream has empty slots: everything drawn is sent again.
    withName = true;
    preview.stop();
    QVERIFY(preview.start(&handle, 1, {1, 8}));
    adapter.osd.clear();
    adapter.draw();
    QCOMPARE(adapter.osd.size(), size_t(2));
    QVERIFY(!adapter.osd[0].removed && !adapter.osd[1].removed);
}

void TestRemotePreview::textItemGeometry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("edges"); // left, top, right, bottom as x, y, width, height
    QTest::addColumn<QString>("sent");
    // A label's text at its top-left corner (x, y) of a 300-pixel-high
    // view: a 100 x 12 box whose edges count from the bottom.
    QTest::newRow("label at the top left") << "Gate" << QRect(0, 0, 100, 12) << 300 << QRect(0, 288, 100, 300) << "Gate";
    QTest::newRow("label at (55, 40)") << "Gate" << QRect(55, 40, 100, 12) << 300 << QRect(55, 248, 155, 260) << "Gate";
    const QString longText = QString(126, 'a') + QString::fromUtf8("\xc3\xa9\xc3\xa9");
    QTest::newRow("cut before a split character") << longText << QRect(0, 0, 100, 12) << 300 << QRect(0, 288, 100, 300)
                                                   << QString(126, 'a');
}

void TestRemotePreview::textItemGeometry()
{
    QFETCH(QString, text);
    QFETCH(QRect, box);
    QFETCH(int, height);
    QFETCH(QRect, edges);
    QFETCH(QString, sent);
    const __osd_info_t item = ChannelPreview::textItem(text, box, Qt::red, height);
    QCOMPARE(item.left, edges.x());
    QCOMPARE(item.top, edges.y());
    QCOMPARE(item.right, edges.width());
    QCOMPARE(item.bottom, edges.height());
    QCOMPARE(item.fontSize, 12);
    QCOMPARE(int(item.red), 255);
    QCOMPARE(QString::fromUtf8(item.text), sent);
}

QTEST_MAIN(TestRemotePreview)
#include "tst_remote_preview.moc"
