// The two video decoder back-ends against ffmpeg's own decode of the same clips.
#include "Decoder/FFmpegDecoder.h"
#include "Decoder/Hisi265Decoder.h"
#include "FrameSource.h"

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using tqtest::FixturePath;
using tqtest::FrameSource;

namespace {

// Feeds clips to the two decoder classes frame by frame and compares the MD5 of the decoded planes
// with the .framemd5 list stored beside the clip. A FrameSource turns a clip into framed input,
// makeDecoder picks the class, and decodeOne makes one call and hashes its picture at once;
// decodeAll repeats that, so results line up with frames by index. Other tests cover held
// pictures, late joins, size and codec changes and refused headers. Their fixed indices rest on
// two facts: 50 pictures per clip, which initTestCase checks, and key frames at clip positions 0
// and 25.
enum class Backend { FFmpeg, Kit, KitAU };

// The result of one DecodeFrame call.
struct Out {
    // Decides whether the rest means anything: on a nonzero code the size stays 0x0 and the hash
    // empty, as decodeOne fills them on success alone.
    int rc = 0;
    int width = 0;
    int height = 0;
    std::string md5; // of the tightly packed Y, U and V planes, as framemd5 has it
};

// Hashes row by row so that the padding between width and pitch stays out of the digest. The order
// Y, U, V and the tight rows have to match how the reference hashes were made, or no picture would
// compare equal.
std::string packedMd5(const __TQ_DEC_FRAME_S__& p)
{
    QCryptographicHash h(QCryptographicHash::Md5);
    const int w = int(p.width), ht = int(p.height);
    for (int y = 0; y < ht; ++y)
        h.addData(QByteArrayView(p.y + size_t(y) * p.yPitch, w));
    // Chroma is half size in both directions, rounded up so that an odd edge keeps its last
    // sample: 352x288 gives 176x144, and a height of 5 would give 3 rows.
    for (unsigned char* plane : {p.u, p.v})
        for (int y = 0; y < (ht + 1) / 2; ++y)
            h.addData(QByteArrayView(plane + size_t(y) * p.uvPitch, (w + 1) / 2));
    return h.result().toHex().toStdString();
}

// Kit and KitAU get the same class; they differ just in which method decodeOne calls on it.
std::unique_ptr<CBaseDecoder> makeDecoder(Backend b)
{
    if (b == Backend::FFmpeg)
        return std::make_unique<CFFmpegDecoder>();
    return std::make_unique<CHisi265Decoder>();
}

// Hashes the picture before returning, because pic merely points at planes the decoder owns and a
// later decode may reuse them. Callers therefore keep an Out, not the picture.
Out decodeOne(CBaseDecoder& d, Backend b, const tqtest::SourceFrame& f)
{
    // The frame pointer below looks into this copy, so the copy has to live until the decode call
    // has returned.
    std::vector<uint8_t> bytes = f.bytes();
    auto* frame = reinterpret_cast<__TQ_FRAME_S__*>(bytes.data());
    __TQ_DEC_FRAME_S__ pic{};
    Out o;
    o.rc = b == Backend::KitAU ? d.DecodeFrameAU(frame, &pic) : d.DecodeFrame(frame, &pic);
    if (o.rc == 0) {
        o.width = int(pic.width);
        o.height = int(pic.height);
        o.md5 = packedMd5(pic);
    }
    return o;
}

// Failed calls get an entry too, which keeps out[i] the result of frame i; the tests on dropped
// frames depend on that.
std::vector<Out> decodeAll(CBaseDecoder& d, Backend b, const FrameSource& src)
{
    std::vector<Out> out;
    for (const tqtest::SourceFrame& f : src.frames())
        out.push_back(decodeOne(d, b, f));
    return out;
}

// The list's name is the clip's full name plus a suffix, for example h264_cif.264.framemd5. Entry
// i is the hash of picture i, counted from 0.
std::vector<std::string> reference(const QString& clip)
{
    return tqtest::ReadFrameMd5(FixturePath(clip.toStdString() + ".framemd5"));
}

// The size here is written into the frame headers by way of appendClip and is also the size the
// decoder is expected to report.
struct Clip {
    const char* name;
    int width;
    int height;
};
const Clip kCif264{"h264_cif.264", 352, 288};
const Clip kD1264{"h264_d1.264", 704, 576};
const Clip k1080p264{"h264_1080p.264", 1920, 1080};
const Clip kCif265{"h265_cif.265", 352, 288};
const Clip kD1265{"h265_d1.265", 704, 576};
const Clip k1080p265{"h265_1080p.265", 1920, 1080};

} // namespace

