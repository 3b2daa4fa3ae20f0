// The dialog's Save and Save All over a fake dialog: what refuses a Save and
// what the status line and the two buttons say then, a Save's outcome and
// its words once the timer ran, and Save All's order, the pages it passes by
// and the edit marks it leaves.
#include "RemoteConfigTestSupport.h"

#include <DeviceTestSupport.h>

#include <DialogEdits.h>
#include <SaveQueue.h>

#include <QtTest>

#include <memory>

namespace {

constexpr int kPages = DialogEdits::PageCount;

class FakeDialog : public QObject, public SaveQueue::Dialog
{
public:
    FakeDialog() : m_edits(this) {}
    ~FakeDialog() override { qDeleteAll(pages); }

    FakePage* add(int index)
    {
        auto* p = new FakePage(nullptr);
        p->SetServerInfo(&info);
        pages[index] = p;
        return p;
    }

    bool waiting() const override { return busy; }
    int currentIndex() const override { return shown; }
    ParamDlg* page(int index) const override { return pages.value(index); }
    bool needsQuery(int index) const override { return unread.contains(index); }
    DialogEdits& edits() override { return m_edits; }
    void setStatus(const QString& text) override { status = text; }
    void setSaveButtons(bool save, bool saveAll) override { buttons = {save, saveAll}; }
    bool refusesSave(int, ParamDlg*) override { return refuses; }
    bool refusesSaveAll() override { return refuses; }
    void runSave(ParamDlg* p, const QString& waitText, std::function<void(PageResult)> then) override
    {
        saved << pages.key(static_cast<FakePage*>(p));
        waits << waitText;
        auto* fake = static_cast<FakePage*>(p);
        outcome = fake->setResult == PageResult::Failed ? failure : TQRequestOutcome{};
        // The page's Save puts up its box, if any, before it ends.
        if (!boxSays.isEmpty())
            told << boxSays;
        then(fake->save());
    }
    TQRequestOutcome lastOutcome() const override { return outcome; }
    int toldCount() const override { return told.size(); }
    QString lastTold() const override { return told.isEmpty() ? QString() : told.last(); }

    _SERVER_INFO_ info;
    QMap<int, FakePage*> pages;
    QList<int> unread;
    int shown = -1;
    bool busy = false, refuses = false;
    QString status = QStringLiteral("before");
    QPair<bool, bool> buttons{false, false};
    QList<int> saved;
    QStringList waits;
    QStringList told; // what pages told the operator in boxes
    QString boxSays;  // what a page's Save tells the operator in a box
    TQRequestOutcome failure, outcome;

private:
    DialogEdits m_edits;
};

} // namespace

class TestRemoteSaveQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_texts = std::make_unique<NumberedTexts>(); }
    void cleanupTestCase() { m_texts.reset(); }

    void refusedSave_data();
    void refusedSave();
    void saveOutcome_data();
    void saveOutcome();
    void saveAllGoesPageByPage();
    void saveAllFailureSaysWhy();
    void saveAllSaysWhatEachPageDid();
    void refusedInABoxSaysWhy();

private:
    std::unique_ptr<NumberedTexts> m_texts;
};

void TestRemoteSaveQueue::refusedSave_data()
{
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("buttons");
    // A refused Save leaves both buttons offered, except while the dialog
    // waits, when it does nothing at all.
    QTest::newRow("waiting") << "waiting" << "before" << false;
    QTest::newRow("no page shown") << "no page" << "before" << true;
    QTest::newRow("users page refused by the dialog") << "users" << "before" << true;
    QTest::newRow("without the parameter right") << "no right" << "t1482" << true;
    QTest::newRow("its last read failed, which it says") << "unread" << "t613 t650 t4862" << true;
}

void TestRemoteSaveQueue::refusedSave()
{
    QFETCH(QString, why);
    QFETCH(QString, status);
    QFETCH(bool, buttons);
    FakeDialog d;
    d.info.rsp.bytes()[LoginReplyField::ParameterRight] = why == QLatin1String("no right") ? 0 : 1;
    d.add(12);
    d.shown = why == QLatin1String("no page") ? 13 : 12;
    d.busy = why == QLatin1String("waiting");
    d.refuses = why == QLatin1String("users");
    if (why == QLatin1String("unread"))
        d.unread << 12;
    d.edits().setEdited(12, true);
    SaveQueue q(d, kPages, nullptr);
    q.save();
    QCOMPARE(d.saved, QList<int>());
    QCOMPARE(d.status, status);
    QCOMPARE(d.buttons, qMakePair(buttons, buttons));
    QVERIFY(d.edits().edited(12));
}

