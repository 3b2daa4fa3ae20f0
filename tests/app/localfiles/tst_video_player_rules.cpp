// The local video player's rules without a file: the speed ladder, the time
// shown, the slider, where a zoom band takes the picture, and which files
// belong to the second device family.
#include <Widget_Menu_OpenVideo.h>

#include <QHash>
#include <QTest>

using Player = Widget_Menu_OpenVideo;

// The rules are static functions of the player, so each test feeds plain values to them and no
// window, file or running play is needed.
class TstVideoPlayerRules : public QObject
{
    Q_OBJECT
private slots:
    void speedLadder_data();
    void speedLadder();
    void timeShown_data();
    void timeShown();
    void zoomMapping_data();
    void zoomMapping();
    void adapterKind_data();
    void adapterKind();
};

void TstVideoPlayerRules::speedLadder_data()
{
    // The slow speeds are 4 to 7 and the fast ones 16 to 19, each range growing away from normal.
    // Normal, paused and single frame all step to 1/2 or x 2. Between the ranges the step skips
    // normal: faster from 4 gives 16, slower from 16 gives 4. At 7 and 19 a further step changes
    // nothing.
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("slower");
    QTest::addColumn<int>("faster");
    QTest::newRow("normal") << 1 << 4 << 16;
    QTest::newRow("paused") << 3 << 4 << 16;
    QTest::newRow("single frame") << 48 << 4 << 16;
    QTest::newRow("1/2") << 4 << 5 << 16;
    QTest::newRow("1/4") << 5 << 6 << 4;
    QTest::newRow("1/8") << 6 << 7 << 5;
    QTest::newRow("1/16: the slow end") << 7 << 7 << 6;
    QTest::newRow("x 2: slow is 1/2, not normal") << 16 << 4 << 17;
    QTest::newRow("x 4") << 17 << 16 << 18;
    QTest::newRow("x 8") << 18 << 17 << 19;
    QTest::newRow("x 16: the fast end") << 19 << 18 << 19;
}

void TstVideoPlayerRules::speedLadder()
{
    QFETCH(int, state);
    QFETCH(int, slower);
    QFETCH(int, faster);
    QCOMPARE(Player::slowerState(state), slower);
    QCOMPARE(Player::fasterState(state), faster);
    // States missing from this map give an empty string, so the last comparison also demands that
    // normal, paused and single frame show no speed.
    const QHash<int, QString> labels{{4, "1/2"}, {5, "1/4"}, {6, "1/8"}, {7, "1/16"},
                                     {16, "x 2"}, {17, "x 4"}, {18, "x 8"}, {19, "x 16"}};
    QCOMPARE(Player::speedText(slower), labels.value(slower));
    QCOMPARE(Player::speedText(faster), labels.value(faster));
    QCOMPARE(Player::speedText(state), labels.value(state));
}

void TstVideoPlayerRules::timeShown_data()
{
    // Times are in microseconds since 1970, as the adapter reports them.
    const quint64 start = 1709633730000000; // 2024-03-05 10:15:30
    const quint64 end = start + 3723500000; // 1:02:03.5 later
    QTest::addColumn<quint64>("played");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("slider");
    QTest::newRow("at the start") << start << start << end << "00:00:00/01:02:03" << 0;
    // Half of 3723.5 s is 1861.75 s, or 31 minutes and 1.75 seconds; the fraction is cut off, not
    // rounded up.
    QTest::newRow("half way") << start + 1861750000 << start << end << "00:31:01/01:02:03" << 50;
    QTest::newRow("at the end") << end << start << end << "01:02:03/01:02:03" << 100;
    // The values are unsigned, so a plain subtraction here would wrap round to a huge time; the
    // result must be held at zero instead.
    QTest::newRow("before the start") << start - 2000000 << start << end << "00:00:00/01:02:03" << 0;
    QTest::newRow("past the end") << end + 5000000 << start << end << "01:02:03/01:02:03" << 100;
    // A slider value of -1 tells "no position" apart from 0, the start of a file. It also covers
    // the case where the range would be a zero divisor.
    QTest::newRow("no range known") << start << quint64(0) << quint64(0) << "00:00:00/00:00:00" << -1;
}

void TstVideoPlayerRules::timeShown()
{
    QFETCH(quint64, played);
    QFETCH(quint64, start);
    QFETCH(quint64, end);
    QFETCH(QString, label);
    QFETCH(int, slider);
    QCOMPARE(Player::timeText(played, start, end), label);
    QCOMPARE(Player::sliderValue(played, start, end), slider);
}

void TstVideoPlayerRules::zoomMapping_data()
{
    QTest::addColumn<QRect>("view");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<QRect>("expected");
    const QSize surface(800, 600);
    // With no zoom yet, the band becomes the area unscaled, even at 4 by 4 pixels; the least size
    // tested further down applies to a drag inside a zoom.
    QTest::newRow("first drag: the band as drawn") << QRect() << QRect(100, 50, 4, 4) << true << surface
                                                   << QRect(100, 50, 4, 4);
    QTest::newRow("click without a drag: whole picture") << QRect(0, 0, 400, 300) << QRect() << false << surface
                                                         << QRect();
    // The surface of 800 by 600 shows an area of 400 by 300, so every band pixel counts half. The
    // corner 200,150 becomes 100,75, added to the area's own corner 100,100 gives 200,175, and the
    // size halves to 200 by 150.
    QTest::newRow("second drag: into the zoomed area")
        << QRect(100, 100, 400, 300) << QRect(200, 150, 400, 300) << true << surface << QRect(200, 175, 200, 150);
    // 18 pixels of band are only 9 in the zoomed area, so the drag is dropped and the old area
    // stays, although the height alone would do.
    QTest::newRow("second drag too small keeps the zoom")
        << QRect(100, 100, 400, 300) << QRect(200, 150, 18, 300) << true << surface << QRect(100, 100, 400, 300);
    // Scaling divides by the surface size, so a surface without width or height has to leave the
    // area as it was.
    QTest::newRow("zero-size surface changes nothing") << QRect(100, 100, 400, 300) << QRect(200, 150, 400, 300)
                                                       << true << QSize(0, 0) << QRect(100, 100, 400, 300);
    QTest::newRow("zero-size surface, first drag") << QRect() << QRect(10, 10, 50, 50) << true << QSize(800, 0)
                                                   << QRect();
}

void TstVideoPlayerRules::zoomMapping()
{
    QFETCH(QRect, view);
    QFETCH(QRect, band);
    QFETCH(bool, moved);
    QFETCH(QSize, surface);
    QFETCH(QRect, expected);
    QCOMPARE(Player::zoomAfterRelease(view, band, moved, surface), expected);
}

void TstVideoPlayerRules::adapterKind_data()
{
    // Only the text of the path counts, so these files need not exist.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    QTest::newRow("private format") << "/v/a.rf" << 0;
    QTest::newRow("mp4") << "/v/a.mp4" << 0;
    QTest::newRow(".jz.rf.mp4") << "/v/a.jz.rf.mp4" << 1;
    QTest::newRow(".jz.avi.mp4") << "/v/a.jz.avi.mp4" << 1;
    QTest::newRow(".jz.264.mp4") << "/v/a.jz.264.mp4" << 1;
    // The ending is compared with its case, so the same name in capitals falls to kind 0.
    QTest::newRow("capitals are another name") << "/v/a.JZ.AVI.MP4" << 0;
}

void TstVideoPlayerRules::adapterKind()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(Player::adapterKind(path), kind);
}

QTEST_MAIN(TstVideoPlayerRules)
#include "tst_video_player_rules.moc"