// Lets QTest carry a Backend in a data column. The macro has to stand at global scope, hence after
// the anonymous namespace is closed.
Q_DECLARE_METATYPE(Backend)

class TstDecoders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesMatchReferenceDecode_data();
    void picturesMatchReferenceDecode();
    void heldPicturesStayUntouched_data();
    void heldPicturesStayUntouched();
    void waitsForKeyFrame_data();
    void waitsForKeyFrame();
    void resolutionChangeTakesSecondKeyFrame_data();
    void resolutionChangeTakesSecondKeyFrame();
    void codecByteSwitchRecreatesContext();
    void kitRefusesZeroSize_data();
    void kitRefusesZeroSize();
    void kitLargePictureSwitch_data();
    void kitLargePictureSwitch();
    void backendForCodecByte_data();
    void backendForCodecByte();
};

// QTest runs this first and skips the test functions if it fails, so a missing fixture shows up
// once and by name. The count of 50 matters as well: later tests use fixed positions such as 75
// and 100 that are derived from it.
void TstDecoders::initTestCase()
{
    for (const Clip& c : {kCif264, kD1264, k1080p264, kCif265, kD1265, k1080p265}) {
        const std::string path = FixturePath(c.name);
        QVERIFY2(!tqtest::ReadFile(path).empty(), path.c_str());
        QVERIFY2(reference(c.name).size() == 50, c.name);
    }
}

// The rows cover the codec bytes both back-ends accept: 1, 2 and 8 go to ffmpeg, 7 to the kit. The
// last row repeats the D1 clip through DecodeFrameAU, which has to give the same pictures as
// DecodeFrame.
void TstDecoders::picturesMatchReferenceDecode_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("codec");
    struct Row {
        const char* tag;
        Backend b;
        Clip c;
        int codec;
    };
    const Row rows[] = {
        {"ffmpeg h264 cif, codec 1", Backend::FFmpeg, kCif264, 1},
        {"ffmpeg h264 d1, codec 2", Backend::FFmpeg, kD1264, 2},
        {"ffmpeg h264 1080p", Backend::FFmpeg, k1080p264, 1},
        {"ffmpeg h265 cif, codec 8", Backend::FFmpeg, kCif265, 8},
        {"ffmpeg h265 d1", Backend::FFmpeg, kD1265, 8},
        {"ffmpeg h265 1080p", Backend::FFmpeg, k1080p265, 8},
        {"kit h265 cif, codec 7", Backend::Kit, kCif265, 7},
        {"kit h265 d1", Backend::Kit, kD1265, 7},
        {"kit h265 1080p", Backend::Kit, k1080p265, 7},
        {"kit h265 d1, whole access units", Backend::KitAU, kD1265, 7},
    };
    // Values are streamed in the order the columns were added; a new column needs its value at the
    // same place here.
    for (const Row& r : rows)
        QTest::newRow(r.tag) << r.b << QString(r.c.name) << r.c.width << r.c.height << r.codec;
}

