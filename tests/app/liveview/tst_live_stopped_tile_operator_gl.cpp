// A wall tile whose channel the operator stopped looks as the wall's empty
// tiles do, in the real client on the demo devices: a channel opened from the
// channel tree into the first tile, stopped by the page's Stop all or by a
// change of user, and the first tile read from the screen's pixels beside a
// tile that never showed a channel.
#include "LiveOnScreen.h"

#include <OperatorClient.h>

#include <PreviewVideoFrame.h>
#include <Window_Main.h>

#include <QAbstractButton>
#include <QSet>
#include <QtTest>

#include <algorithm>

namespace {

// What a tile shows as the eye tells it apart: the colours of its outermost
// ring of pixels (its frame) and of the pixels inside (its ground).
struct TileLook
{
    QSet<QRgb> frame;
    QSet<QRgb> ground;

    static TileLook of(const QImage& shown)
    {
        TileLook look;
        const int w = shown.width(), h = shown.height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = shown.pixel(x, y) & RGB_MASK;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                    look.frame.insert(c);
                else
                    look.ground.insert(c);
            }
        return look;
    }

    static QString colours(const QSet<QRgb>& set)
    {
        QStringList names;
        for (QRgb c : set)
            names << QColor(c).name();
        names.sort();
        if (names.size() > 4)
            return QStringLiteral("%1 colours").arg(names.size());
        return names.join(QLatin1Char(' '));
    }

    QString text() const
    {
        return QStringLiteral("frame %1, ground %2").arg(colours(frame), colours(ground));
    }
};

const QRgb SelectedFrame = qRgb(255, 255, 0) & RGB_MASK;

} // namespace

class TestLiveStoppedTileOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    QAbstractButton* stopAllButton() const
    {
        for (QAbstractButton* b : op.mainWindow()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->toolTip() == QLatin1String("Stop all"))
                return b;
        return nullptr;
    }

    QImage tileShown(int k) const
    {
        const QList<PreviewVideoFrame*> cells = cellsOnScreen(op.mainWindow());
        return k < cells.size() ? op.screenOf(cells.at(k)) : QImage();
    }

    // The super user makes way for the operator; the question whether the
    // open channels may close is answered yes.
    bool switchToOperator()
    {
        op.inNextModal([this] {
            QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("User name")), QStringLiteral("oper")));
            QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), QStringLiteral("oper1234")));
            op.inNextModal([this] { QVERIFY(op.clickText(QStringLiteral("Yes"))); });
            QVERIFY(op.clickText(QStringLiteral("Log in")));
        });
        return op.chooseMenu({QStringLiteral("System"), QStringLiteral("Switch User")});
    }

private slots:
    void initTestCase();
    void aStoppedTileLooksEmpty_data();
    void aStoppedTileLooksEmpty();
};

void TestLiveStoppedTileOperatorGl::initTestCase()
{
    QVERIFY(op.showDeviceTree());
    QVERIFY(op.expandItem(QStringLiteral("Demo DVR")));
    // The wall's first layout: four tiles, none showing a channel.
    QCOMPARE(cellsOnScreen(op.mainWindow()).size(), 4);
}

void TestLiveStoppedTileOperatorGl::aStoppedTileLooksEmpty_data()
{
    QTest::addColumn<bool>("byStopAll"); // else by Switch User
    // A click on an item of the tree that plays nowhere takes the selection
    // off the wall; the tile keeps playing.
    QTest::addColumn<bool>("deviceClicked");
    QTest::newRow("Stop all, the tile still selected: the selection's frame") << true << false;
    QTest::newRow("Stop all after a click on its device in the tree") << true << true;
    // Last: the operator stays logged in.
    QTest::newRow("Switch User after a click on its device in the tree") << false << true;
}

void TestLiveStoppedTileOperatorGl::aStoppedTileLooksEmpty()
{
    QFETCH(bool, byStopAll);
    QFETCH(bool, deviceClicked);

    QVERIFY(op.doubleClickItem(QStringLiteral("Demo DVR 1")));
    QVERIFY(op.waitUntil([this] { return showsPicture(tileShown(0)); }, 30000));
    QVERIFY(!showsPicture(tileShown(1)));
    if (deviceClicked)
        QVERIFY(op.clickItem(QStringLiteral("Demo DVR")));
    if (byStopAll)
        QVERIFY(op.click(stopAllButton()));
    else
        QVERIFY(switchToOperator());

    // The tile never used, and what the stopped tile should look like.
    const TileLook empty = TileLook::of(tileShown(1));
    QCOMPARE(empty.ground.size(), 1);
    TileLook expected = empty;
    if (!deviceClicked)
        expected.frame = {SelectedFrame};
    TileLook stopped;
    const bool alike = op.waitUntil(
        [&] {
            stopped = TileLook::of(tileShown(0));
            return stopped.frame == expected.frame && stopped.ground == expected.ground;
        },
        5000);
    QVERIFY2(alike, qPrintable(QStringLiteral("the stopped tile shows %1, an empty one %2 (screen: %3)")
                                   .arg(stopped.text(), empty.text(),
                                        op.saveScreen(QStringLiteral("stopped-tile-%1%2")
                                                          .arg(byStopAll ? "stop-all" : "switch-user",
                                                               deviceClicked ? "-device-clicked" : "")))));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    setup.users << tqtest::OperatorSetup::User{QStringLiteral("oper"), QStringLiteral("oper1234"), 2, {}};
    return tqtest::runOperatorTest<TestLiveStoppedTileOperatorGl>(argc, argv, setup);
}
#include "tst_live_stopped_tile_operator_gl.moc"
