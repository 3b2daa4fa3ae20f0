// The zoom band fed the surface's mouse events under each window's rules:
// what a release hands on to the play library and the area kept, where the
// playback windows and the live magnifier part ways (a click, a step too
// small, the whole picture on leaving) and where they agree.
#include "TQZoomBand.h"

#include <QMouseEvent>
#include <QtTest>

namespace {

// The size given with every mouse event; it comes back as 352x288 in the expected texts.
const QSize kSurface(352, 288);

// Corners are inclusive: 100,100-275,243 is 176 x 144. Only a rectangle whose width and height are
// both 0 gives "null"; one from 0,0 to 0,0 is 1 x 1 and gives 0,0-0,0.
QString rectText(const QRect& r)
{
    if (r.isNull())
        return QStringLiteral("null");
    return QStringLiteral("%1,%2-%3,%4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// A name other than live or remote gets the default rules with StepAfter::DrawnBand, which is what
// "local" relies on.
TQZoomBand::Rules rulesNamed(const QString& name)
{
    if (name == QLatin1String("live"))
        return {TQZoomBand::StepAfter::DrawnBand, false, false, QRect(0, 0, 1, 1)};
    TQZoomBand::Rules rules;
    rules.stepAfter = name == QLatin1String("remote") ? TQZoomBand::StepAfter::AnyMove : TQZoomBand::StepAfter::DrawnBand;
    return rules;
}

// Runs "p x,y; m x,y; r x,y" (press, move with the button held, release;
// "f x,y" a move with no button held) and returns what the releases handed
// on, "area@WxH" each, "whole" for the whole picture.
QString run(TQZoomBand& band, const QString& script)
{
    QStringList sent;
    for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = step.trimmed().split(QLatin1Char(' '));
        const QStringList xy = parts.value(1).split(QLatin1Char(','));
        const QPoint at(xy.value(0).toInt(), xy.value(1).toInt());
        const QChar kind = parts.value(0).at(0);
        const QEvent::Type type = kind == QLatin1Char('p')                               ? QEvent::MouseButtonPress
                                  : kind == QLatin1Char('m') || kind == QLatin1Char('f') ? QEvent::MouseMove
                                                                                         : QEvent::MouseButtonRelease;
        // Only the held buttons tell f from m. A release does not count its own button as held, as
        // in Qt's own events.
        const bool noButton = type == QEvent::MouseButtonRelease || kind == QLatin1Char('f');
        const Qt::MouseButtons held = noButton ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(at), Qt::LeftButton, held, Qt::NoModifier);
        const TQZoomBand::Reaction r = band.mouseEvent(&e, kSurface);
        // Checked after every event, so a press or a move that handed something on would show in
        // the text as well.
        if (r.view)
            sent << (r.view->wholePicture() ? QStringLiteral("whole")
                                            : QStringLiteral("%1@%2x%3")
                                                  .arg(rectText(r.view->area))
                                                  .arg(r.view->surface.width())
                                                  .arg(r.view->surface.height()));
    }
    return sent.join(QStringLiteral("; "));
}

} // namespace

// Each table row builds a new TQZoomBand, so no area carries over from one row to the next.
class TestZoomBand : public QObject
{
    Q_OBJECT

private slots:
    void releases_data();
    void releases();
    void leaving_data();
    void leaving();
};