void TstDecoders::picturesMatchReferenceDecode()
{
    QFETCH(Backend, backend);
    QFETCH(QString, clip);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, codec);
    FrameSource src;
    src.appendClip(FixturePath(clip.toStdString()), width, height, uint8_t(codec));
    const std::vector<std::string> ref = reference(clip);
    // Guards the loop below, where ref is indexed by frame number.
    QCOMPARE(src.frames().size(), ref.size());
    auto d = makeDecoder(backend);
    const std::vector<Out> out = decodeAll(*d, backend, src);
    // Comparing index with index also demands that frame i yields picture i from its own call. A
    // decoder that returned its pictures one call late would fail here even if they were all
    // correct.
    for (size_t i = 0; i < out.size(); ++i) {
        QVERIFY2(out[i].rc == 0, qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(out[i].rc)));
        QCOMPARE(out[i].width, width);
        QCOMPARE(out[i].height, height);
        QVERIFY2(out[i].md5 == ref[i], qPrintable(QStringLiteral("frame %1 differs").arg(i)));
    }
}

// The test body calls DecodeFrame directly, so a KitAU row would merely repeat the Kit one.
void TstDecoders::heldPicturesStayUntouched_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("codec");
    QTest::newRow("ffmpeg h264 cif") << Backend::FFmpeg << QString(kCif264.name) << 352 << 288 << 1;
    QTest::newRow("ffmpeg h265 d1") << Backend::FFmpeg << QString(kD1265.name) << 704 << 576 << 8;
    QTest::newRow("kit h265 cif") << Backend::Kit << QString(kCif265.name) << 352 << 288 << 7;
}

// A play instance shows a live picture from the decoder's own buffer: every
// fifth picture is held (the one before it let go) while the rest of the
// clip decodes, and still reads as the reference picture when let go.
void TstDecoders::heldPicturesStayUntouched()
{
    QFETCH(Backend, backend);
    QFETCH(QString, clip);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, codec);
    FrameSource src;
    src.appendClip(FixturePath(clip.toStdString()), width, height, uint8_t(codec));
    const std::vector<std::string> ref = reference(clip);
    auto d = makeDecoder(backend);
    // The reference keeps the decoder's buffer in place while heldPic keeps the plane pointers
    // into it. The two belong together: heldPic may be read only as long as held refers to the
    // same picture.
    CHeldPictureRef held;
    __TQ_DEC_FRAME_S__ heldPic{};
    size_t heldIndex = 0;
    for (size_t i = 0; i < src.frames().size(); ++i) {
        std::vector<uint8_t> bytes = src.frames()[i].bytes();
        __TQ_DEC_FRAME_S__ pic{};
        QCOMPARE(d->DecodeFrame(reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()), &pic), 0);
        // With 50 frames this holds pictures 0, 5, 10 and so on up to 45. Each stays held across
        // five further decodes, except the last, which sees four.
        if (i % 5 != 0)
            continue;
        // Has to come before the assignment below, which lets the old picture go and so ends the
        // time in which heldPic can be read. On the first pass nothing is held yet.
        if (held)
            QVERIFY2(packedMd5(heldPic) == ref[heldIndex],
                     qPrintable(QStringLiteral("picture %1 changed while held").arg(heldIndex)));
        // Taken straight after the decode, since it is the picture just returned in pic that has
        // to be held.
        held = d->HoldPicture();
        QVERIFY(held);
        heldPic = pic;
        heldIndex = i;
    }
    d.reset(); // the hold outlives its decoder
    // Checks picture 45, the one hold the loop had no later pass to verify.
    QVERIFY(packedMd5(heldPic) == ref[heldIndex]);
}

// With the first frame removed, the next key frame is picture 25, hence the 25 in the rows. The
// two refreshFrames rows show where the back-ends differ: ffmpeg still starts at 25, while the kit
// gives no picture up to the end of the clip.
void TstDecoders::waitsForKeyFrame_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("refreshFrames");
    QTest::addColumn<int>("firstPicture"); // index into the clip; -1: none
    QTest::newRow("ffmpeg: P frames until the I frame") << Backend::FFmpeg << kCif264.name << 1 << false << 25;
    QTest::newRow("ffmpeg: a V frame counts as key") << Backend::FFmpeg << kCif264.name << 1 << true << 25;
    QTest::newRow("ffmpeg h265: P frames until the I frame") << Backend::FFmpeg << kCif265.name << 8 << false << 25;
    QTest::newRow("kit: P frames until the I frame") << Backend::Kit << kCif265.name << 7 << false << 25;
    QTest::newRow("kit: a V frame is not a key frame") << Backend::Kit << kCif265.name << 7 << true << -1;
}

