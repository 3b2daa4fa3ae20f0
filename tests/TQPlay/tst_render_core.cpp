// The window-free half of rendering: where the picture goes in a view
// (letterbox, crop, zoom projection), the on-screen text slots, the YUV to
// RGB conversion and PNG snapshots of decoded pictures.
#include "Video/BaseRender.h"
#include "Video/HeadlessRender.h"
#include "Video/PictureSaver.h"
#include "YUV2RGB/yuv2rgb.h"

#include <QImage>
#include <QTemporaryDir>
#include "Bt601Oracle.h"

#include <QtTest>

#include <cmath>
#include <cstring>

namespace {


// A 4:2:0 picture whose four quadrants have one colour each, with padded rows.
struct QuadPicture {
    // Rows are Y, U, V and are indexed by quadrant(): 0 top left, 1 top right, 2 bottom left, 3
    // bottom right. The first three are the red, green and blue triples of yuvToRgb_data().
    static constexpr int yuv[4][3] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {210, 16, 146}};
    int w, h, yPitch, uvPitch;
    std::vector<unsigned char> y, u, v;
    __TQ_DEC_FRAME_S__ pic{};
    // Chroma sizes round up so that an odd last column or row keeps its sample. A 101x57 picture
    // gets 51x29 chroma samples, with yPitch 101 + 32 = 133 and uvPitch 51 + 16 = 67.
    QuadPicture(int width, int height, int pad = 32) : w(width), h(height)
    {
        yPitch = w + pad;
        uvPitch = (w + 1) / 2 + pad / 2;
        // The padding keeps the value 0xEE, which no row of the table uses, so a reader that takes
        // the width for the pitch drifts into it and shows wrong colours.
        y.assign(size_t(yPitch) * h, 0xEE);
        u.assign(size_t(uvPitch) * ((h + 1) / 2), 0xEE);
        v = u;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                y[size_t(r) * yPitch + c] = uint8_t(yuv[quadrant(c, r)][0]);
        for (int r = 0; r < (h + 1) / 2; ++r)
            for (int c = 0; c < (w + 1) / 2; ++c) {
                // A chroma sample takes the quadrant of the top left pixel of its 2x2 block, hence
                // the doubled coordinates.
                u[size_t(r) * uvPitch + c] = uint8_t(yuv[quadrant(2 * c, 2 * r)][1]);
                v[size_t(r) * uvPitch + c] = uint8_t(yuv[quadrant(2 * c, 2 * r)][2]);
            }
        // pic only borrows the vectors' buffers: they must not be resized from here on, and a
        // copied QuadPicture would still point at the planes of the first one.
        pic.y = y.data();
        pic.u = u.data();
        pic.v = v.data();
        pic.width = uint64_t(w);
        pic.height = uint64_t(h);
        pic.yPitch = uint64_t(yPitch);
        pic.uvPitch = uint64_t(uvPitch);
    }
    // With an odd size the middle line goes to the right or lower half: of 57 rows, 0 to 27 are
    // upper and 28 to 56 lower.
    int quadrant(int c, int r) const { return (r >= h / 2 ? 2 : 0) + (c >= w / 2 ? 1 : 0); }
    QColor expected(int c, int r) const
    {
        const int* q = yuv[quadrant(c, r)];
        return bt601::rgb(q[0], q[1], q[2]);
    }
};


} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the table for its
// namesake, so its column names and types must match the QFETCH calls there.
class TestRenderCore : public QObject {
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void zoomProjection();
    void cropSwitchesOffForWholePicture();
    void osdSlots();
    void osdStringsAreBounded();
    void drawCallbackBelongsToItsView();
    void settingsCopiedOnlyWhenChanged();
    void yuvToRgb_data();
    void yuvToRgb();
    void pngSnapshot_data();
    void pngSnapshot();
    void pngSnapshotFailures();
};