void TestRemoteSaveQueue::saveOutcome_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("atOnce");
    QTest::addColumn<QString>("afterTimer");
    QTest::addColumn<bool>("markCleared");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("saveAll");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("wrote");
    // Saved, the buttons wait for the timer: then the page shown has no
    // edits left, and page 20's are no reason for Save All.
    QTest::newRow("saved") << int(PageResult::Done) << "" << "t613 Fake t651, t652" << "t613 t649" << true << false
                           << false << "" << true;
    QTest::newRow("saved, in the page's words") << int(PageResult::Done) << "Restarting" << "t613 Fake t651, t652"
                                                << "Restarting" << true << false << false << "" << true;
    QTest::newRow("saved, a type left out") << int(PageResult::Done) << "" << "t613 Fake t651, t652"
                                            << "Saved, but none of 517" << true << false << false
                                            << "Saved, but none of 517" << true;
    // Nothing of the page went out: said at once, never "sent" nor saved.
    QTest::newRow("nothing written, in the page's words") << int(PageResult::Done) << "" << "None of 516 came"
                                                          << "" << true << false << false << "None of 516 came" << false;
    QTest::newRow("nothing written, unexplained") << int(PageResult::Done) << "" << "t4865" << "" << true << false
                                                  << false << "" << false;
    QTest::newRow("failed, in the page's words")
        << int(PageResult::Failed) << "Disk full" << "Disk full" << "" << false << true << true << "" << true;
    QTest::newRow("failed without words") << int(PageResult::Failed) << "" << "t613 t650" << "" << false << true << true
                                          << "" << true;
    QTest::newRow("refused by the page, saying why") << int(PageResult::Failed) << "" << "t613 t650 Unlike sizes" << ""
                                                     << false << true << true << "Unlike sizes" << true;
    // The page ended it and said why itself; the buttons stay as it left them.
    QTest::newRow("stopped by the page") << int(PageResult::Stopped) << "" << "t613 Fake, t652" << "" << false << false
                                         << false << "" << true;
}

void TestRemoteSaveQueue::saveOutcome()
{
    QFETCH(int, result);
    QFETCH(QString, words);
    QFETCH(QString, atOnce);
    QFETCH(QString, afterTimer);
    QFETCH(bool, markCleared);
    QFETCH(bool, save);
    QFETCH(bool, saveAll);
    QFETCH(QString, notice);
    QFETCH(bool, wrote);
    FakeDialog d;
    d.info.rsp.bytes()[LoginReplyField::ParameterRight] = 1;
    FakePage* p = d.add(12);
    p->setResult = PageResult(result);
    p->savedWords = p->failedWords = words;
    p->said = notice;
    p->wrote = wrote;
    d.add(20)->withAll = false;
    d.edits().setEdited(12, true);
    d.edits().setEdited(20, true);
    d.shown = 12;
    // The fake runs the Save at once; the wait text stands on the line then.
    d.status = QStringLiteral("t613 Fake, t652");
    SaveQueue q(d, kPages, nullptr);
    q.save();
    QCOMPARE(d.saved, QList<int>{12});
    QCOMPARE(d.waits, QStringList{QStringLiteral("t613 Fake, t652")});
    QCOMPARE(d.status, atOnce);
    QCOMPARE(!d.edits().edited(12), markCleared);
    // Only a Save that wrote waits to put up its outcome.
    QCOMPARE(q.ending(), !afterTimer.isEmpty());
    if (!afterTimer.isEmpty())
        QTRY_COMPARE(d.status, afterTimer);
    QCOMPARE(d.buttons, qMakePair(save, saveAll));
}