void TstDecoders::waitsForKeyFrame()
{
    QFETCH(Backend, backend);
    QFETCH(QString, clip);
    QFETCH(int, codec);
    QFETCH(bool, refreshFrames);
    QFETCH(int, firstPicture);
    FrameSource src;
    src.appendClip(FixturePath(clip.toStdString()), 352, 288, uint8_t(codec));
    if (refreshFrames)
        src.refreshFrames();
    // Only the source is shortened, not the reference list, so from here on frame k of the source
    // is picture k + 1 of the clip.
    src.frames().erase(src.frames().begin()); // the stream joins after its first key frame
    const std::vector<std::string> ref = reference(clip);
    auto d = makeDecoder(backend);
    const std::vector<Out> out = decodeAll(*d, backend, src);
    for (size_t k = 0; k < out.size(); ++k) {
        // Maps back to clip numbering: k = 23 is picture 24 and must give -1, k = 24 is picture 25
        // and is the first to show.
        const int index = int(k) + 1;
        const bool shown = firstPicture >= 0 && index >= firstPicture;
        QVERIFY2(out[k].rc == (shown ? 0 : -1),
                 qPrintable(QStringLiteral("frame %1 gave %2").arg(index).arg(out[k].rc)));
        if (shown)
            QVERIFY2(out[k].md5 == ref[size_t(index)], qPrintable(QString::number(index)));
    }
    // The flag has to agree with what was seen: cleared once a key frame was taken, still set if
    // none was.
    QCOMPARE(d->waitingForKeyFrame(), firstPicture < 0);
}

// The last row goes from the larger size to the smaller, so a decoder that reacted to growth alone
// would fail.
void TstDecoders::resolutionChangeTakesSecondKeyFrame_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("codec");
    QTest::newRow("ffmpeg h264") << Backend::FFmpeg << kCif264.name << kD1264.name << 1;
    QTest::newRow("ffmpeg h265") << Backend::FFmpeg << kCif265.name << kD1265.name << 8;
    QTest::newRow("kit h265") << Backend::Kit << kCif265.name << kD1265.name << 7;
    QTest::newRow("kit h265, back down") << Backend::Kit << kD1265.name << kCif265.name << 7;
}

// Runs two clips of different size through one decoder, giving 100 results: 0 to 49 from the first
// clip, 50 to 99 from the second. Both use the same codec byte, so size is the sole change.
void TstDecoders::resolutionChangeTakesSecondKeyFrame()
{
    QFETCH(Backend, backend);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, codec);
    // The sizes follow from the clip names: if the first is the cif clip the pair is 352x288 then
    // 704x576, otherwise the reverse.
    const bool up = first.contains("cif");
    const int w1 = up ? 352 : 704, h1 = up ? 288 : 576;
    const int w2 = up ? 704 : 352, h2 = up ? 576 : 288;
    FrameSource src;
    src.appendClip(FixturePath(first.toStdString()), w1, h1, uint8_t(codec));
    src.appendClip(FixturePath(second.toStdString()), w2, h2, uint8_t(codec));
    const std::vector<std::string> ref1 = reference(first);
    const std::vector<std::string> ref2 = reference(second);
    auto d = makeDecoder(backend);
    const std::vector<Out> out = decodeAll(*d, backend, src);
    QCOMPARE(out.size(), size_t(100));
    for (size_t i = 0; i < 50; ++i) {
        QCOMPARE(out[i].rc, 0);
        QCOMPARE(out[i].width, w1);
        QCOMPARE(out[i].md5, ref1[i]);
    }
    // The first key frame of the new size is refused and the rest of its
    // group dropped; the second key frame shows.
    for (size_t i = 50; i < 75; ++i)
        QVERIFY2(out[i].rc == -1, qPrintable(QString::number(i)));
    // The second clip starts at 50 and its second key frame is its picture 25, so output resumes
    // at 75 and is compared with ref2[25] onward.
    for (size_t i = 75; i < 100; ++i) {
        QCOMPARE(out[i].rc, 0);
        QCOMPARE(out[i].width, w2);
        QCOMPARE(out[i].height, h2);
        QCOMPARE(out[i].md5, ref2[i - 50]);
    }
    // The cast holds because makeDecoder returns a CHisi265Decoder for this backend.
    if (backend == Backend::Kit) {
        auto* kit = static_cast<CHisi265Decoder*>(d.get());
        // One creation for each size. A third would mean that the refused key frame, or one of the
        // frames dropped after it, had also built a decoder.
        QCOMPARE(kit->creations(), 2); // made anew once, at the new size
        QCOMPARE(kit->createParams().width, w2);
    }
}