void TestRenderCore::placement_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QRect>("crop"); // AdjustViewArea margins (left, top, right, bottom) as x, y, w, h
    QTest::addColumn<QRect>("picRect");
    QTest::addColumn<QRect>("bltRect"); // (left, top, right, bottom) as x, y, w, h
    const QRect none(0, 0, 0, 0);
    QTest::newRow("stretch") << QSize(1920, 1080) << QSize(400, 400) << 0 << none
                             << QRect(0, 0, 1920, 1080) << QRect(0, 0, 400, 400);
    // 400 * 1080 / 1920 is 225 lines, which leaves 175. Half of that rounds down to 87 for each
    // bar, so the lower edge is 400 - 87 = 313 and the picture gets 226 lines.
    QTest::newRow("own proportion: bars of 87") << QSize(1920, 1080) << QSize(400, 400) << 1 << none
                                                << QRect(0, 0, 1920, 1080) << QRect(0, 87, 400, 313);
    // The mode sets the shape here, not the 704x576 picture: 300 * 16 / 9 gives 533, the bars are
    // (800 - 533) / 2 = 133, and the right edge is 800 - 133 = 667.
    QTest::newRow("16:9 in 800x300: 533 wide") << QSize(704, 576) << QSize(800, 300) << 3 << none
                                               << QRect(0, 0, 704, 576) << QRect(133, 0, 667, 300);
    // 400 * 3 / 4 gives 300 lines, with 50 above and below.
    QTest::newRow("4:3 in 400x400") << QSize(704, 576) << QSize(400, 400) << 2 << none
                                    << QRect(0, 0, 704, 576) << QRect(0, 50, 400, 350);
    QTest::newRow("unknown mode stretches") << QSize(704, 576) << QSize(400, 300) << 7 << none
                                            << QRect(0, 0, 704, 576) << QRect(0, 0, 400, 300);
    // Margins become edges: right 1920 - 480 = 1440, bottom 1080 - 270 = 810.
    QTest::newRow("centre half") << QSize(1920, 1080) << QSize(400, 400) << 0
                                 << QRect(480, 270, 480, 270) << QRect(480, 270, 1440, 810)
                                 << QRect(0, 0, 400, 400);
    // The cropped part is 960x540, the same shape as the whole picture, so the bars stay at 87.
    QTest::newRow("centre half, own proportion") << QSize(1920, 1080) << QSize(400, 400) << 1
                                                 << QRect(480, 270, 480, 270) << QRect(480, 270, 1440, 810)
                                                 << QRect(0, 87, 400, 313);
    // Each margin is judged by itself. Left 704, top 600 and right 800 reach or pass the picture's
    // size and drop out, while bottom 1 still counts: 576 - 1 = 575.
    QTest::newRow("margins beyond the picture ignored") << QSize(704, 576) << QSize(400, 300) << 0
                                                        << QRect(704, 600, 800, 1) << QRect(0, 0, 704, 575)
                                                        << QRect(0, 0, 400, 300);
}

void TestRenderCore::placement()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, view);
    QFETCH(int, aspect);
    QFETCH(QRect, crop);
    QFETCH(QRect, picRect);
    QFETCH(QRect, bltRect);
    CHeadlessRender r(this);
    // One buffer serves as all three planes. At two bytes per pixel it is larger than any one of
    // them needs, and only the geometry is looked at.
    std::vector<unsigned char> planes(size_t(picture.width()) * picture.height() * 2, 16);
    __TQ_DEC_FRAME_S__ pic{planes.data(), planes.data(), planes.data(), 0, uint64_t(picture.width()),
                           uint64_t(picture.height()), uint64_t(picture.width()),
                           uint64_t(picture.width() / 2)};
    r.Update(&pic);
    r.RenderActualProportion(aspect);
    // AdjustViewArea takes left, right, top, bottom, which is why the QRect's fields are passed as
    // x, width, y, height. All zeros stands for no call at all.
    if (crop != QRect(0, 0, 0, 0))
        r.AdjustViewArea(crop.x(), crop.width(), crop.y(), crop.height());
    TQRenderSettings s;
    uint64_t version = 0;
    QVERIFY(r.CopySettings(s, version));
    TQRect p, b;
    // This function sees only the settings and the view, so the picture size in its result must
    // have come from Update() by way of CopySettings().
    CBaseRender::GetPicRectAndBltRect(s, p, b, TQRect{0, 0, view.width(), view.height()});
    QCOMPARE(QRect(p.left, p.top, p.right, p.bottom), picRect);
    QCOMPARE(QRect(b.left, b.top, b.right, b.bottom), bltRect);
}

void TestRenderCore::zoomProjection()
{
    // The centre half of a 1920x1080 picture fills a 400x400 view.
    const TQProjection z = CBaseRender::ZoomProjection(TQRect{480, 270, 1440, 810}, 1920, 1080, 400, 400);
    // The crop's edges scaled to the view: 480 * 400 / 1920 = 100 and 1440 * 400 / 1920 = 300.
    // Vertically the axis points up, so bottom is less than top.
    QCOMPARE(z.left, 100.0);
    QCOMPARE(z.right, 300.0);
    QCOMPARE(z.bottom, 100.0);
    QCOMPARE(z.top, 300.0);
    // An empty crop gives the plain projection over the whole view.
    const TQProjection plain = CBaseRender::ZoomProjection(TQRect{0, 0, 0, 0}, 1920, 1080, 400, 300);
    QCOMPARE(plain.left, 0.0);
    QCOMPARE(plain.right, 400.0);
    QCOMPARE(plain.bottom, 0.0);
    QCOMPARE(plain.top, 300.0);
    // A picture size of 0 offers nothing to scale by, so the crop is ignored and the view's own
    // width comes back.
    const TQProjection unknown = CBaseRender::ZoomProjection(TQRect{1, 1, 5, 5}, 0, 0, 400, 300);
    QCOMPARE(unknown.right, 400.0);
}

