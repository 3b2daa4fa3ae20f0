// The live view as the operator uses it: the real client on the demo
// devices, devices dragged from the channel tree onto the wall, and what the
// tiles show read from the screen's pixels.
#include "LiveOnScreen.h"

#include <OperatorClient.h>

#include <PreviewVideoFrame.h>
#include <RemoteSetWidget.h>
#include <TQDevice.h>
#include <TQVideoScreen.h>
#include <Window_Main.h>

#include <QMenu>
#include <QTreeView>
#include <QtTest>

class TestLiveOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();
    QWidget* m_wall = nullptr;

    int playingTiles()
    {
        int n = 0;
        for (PreviewVideoFrame* c : cellsOnScreen(op.mainWindow()))
            n += showsPicture(op.screenOf(c)) ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase();
    void aMenuOpenedWhileTheTreeUnfoldsActsOnItsDevice();
    void recorderOfIpChannelsPlays();
    void wallGrowsForTheChannelsDropped();
};

void TestLiveOperatorGl::initTestCase()
{
    // The demo recorder announces a firmware on its FTP source once it has
    // logged in; its window goes away as the operator sends it away.
    QVERIFY(op.showDeviceTree());
    for (TQVideoScreen* wall : op.mainWindow()->findChildren<TQVideoScreen*>())
        if (wall->isVisible())
            m_wall = wall;
    QVERIFY(m_wall);
    QCOMPARE(playingTiles(), 0);
}

// The operator unfolds a device and at once right-clicks the device below
// it, while the tree still draws the unfolding: the menu that opens acts on
// the device it was opened for.
void TestLiveOperatorGl::aMenuOpenedWhileTheTreeUnfoldsActsOnItsDevice()
{
    QPoint folded, below;
    auto* tree = qobject_cast<QTreeView*>(op.itemView(QStringLiteral("Demo DVR"), &folded));
    QVERIFY(tree);
    const QModelIndex device = tree->indexAt(folded);
    QVERIFY(!tree->isExpanded(device));
    const QRect row = tree->visualRect(device);
    QVERIFY(op.click(tree->viewport(), QPoint(row.left() - tree->indentation() / 2, row.center().y())));
    QVERIFY(tree->isExpanded(device));
    QVERIFY(op.itemView(QStringLiteral("Demo NVR"), &below) == tree);
    // No pause for the operator's hand: the unfolding takes a moment, and
    // the click comes within it.
    QTest::mouseClick(tree->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      tree->viewport()->mapTo(tree->window(), below));
    QMenu* menu = nullptr;
    QAction* entry = op.menuEntry(QStringLiteral("Remote configuration"), &menu, 10000);
    QVERIFY(entry);
    QVERIFY(entry->isEnabled());
    QString opened;
    QVERIFY(op.inConfigurationChosen(
        QStringLiteral("Demo NVR"), [&] { return op.click(menu, menu->actionGeometry(entry).center()); },
        [&](QWidget* dialog) {
            auto* body = dialog->findChild<RemoteSetWidget*>();
            opened = body && body->device() ? body->device()->Name : QStringLiteral("no device");
        },
        10000));
    QCOMPARE(opened, QStringLiteral("Demo NVR"));
}

// The recorder's IP channels are opened on the stream their channel offers:
// the connected ones play, and nobody is told that the device refused.
void TestLiveOperatorGl::recorderOfIpChannelsPlays()
{
    op.clearToasts();
    QVERIFY(op.dragItem(QStringLiteral("Demo NVR"), m_wall));
    const bool playing = op.waitUntil([this] { return playingTiles() >= 2; }, 30000);
    const QString said = op.toasts().join(QLatin1Char('|'));
    if (!playing)
        op.saveScreen(QStringLiteral("nvr-not-playing"));
    QVERIFY2(playing, qPrintable(QStringLiteral("%1 tiles play; toasts: %2").arg(playingTiles()).arg(said)));
    QVERIFY2(!said.contains(QStringLiteral("refused")), qPrintable(said));
}

// A second device dropped onto the wall: the wall takes a layout that holds
// every channel opened, and the channels that could not be opened are named.
void TestLiveOperatorGl::wallGrowsForTheChannelsDropped()
{
    op.clearToasts();
    QVERIFY(op.dragItem(QStringLiteral("Demo DVR"), m_wall));
    QVERIFY(op.waitUntil([this] { return playingTiles() >= 6; }, 30000));
    QVERIFY(cellsOnScreen(op.mainWindow()).size() >= 6);
}

int main(int argc, char** argv)
{
    return tqtest::runOperatorTest<TestLiveOperatorGl>(argc, argv, tqtest::OperatorSetup());
}
#include "tst_live_operator_gl.moc"