void TstDecoders::codecByteSwitchRecreatesContext()
{
    // H.264 (codec 2), then H.265 (codec 8), then H.264 again (codec 1), each
    // joining at a key frame.
    FrameSource src;
    // Cut to 25 frames, so the parts cover frames 0 to 24, 25 to 74 and 75 to 124. The size is the
    // same throughout, which leaves the codec byte as the only thing that changes.
    src.appendClip(FixturePath(kCif264.name), 352, 288, 2, 25);
    src.appendClip(FixturePath(kCif265.name), 352, 288, 8);
    src.appendClip(FixturePath(kCif264.name), 352, 288, 1);
    const std::vector<std::string> ref264 = reference(kCif264.name);
    const std::vector<std::string> ref265 = reference(kCif265.name);
    CFFmpegDecoder d;
    // The kind is already 2 before any frame has arrived, so the first part needs no change of
    // codec.
    QCOMPARE(d.codecKind(), 2);
    // Made without its libraries: the first frame opens it.
    QVERIFY(!d.isOpen());
    const auto& frames = src.frames();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Out o = decodeOne(d, Backend::FFmpeg, frames[i]);
        // No frame may be lost at a switch, unlike at a change of size: the first key frame of the
        // new codec has to show at once.
        QVERIFY2(o.rc == 0, qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(o.rc)));
        QVERIFY(d.isOpen());
        if (i < 25) {
            QCOMPARE(d.codecKind(), 2);
            QCOMPARE(o.md5, ref264[i]);
        } else if (i < 75) {
            QCOMPARE(d.codecKind(), 8);
            QCOMPARE(o.md5, ref265[i - 25]);
        } else {
            // The byte is 1 here and the kind is still 2: both H.264 bytes are reported as one
            // kind.
            QCOMPARE(d.codecKind(), 2);
            QCOMPARE(o.md5, ref264[i - 75]);
        }
    }
}

void TstDecoders::kitRefusesZeroSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("width 0") << 0 << 288;
    QTest::newRow("height 0") << 352 << 0;
}

// The stream itself is good and just the header has a zero side, so a refusal can come from the
// header check alone. It has to come before a decoder is created, through both entry points.
void TstDecoders::kitRefusesZeroSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    FrameSource bad;
    bad.appendClip(FixturePath(kCif265.name), width, height, 7, 1);
    FrameSource good;
    good.appendClip(FixturePath(kCif265.name), 352, 288, 7);
    CHisi265Decoder d;
    QCOMPARE(decodeOne(d, Backend::Kit, bad.frames()[0]).rc, -1);
    QVERIFY(!d.isCreated());
    QCOMPARE(d.creations(), 0);
    QCOMPARE(decodeOne(d, Backend::KitAU, bad.frames()[0]).rc, -1);
    QVERIFY(!d.isCreated());
    // A sound key frame afterwards is decoded as usual.
    const Out o = decodeOne(d, Backend::Kit, good.frames()[0]);
    QCOMPARE(o.rc, 0);
    QCOMPARE(o.md5, reference(kCif265.name)[0]);
    // The two refused calls left nothing behind, so this is the first creation.
    QCOMPARE(d.creations(), 1);
}