void TestRemoteSaveQueue::saveAllGoesPageByPage()
{
    FakeDialog d;
    d.info.rsp.bytes()[LoginReplyField::ParameterRight] = 1;
    for (int i : {3, 5, 7, 9, 11})
        d.add(i);
    d.pages[5]->withAll = false; // passed by, its mark kept
    d.unread << 7;               // its read failed: passed by, its mark kept
    d.pages[9]->setResult = PageResult::Failed;
    for (int i : {3, 5, 7, 9})
        d.edits().setEdited(i, true);
    d.shown = 11;
    SaveQueue q(d, kPages, nullptr);
    q.saveAll();
    QCOMPARE(d.saved, (QList<int>{3, 9}));
    QCOMPARE(d.waits, (QStringList{QStringLiteral("t614, t652"), QStringLiteral("t614, t652")}));
    QVERIFY(!d.edits().edited(3));
    for (int i : {5, 7, 9})
        QVERIFY2(d.edits().edited(i), qPrintable(QString::number(i)));
    QCOMPARE(d.buttons, qMakePair(false, false));
    // Page 9 failed without a reason from the device; pages 7 and 9 are
    // still to be written, page 7 for want of its read.
    QTRY_COMPARE(d.status, QStringLiteral("t614 t650 Fake: t4862"));
    QCOMPARE(d.buttons, qMakePair(false, true));
    QVERIFY(q.saveAllPending());

    d.pages[9]->setResult = PageResult::Done;
    d.unread.clear();
    d.saved.clear();
    q.saveAll();
    QCOMPARE(d.saved, (QList<int>{7, 9}));
    QTRY_COMPARE(d.status, QStringLiteral("t614 t649"));
    // Only a page Save All passes by keeps edits: it is not offered again.
    QCOMPARE(d.buttons, qMakePair(false, false));
    QVERIFY(!q.saveAllPending());
}

void TestRemoteSaveQueue::saveAllFailureSaysWhy()
{
    FakeDialog d;
    d.info.rsp.bytes()[LoginReplyField::ParameterRight] = 1;
    d.add(3)->setResult = PageResult::Failed;
    d.add(4);
    d.edits().setEdited(3, true);
    d.edits().setEdited(4, true);
    d.failure.kind = TQRequestOutcome::TimedOut;
    SaveQueue q(d, kPages, nullptr);
    q.saveAll();
    // The page after the failed one is written all the same, and its success
    // does not hide why the other failed.
    QCOMPARE(d.saved, (QList<int>{3, 4}));
    QTRY_COMPARE(d.status, QStringLiteral("t614 t4950"));
}

void TestRemoteSaveQueue::saveAllSaysWhatEachPageDid()
{
    // Each page's words follow Save All's own: a page that saved with a
    // word, one whose Save wrote nothing (never counted as saved), one the
    // page refused with its reason.
    FakeDialog d;
    d.info.rsp.bytes()[LoginReplyField::ParameterRight] = 1;
    d.add(3)->savedWords = QStringLiteral("Saved, but X");
    d.add(4)->wrote = false;
    d.pages[4]->said = QStringLiteral("None of 516 came");
    d.add(5)->setResult = PageResult::Failed;
    d.pages[5]->said = QStringLiteral("Unlike sizes");
    const char* names[] = {"Three", "Four", "Five"};
    for (int i : {3, 4, 5}) {
        d.pages[i]->infoLabel->setText(QString::fromLatin1(names[i - 3]) + QStringLiteral(": a page"));
        d.edits().setEdited(i, true);
    }
    SaveQueue q(d, kPages, nullptr);
    q.saveAll();
    QTRY_COMPARE(d.status, QStringLiteral("t614 t650 Three: Saved, but X Four: None of 516 came Five: Unlike sizes"));
    QVERIFY(!d.edits().edited(4));
    QVERIFY(d.edits().edited(5));

    // A page that wrote nothing is no success, even alone.
    d.edits().setEdited(4, true);
    d.pages[5]->setResult = PageResult::Done;
    d.pages[5]->said.clear();
    d.edits().setEdited(5, false);
    q.saveAll();
    QTRY_COMPARE(d.status, QStringLiteral("t614 t650 Four: None of 516 came"));
    QCOMPARE(d.buttons, qMakePair(false, false));

    // With nothing to write, nothing is said to be saved.
    q.saveAll();
    QTRY_COMPARE(d.status, QStringLiteral("t4864"));
}

void TestRemoteSaveQueue::refusedInABoxSaysWhy()
{
    // A page that refused its Save in a box said why there: the status line
    // says it too; a box of an earlier action is no reason.
    FakeDialog d;
    d.info.rsp.bytes()[LoginReplyField::ParameterRight] = 1;
    d.add(8)->setResult = PageResult::Failed;
    d.edits().setEdited(8, true);
    d.shown = 8;
    d.told << QStringLiteral("An earlier box");
    SaveQueue q(d, kPages, nullptr);
    q.save();
    QCOMPARE(d.status, QStringLiteral("t613 t650"));
    d.boxSays = QStringLiteral("Over the budget of 100");
    q.save();
    QCOMPARE(d.status, QStringLiteral("t613 t650 Over the budget of 100"));
    q.saveAll();
    QTRY_COMPARE(d.status, QStringLiteral("t614 t650 Fake: Over the budget of 100"));
}

QTEST_MAIN(TestRemoteSaveQueue)
#include "tst_remote_save_queue.moc"