void TestRenderCore::cropSwitchesOffForWholePicture()
{
    CHeadlessRender r(this);
    std::vector<unsigned char> planes(704 * 576 * 2, 16);
    __TQ_DEC_FRAME_S__ pic{planes.data(), planes.data(), planes.data(), 0, 704, 576, 704, 352};
    r.Update(&pic);
    TQRenderSettings s;
    uint64_t version = 0;
    r.AdjustViewArea(10, 20, 10, 20);
    r.CopySettings(s, version);
    QVERIFY(s.crop);
    // The whole picture given as coordinates.
    r.AdjustViewArea(0, 704, 0, 576);
    // s still holds the crop from the first copy, so the check below passes only if the second
    // AdjustViewArea counted as a change and was copied.
    r.CopySettings(s, version);
    QVERIFY(!s.crop);
}

void TestRenderCore::osdSlots()
{
    CHeadlessRender r(this);
    __osd_info_t item{};
    std::strcpy(item.text, "Camera 1");
    item.left = 10;
    // Slots run from 0 to 35; the numbers just outside are refused by setting and removing alike.
    QCOMPARE(r.SetOsdString(36, item), -1);
    QCOMPARE(r.SetOsdString(-1, item), -1);
    QCOMPARE(r.RemoveOsdstring(36), -1);
    QCOMPARE(r.SetOsdString(0, item), 0);
    QCOMPARE(r.SetOsdString(35, item), 0);
    __osd_info_t items[36];
    // Left uninitialised: the flags tested below are whatever GetAllOsdstring wrote.
    bool used[36];
    QCOMPARE(r.GetAllOsdstring(items, used), 0);
    QVERIFY(used[0] && used[35] && !used[1]);
    QCOMPARE(QString(items[35].text), QString("Camera 1"));
    QCOMPARE(items[35].left, 10);
    QCOMPARE(r.RemoveOsdstring(0), 0);
    r.GetAllOsdstring(items, used);
    QVERIFY(!used[0] && used[35]);
}

void TestRenderCore::osdStringsAreBounded()
{
    CHeadlessRender r(this);
    __osd_info_t item;
    // This also fills the numeric fields with 'x' bytes; only the two strings are checked.
    std::memset(&item, 'x', sizeof(item)); // no terminator anywhere
    QCOMPARE(r.SetOsdString(3, item), 0);
    TQRenderSettings s;
    uint64_t version = 0;
    r.CopySettings(s, version);
    // The stored copy gives up its last byte to the terminator, so the length is one less than the
    // array.
    QCOMPARE(std::strlen(s.osd[3].text), sizeof(item.text) - 1);
    QCOMPARE(std::strlen(s.osd[3].fontName), sizeof(item.fontName) - 1);
}

namespace {
// Only its address matters: the test compares the stored pointer and never draws.
void drawNothing(void*, unsigned, unsigned, void*, unsigned, unsigned) {}
} // namespace

void TestRenderCore::drawCallbackBelongsToItsView()
{
    int view = 0, other = 0;
    // The addresses of two locals serve as distinct view handles.
    CHeadlessRender r(&view);
    QCOMPARE(r.RegisterDrawFun(&drawNothing, this, &other), -1);
    QCOMPARE(r.RegisterDrawFun(&drawNothing, this, &view), 0);
    TQRenderSettings s;
    uint64_t version = 0;
    r.CopySettings(s, version);
    QVERIFY(s.drawFun == &drawNothing);
    QCOMPARE(s.drawUser, static_cast<void*>(this));
    // Removal works without naming the view: a null function is accepted although the handle does
    // not match.
    QCOMPARE(r.RegisterDrawFun(nullptr, nullptr, nullptr), 0); // removes it
    r.CopySettings(s, version);
    QVERIFY(!s.drawFun);
}

void TestRenderCore::settingsCopiedOnlyWhenChanged()
{
    CHeadlessRender r(this);
    TQRenderSettings s;
    // version is the reader's memory of what it has copied. CopySettings updates it and returns
    // false while nothing has changed since, so the same variable must be passed each time.
    uint64_t version = 0;
    QVERIFY(r.CopySettings(s, version));
    QVERIFY(!r.CopySettings(s, version));
    r.RenderActualProportion(1);
    QVERIFY(r.CopySettings(s, version));
    QCOMPARE(s.aspect, 1);
}