// Either side can turn the switch on: 1920x720 and 1280x1080 are large, 1280x720 is not. The shown
// size is the smaller of header and stream on both sides, so a 1280x720 header over a 352x288
// stream shows 352x288, and a 320x240 header cuts it to 320x240.
void TstDecoders::kitLargePictureSwitch_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("headerWidth");
    QTest::addColumn<int>("headerHeight");
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("shownWidth");
    QTest::addColumn<int>("shownHeight");
    QTest::newRow("1920x1080") << k1080p265.name << 1920 << 1080 << true << 1920 << 1080;
    QTest::newRow("704x576") << kD1265.name << 704 << 576 << false << 704 << 576;
    QTest::newRow("352x288") << kCif265.name << 352 << 288 << false << 352 << 288;
    // The switch follows the header; a header larger than the stream must not
    // describe more picture than was decoded.
    QTest::newRow("header 1280x720 over cif") << kCif265.name << 1280 << 720 << false << 352 << 288;
    QTest::newRow("header 1920x720 over cif") << kCif265.name << 1920 << 720 << true << 352 << 288;
    QTest::newRow("header 1280x1080 over cif") << kCif265.name << 1280 << 1080 << true << 352 << 288;
    QTest::newRow("header 320x240 over cif") << kCif265.name << 320 << 240 << false << 320 << 240;
}

// One key frame is enough, as the decoder is created from the first header. The create parameters
// have to repeat that header unchanged even where the shown picture is smaller.
void TstDecoders::kitLargePictureSwitch()
{
    QFETCH(QString, clip);
    QFETCH(int, headerWidth);
    QFETCH(int, headerHeight);
    QFETCH(bool, large);
    QFETCH(int, shownWidth);
    QFETCH(int, shownHeight);
    FrameSource src;
    src.appendClip(FixturePath(clip.toStdString()), headerWidth, headerHeight, 7, 1);
    CHisi265Decoder d;
    const Out o = decodeOne(d, Backend::Kit, src.frames()[0]);
    QVERIFY(d.isCreated());
    QCOMPARE(d.createParams().width, headerWidth);
    QCOMPARE(d.createParams().height, headerHeight);
    QCOMPARE(d.createParams().maxRefFrames, 4);
    QCOMPARE(d.createParams().largePicture, large);
    QCOMPARE(o.rc, 0);
    QCOMPARE(o.width, shownWidth);
    QCOMPARE(o.height, shownHeight);
}

// Codec bytes with no back-end map to None, including both ends of the byte's range, 0 and 255.
// The enum travels as int, which needs no metatype declaration.
void TstDecoders::backendForCodecByte_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("backend");
    QTest::newRow("1") << 1 << int(DecoderBackend::FFmpeg);
    QTest::newRow("2") << 2 << int(DecoderBackend::FFmpeg);
    QTest::newRow("8") << 8 << int(DecoderBackend::FFmpeg);
    QTest::newRow("7") << 7 << int(DecoderBackend::Kit265);
    QTest::newRow("0") << 0 << int(DecoderBackend::None);
    QTest::newRow("3") << 3 << int(DecoderBackend::None);
    QTest::newRow("255") << 255 << int(DecoderBackend::None);
}

void TstDecoders::backendForCodecByte()
{
    QFETCH(int, codec);
    QFETCH(int, backend);
    QCOMPARE(int(DecoderBackendFor(uint8_t(codec))), backend);
}

// No window or image class is used, so a core application is enough. The .moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstDecoders)
#include "tst_decoders.moc"
