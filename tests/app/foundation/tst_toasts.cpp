// Toast messages: which texts show, where, how long, and what a click opens.
#include "GlobalArg.h"
#include "Model_MsgHelper.h"
#include "Model_ServiceLocator.h"
#include "Picture_label.h"
#include "TQAppSettings.h"
#include "TQSeam.h"
#include "UrlOpener.h"
#include "Widget_Popup.h"

#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the real opener: it notes each address and reports success, so no outside program
// starts.
class RecordingOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

} // namespace

class TestToasts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kindAndSuffix_data();
    void kindAndSuffix();
    void placeAndLifetime();
    void hoverHoldsTheToast();
    void clicksOpenFileAndFolder();
    void chainedWritesBeforeAndAfterTheService();

private:
    QTemporaryDir m_dir;
    RecordingOpener m_opener;
    // Declared after m_opener because members are built in this order and destroyed in reverse:
    // the opener exists before its address is handed over and outlives the part holding it.
    TQSeamPart<UrlOpener> m_openerPart{&m_opener};
    // Stays null until the last test, which needs to see Msg() without a service first.
    Model_ServiceLocator* m_locator = nullptr;
};

void TestToasts::initTestCase()
{
    // The home folder and the settings path point into the temporary folder before TQAppSettings
    // is first used.
    qputenv("HOME", m_dir.path().toLocal8Bit());
    *GlobalArg::programName() = "tqtoast";
    *GlobalArg::settingConfigPath() = m_dir.path() + "/tqtoast.ini";
    TQAppSettings::instance()->InitCampany("acme", "1.0.0", false);
}

void TestToasts::cleanupTestCase()
{
    // Does nothing if the last test never got as far as creating the locator.
    delete m_locator;
}

// Kind 0 takes any text that is not empty. The other kinds go by the file suffix: images for 1,
// recordings for 2, xml for 3. A number beyond these shows nothing.
void TestToasts::kindAndSuffix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("shown");
    QTest::newRow("empty text") << "" << 0 << false;
    QTest::newRow("plain text") << "Saved" << 0 << true;
    QTest::newRow("plain text without dot as snapshot") << "Saved" << 1 << false;
    QTest::newRow("snapshot in capitals") << "/pics/a.PNG" << 1 << true;
    QTest::newRow("snapshot jpg") << "/pics/a.jpg" << 1 << true;
    QTest::newRow("mp4 as snapshot") << "/rec/a.mp4" << 1 << false;
    QTest::newRow("mp4 as recording") << "/rec/a.mp4" << 2 << true;
    QTest::newRow("private recording") << "/rec/a.rf" << 2 << true;
    QTest::newRow("avi outside its editions") << "/rec/a.avi" << 2 << false;
    QTest::newRow("exported xml") << "/exp/Device.xml" << 3 << true;
    QTest::newRow("exported png") << "/exp/a.png" << 3 << false;
    QTest::newRow("unknown kind") << "Saved" << 4 << false;
}

// Popup() returns null when nothing is to be shown. Otherwise the test deletes the toast itself,
// long before its 3000 ms are up.
void TestToasts::kindAndSuffix()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(bool, shown);
    Model_MsgHelper helper;
    Widget_Popup* toast = helper.Popup(text, kind, 3000);
    QCOMPARE(toast != nullptr, shown);
    if (!toast)
        return;
    QVERIFY(toast->isVisible());
    // Only snapshots and recordings have a picture to click on.
    QCOMPARE(toast->pictureLabel()->isVisibleTo(toast), kind == 1 || kind == 2);
    if (kind == 0)
        QCOMPARE(toast->textLabel()->text(), text);
    else
        QVERIFY(toast->textLabel()->text().contains("href=\"" + text + "\""));
    delete toast;
}