void TestRenderCore::yuvToRgb_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::newRow("black") << 16 << 128 << 128;
    QTest::newRow("white") << 235 << 128 << 128;
    QTest::newRow("red") << 81 << 90 << 240;
    QTest::newRow("green") << 145 << 54 << 34;
    QTest::newRow("blue") << 41 << 240 << 110;
    // Luma is black at 16, so 0 gives about 1.164 * (0 - 16) = -19, which must end at 0 and not
    // wrap to a bright value.
    QTest::newRow("below black clips") << 0 << 128 << 128;
    QTest::newRow("above white clips") << 255 << 255 << 255;
    // Red comes to about 130 + 203 = 333 and blue to about 130 - 258 = -128, so one pixel clips at
    // both ends.
    QTest::newRow("extreme chroma") << 128 << 0 << 255;
}

void TestRenderCore::yuvToRgb()
{
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    // An odd size: the last column and row share their chroma sample.
    const int w = 5, h = 3;
    // A 5x3 picture needs 3x2 chroma samples at pitch 3; nine bytes are more than enough.
    std::vector<unsigned char> Y(w * h, uint8_t(y)), U(9, uint8_t(u)), V(9, uint8_t(v));
    std::vector<unsigned char> rgb(w * h * 3);
    yuv420_2_rgb888(rgb.data(), Y.data(), U.data(), V.data(), w, h, w, 3);
    std::vector<uint32_t> argb(w * h);
    yuv420_2_rgb8888(argb.data(), Y.data(), U.data(), V.data(), w, h, w, 3, w * 4);
    const QColor want = bt601::rgb(y, u, v);
    for (int i = 0; i < w * h; ++i) {
        const QColor got(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
        QVERIFY2(bt601::near(got, want, 1), qPrintable(QString("%1 %2").arg(got.name(), want.name())));
        // QColor::rgb() sets alpha to 0xFF. The mask removes it because the converter leaves the
        // top byte 0.
        QCOMPARE(argb[i], got.rgb() & 0x00FFFFFFu);
    }
}

void TestRenderCore::pngSnapshot_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::newRow("CIF as .png") << QSize(352, 288) << "a.png";
    QTest::newRow("odd size as .jpg") << QSize(101, 57) << "b.jpg";
}

void TestRenderCore::pngSnapshot()
{
    QFETCH(QSize, size);
    QFETCH(QString, name);
    // Its padded rows make the saver honour both pitches.
    QuadPicture q(size.width(), size.height());
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(tqplay::SaveImageWithoutLock(&q.pic, path.toUtf8().constData()));
    QImage file(path, "PNG"); // PNG whatever the suffix
    QCOMPARE(file.size(), size);
    std::vector<unsigned char> bytes;
    QVERIFY(tqplay::SaveImageWithoutLockBuf(&q.pic, bytes));
    QImage mem;
    QVERIFY(mem.loadFromData(bytes.data(), int(bytes.size()), "PNG"));
    QCOMPARE(mem, file);
    // Odd steps visit even and odd coordinates alike, so each position within a chroma block gets
    // sampled.
    for (int r = 0; r < size.height(); r += 7)
        for (int c = 0; c < size.width(); c += 5) {
            // Chroma is shared by 2x2 blocks: at an odd quadrant border the
            // block's colour is the oracle's.
            const QColor want = q.expected(c & ~1, r & ~1);
            const QColor got = file.pixelColor(c, r);
            QVERIFY2(bt601::near(got, want, 1), qPrintable(QString("(%1,%2) %3 %4").arg(c).arg(r).arg(got.name(), want.name())));
        }
}

void TestRenderCore::pngSnapshotFailures()
{
    QuadPicture q(64, 64);
    QTemporaryDir dir;
    QVERIFY(!tqplay::SaveImageWithoutLock(&q.pic, dir.filePath("no/such/dir.png").toUtf8().constData()));
    QVERIFY(!tqplay::SaveImageWithoutLock(&q.pic, ""));
    // Null planes and zero size: the saver must refuse before it creates a file.
    __TQ_DEC_FRAME_S__ empty{};
    QVERIFY(!tqplay::SaveImageWithoutLock(&empty, dir.filePath("e.png").toUtf8().constData()));
    QVERIFY(!QFile::exists(dir.filePath("e.png")));
    // Filled beforehand so that the check below shows a failure empties the buffer.
    std::vector<unsigned char> bytes{1, 2, 3};
    QVERIFY(!tqplay::SaveImageWithoutLockBuf(&empty, bytes));
    QVERIFY(bytes.empty());
    if (QFile::exists("/dev/full")) { // a full disk shows at close
        QVERIFY(!tqplay::SaveImageWithoutLock(&q.pic, "/dev/full"));
    }
}

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestRenderCore)
#include "tst_render_core.moc"