void TestZoomBand::releases_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("area");
    // This band is 176 x 144, half the surface each way, so a later band in the same script
    // shrinks by half.
    const QString first = QStringLiteral("p 100,100; m 275,243; r 275,243; ");
    const QString firstSent = QStringLiteral("100,100-275,243@352x288");
    for (const char* rules : {"local", "live"}) {
        const QString r = QString::fromLatin1(rules);
        QTest::addRow("%s: a band shows its part", rules) << r << first << firstSent << "100,100-275,243";
        QTest::addRow("%s: a band dragged backwards is put in order", rules)
            << r << "p 275,243; m 100,100; r 100,100" << firstSent << "100,100-275,243";
        // The second band covers 176 x 144 of the surface, which halves to 88 x 72 and shifts by
        // 100: from 100,100 to 187,171.
        QTest::addRow("%s: a second band zooms inside the first", rules)
            << r << first + "p 0,0; m 175,143; r 175,143" << firstSent + "; 100,100-187,171@352x288"
            << "100,100-187,171";
        // The move with no button held ends the drag, so the release that follows has no band to
        // hand on.
        QTest::addRow("%s: a drag released elsewhere hands nothing on", rules)
            << r << "p 10,10; m 200,200; f 250,250; r 260,260" << "" << "null";
    }
    QTest::newRow("local: a click over the whole picture shows it") << "local" << "p 100,100; r 100,100" << "whole"
                                                                    << "null";
    QTest::newRow("live: a click hands nothing on") << "live" << "p 100,100; r 100,100" << "" << "null";
    // The pointer moves 2 px across and 1 px down, too little for a drawn band, so the release
    // counts as a click.
    QTest::newRow("local: a click while zoomed shows the whole picture")
        << "local" << first + "p 5,5; m 7,6; r 7,6" << firstSent + "; whole" << "null";
    QTest::newRow("live: a click while zoomed keeps the view")
        << "live" << first + "p 5,5; m 7,6; r 7,6" << firstSent << "100,100-275,243";
    // Under StepAfter::AnyMove the same small move is a step. Its 3 x 2 band is far under 10 px
    // once halved, so the area stays and is sent once more.
    QTest::newRow("remote: a shaking click while zoomed is a step, refused and sent again")
        << "remote" << first + "p 5,5; m 7,6; r 7,6" << firstSent + "; " + firstSent << "100,100-275,243";
    // From 0,0 to 15,15 is 16 x 16: enough for a drawn band, but it halves to 8 x 8, under the
    // limit.
    QTest::newRow("local: a step under 10 px keeps the area and sends it again")
        << "local" << first + "p 0,0; m 15,15; r 15,15" << firstSent + "; " + firstSent << "100,100-275,243";
    QTest::newRow("live: a step under 10 px sends nothing")
        << "live" << first + "p 0,0; m 15,15; r 15,15" << firstSent << "100,100-275,243";
}

void TestZoomBand::releases()
{
    QFETCH(QString, rules);
    QFETCH(QString, script);
    QFETCH(QString, sent);
    QFETCH(QString, area);
    TQZoomBand band(rulesNamed(rules));
    QCOMPARE(run(band, script), sent);
    QCOMPARE(rectText(band.area()), area);
    // A band may exist only during a drag; the release has to clear it whether or not the step was
    // accepted.
    QVERIFY(band.band().isNull() || band.isDragging());
}

void TestZoomBand::leaving_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QRect>("whole");
    QTest::newRow("playback: the null rectangle") << "local" << QRect();
    // This rectangle is 1 x 1 and not null. It equals the QRect(0, 0, 1, 1) of the live rules, and
    // QCOMPARE tells it from QRect().
    QTest::newRow("live: all zeros") << "live" << QRect(QPoint(0, 0), QPoint(0, 0));
}

void TestZoomBand::leaving()
{
    QFETCH(QString, rules);
    QFETCH(QRect, whole);
    TQZoomBand band(rulesNamed(rules));
    // Zooms in first, so that leaving has an area to drop.
    QVERIFY(!run(band, QStringLiteral("p 100,100; m 275,243; r 275,243")).isEmpty());
    const TQZoomBand::ViewArea left = band.leave();
    QVERIFY(left.wholePicture());
    QCOMPARE(left.area, whole);
    // Were the area kept, the drag below would give 100,100-187,171 instead of its own corners.
    QVERIFY(band.area().isNull());
    // The next zoom starts from the whole picture.
    QCOMPARE(run(band, QStringLiteral("p 0,0; m 175,143; r 175,143")), QStringLiteral("0,0-175,143@352x288"));
}

QTEST_GUILESS_MAIN(TestZoomBand)
#include "tst_zoom_band.moc"