void TestToasts::placeAndLifetime()
{
    Model_MsgHelper helper;
    // QPointer turns null when a toast deletes itself at the end of its time, which a plain
    // pointer would not show.
    QPointer<Widget_Popup> first = helper.Popup("one", 0, 200);
    QPointer<Widget_Popup> second = helper.Popup("two", 0, 3000);
    QVERIFY(first && second);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The corner is worked out from a size of 200 by 150 and one pixel of gap: an area of 1920 by
    // 1040 gives (1720, 889).
    QCOMPARE(first->pos(), QPoint(area.width() - 200, area.height() - 150 - 1));
    // Toasts do not stack; a second one covers the first.
    QCOMPARE(second->pos(), first->pos());
    QCOMPARE(second->closeTimer().interval(), 3000);
    QVERIFY(first->testAttribute(Qt::WA_WState_Created));
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 5000);
    // The end of the first toast must leave the second alone, whose time is much longer.
    QVERIFY(second);
    delete second;
}

void TestToasts::hoverHoldsTheToast()
{
    Model_MsgHelper helper;
    QPointer<Widget_Popup> toast = helper.Popup("held", 0, 100);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent() delivers at once without running the event loop, so the 100 ms cannot run out
    // between showing the toast and this hover.
    QApplication::sendEvent(toast, &enter);
    QVERIFY(!toast->closeTimer().isActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(toast, &leave);
    // Leaving starts the countdown again, and the toast then closes by itself.
    QVERIFY(toast->closeTimer().isActive());
    QCOMPARE(toast->closeTimer().remainingTime() > 0, true);
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 5000);
}

void TestToasts::clicksOpenFileAndFolder()
{
    // The space checks that paths become proper file addresses. Only the folder is created; the
    // files named below need not exist, as nothing really opens them.
    const QString folder = m_dir.path() + "/with space";
    QDir().mkpath(folder);
    Model_MsgHelper helper;
    QSignalSpy player(&helper, &Model_MsgHelper::openVideoRequest);

    Widget_Popup* snapshot = helper.Popup(folder + "/shot.png", 1, 3000);
    QVERIFY(snapshot);
    QTest::mouseClick(snapshot->pictureLabel(), Qt::LeftButton);
    // The signal is emitted directly, which spares finding the link's place within the drawn text.
    // The picture opens the file, the link its folder.
    emit snapshot->textLabel()->linkActivated(folder + "/shot.png");
    QCOMPARE(m_opener.opened.size(), 2);
    QCOMPARE(m_opener.opened.at(0), QUrl::fromLocalFile(folder + "/shot.png"));
    QCOMPARE(m_opener.opened.at(1), QUrl::fromLocalFile(folder));
    QVERIFY(snapshot->isVisible());
    delete snapshot;

    Widget_Popup* record = helper.Popup(folder + "/clip.mp4", 2, 3000);
    QVERIFY(record);
    // A recording goes to the player by signal, with the path and a second argument of 0. The
    // opener's count therefore stays at 2 below.
    QTest::mouseClick(record->pictureLabel(), Qt::LeftButton);
    QCOMPARE(player.count(), 1);
    QCOMPARE(player.at(0).at(0).toString(), folder + "/clip.mp4");
    QCOMPARE(player.at(0).at(1).toULongLong(), 0ull);
    QCOMPARE(m_opener.opened.size(), 2);
    delete record;
}

void TestToasts::chainedWritesBeforeAndAfterTheService()
{
    // Needs a process in which no locator exists yet; the other tests get by with a helper of
    // their own.
    QVERIFY(Msg() == nullptr);
    Msg() << QString("nobody listens"); // no service yet: nothing, no crash
    m_locator = new Model_ServiceLocator;
    m_locator->init();
    QVERIFY(Msg() != nullptr);
    const int before = QApplication::topLevelWidgets().size();
    // The empty text in the middle shows nothing but does not break the chain, hence two toasts.
    Msg() << QString("a") << QString() << QString("b");
    int toasts = 0;
    // Every visible toast of the process counts, so the earlier tests must delete theirs or wait
    // for them to go.
    for (QWidget* w : QApplication::topLevelWidgets())
        toasts += qobject_cast<Widget_Popup*>(w) && w->isVisible() ? 1 : 0;
    QCOMPARE(toasts, 2);
    QVERIFY(QApplication::topLevelWidgets().size() >= before + 2);
}

QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
