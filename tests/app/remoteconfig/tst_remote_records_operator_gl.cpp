// What a Save did, as the operator reads it in the configuration dialog of
// the real client: the demo DVR sending its records as another firmware
// does (the simulator's record shapes), and its device-side test and the
// camera's log search. Records of another size are named on the status
// line as the page reads them, and a page of fixed slots whose records
// came at half their size is saved; records of unlike sizes are refused
// with the reason on the status line; a test's answer or a log search
// offers neither Save nor Save All.
#include <OperatorClient.h>

#include <RemoteSetWidget.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr int kDeviceMs = 30000;
constexpr uint16_t kMotionType = 516;

// A step inside the modal dialog: a failure is recorded and ends the steps.
#define STEP(cond)                                                                                                    \
    do {                                                                                                              \
        if (!(cond)) {                                                                                                \
            QTest::qFail(#cond, __FILE__, __LINE__);                                                                  \
            return;                                                                                                   \
        }                                                                                                             \
    } while (0)

} // namespace

class TestRemoteRecordsOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // The page of the section's button, shown as the operator shows it:
    // the section opened when its buttons are not on screen, the button
    // clicked once the dialog takes clicks, the page's heading awaited.
    bool showPage(RemoteSetWidget* body, const QString& section, const QString& button, const QString& heading)
    {
        const auto shown = [this](const QString& text, const char* kind) -> QWidget* {
            for (QWidget* w : op.widgetsWithText(text))
                if (w->inherits(kind))
                    return w;
            return nullptr;
        };
        if (!shown(button, "QPushButton") && !op.clickText(section))
            return false;
        QWidget* pageButton = nullptr;
        return op.waitUntil([&] { return (pageButton = shown(button, "QPushButton")) != nullptr; }, kDeviceMs)
               && op.waitUntil([body] { return !body->waiting(); }, kDeviceMs) && op.click(pageButton)
               && op.waitUntil([&] { return shown(heading, "QLabel") && !body->waiting(); }, kDeviceMs);
    }

    // The status line once it reads `text`; what it reads otherwise goes
    // to the log.
    bool statusReads(RemoteSetWidget* body, const QString& text)
    {
        if (op.waitUntil([&] { return body->statusLabel()->text() == text; }, kDeviceMs))
            return true;
        qWarning() << "the status line reads" << body->statusLabel()->text() << "not" << text;
        return false;
    }

    // The motion page of the demo DVR, sending its records in `shape`: its
    // alarm shown on screen or not, and Save clicked; the steps run in the
    // dialog, the status line's words after the read in `read`.
    void saveMotion(devsim::RecordShape shape, const std::function<void(RemoteSetWidget*, const QString& read)>& then)
    {
        devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
        QVERIFY(dvr);
        dvr->faults().setRecordShape(shape);
        const bool ran = op.inConfiguration(QStringLiteral("Demo DVR"), [&](QWidget* dialog) {
            auto* body = dialog->findChild<RemoteSetWidget*>();
            STEP(body);
            STEP(showPage(body, QStringLiteral("Alarm"), QStringLiteral("Motion detection"),
                          QStringLiteral("Motion detection")));
            const QString read = body->statusLabel()->text();
            STEP(op.clickText(QStringLiteral("Show on screen")));
            STEP(op.waitUntil([body] { return body->saveButton()->isEnabled(); }, 5000));
            STEP(op.click(body->saveButton()));
            then(body, read);
        });
        dvr->faults().setRecordShape(devsim::RecordShape::AsStored);
        QVERIFY(ran);
    }

private slots:
    void initTestCase();
    void halfRecordsAreNamedAndSaved();
    void unlikeRecordsAreRefusedSayingWhy();
    void aTestsAnswerOffersNoSave();
    void aLogSearchOffersNoSaveAll_data();
    void aLogSearchOffersNoSaveAll();
};

void TestRemoteRecordsOperatorGl::initTestCase()
{
    QVERIFY(op.showDeviceTree());
}

// The recorder's motion records at half their 344 bytes, every channel: the
// status line names the record as the page shows it, and the Save, of
// records all of one size, goes out with each record at the size it came.
void TestRemoteRecordsOperatorGl::halfRecordsAreNamedAndSaved()
{
    devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
    QVERIFY(dvr);
    const size_t before = dvr->params().writes().size();
    QString read;
    saveMotion(devsim::RecordShape::Half, [&](RemoteSetWidget* body, const QString& shown) {
        read = shown;
        STEP(statusReads(body, QStringLiteral("Save succeeded.")));
    });
    QCOMPARE(read, QStringLiteral("4 records of type 516 came with 172 bytes, not 344: only the known bytes that came "
                                  "are edited."));
    const auto writes = dvr->params().writes();
    QVERIFY(writes.size() > before);
    QCOMPARE(writes.back().paramType, kMotionType);
    QVERIFY(!writes.back().items.empty());
    for (const devsim::Bytes& item : writes.back().items)
        QCOMPARE(item.size(), size_t(172));
}

// Items of unlike sizes cannot go back as one list: the Save writes
// nothing and the status line says why.
void TestRemoteRecordsOperatorGl::unlikeRecordsAreRefusedSayingWhy()
{
    devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
    QVERIFY(dvr);
    const size_t before = dvr->params().writes().size();
    saveMotion(devsim::RecordShape::Unlike, [&](RemoteSetWidget* body, const QString&) {
        STEP(statusReads(body, QStringLiteral("Save failed. The device sent records of type 516 of unlike sizes, "
                                              "which cannot go back as one list.")));
        STEP(body->saveButton()->isEnabled());
    });
    QCOMPARE(dvr->params().writes().size(), before);
}

// The e-mail test's answer is shown, but it is no edit: neither Save nor
// Save All is offered, there or on the next page.
void TestRemoteRecordsOperatorGl::aTestsAnswerOffersNoSave()
{
    QVERIFY(op.inConfiguration(QStringLiteral("Demo DVR"), [&](QWidget* dialog) {
        auto* body = dialog->findChild<RemoteSetWidget*>();
        STEP(body);
        STEP(showPage(body, QStringLiteral("Network"), QStringLiteral("E-mail"), QStringLiteral("E-mail")));
        STEP(!body->saveButton()->isEnabled() && !body->saveAllButton()->isEnabled());
        STEP(op.clickText(QStringLiteral("Test")));
        STEP(statusReads(body, QStringLiteral("E-mail test succeeded.")));
        STEP(!body->saveButton()->isEnabled());
        STEP(!body->saveAllButton()->isEnabled());
        STEP(showPage(body, QStringLiteral("Alarm"), QStringLiteral("Motion detection"),
                      QStringLiteral("Motion detection")));
        STEP(!body->saveButton()->isEnabled());
        STEP(!body->saveAllButton()->isEnabled());
    }));
}

void TestRemoteRecordsOperatorGl::aLogSearchOffersNoSaveAll_data()
{
    QTest::addColumn<QString>("device");
    // The camera's search writes its condition, which Save All would write
    // too, and the search leaves nothing for it; the recorder's sends a
    // query, and its type and span are no settings.
    QTest::newRow("camera") << QStringLiteral("Demo Camera");
    QTest::newRow("recorder") << QStringLiteral("Demo DVR");
}

// A log search is done with the type chosen for it: the next page offers
// no Save All for it.
void TestRemoteRecordsOperatorGl::aLogSearchOffersNoSaveAll()
{
    QFETCH(QString, device);
    QVERIFY(op.inConfiguration(device, [&](QWidget* dialog) {
        auto* body = dialog->findChild<RemoteSetWidget*>();
        STEP(body);
        STEP(showPage(body, QStringLiteral("Device"), QStringLiteral("Device log"), QStringLiteral("Device Log")));
        // Another log type, by the list's keys.
        QComboBox* type = nullptr;
        for (QComboBox* list : dialog->findChildren<QComboBox*>())
            if (list->isVisible() && list->isEnabled() && list->count() > 1 && !type)
                type = list;
        STEP(type);
        const int was = type->currentIndex();
        STEP(op.click(type) && op.waitUntil([type] { return type->view()->isVisible(); }, 5000));
        STEP(op.key(was + 1 < type->count() ? Qt::Key_Down : Qt::Key_Up) && op.key(Qt::Key_Return));
        STEP(op.waitUntil([type, was] { return type->currentIndex() != was; }, 5000));
        STEP(op.clickText(QStringLiteral("Search")));
        // The recorder's search also names the report file it wrote.
        STEP(op.waitUntil([body] {
            return body->statusLabel()->text().startsWith(QStringLiteral("No log entries were found in this span."));
        }, kDeviceMs));
        STEP(showPage(body, QStringLiteral("Alarm"), QStringLiteral("Motion detection"),
                      QStringLiteral("Motion detection")));
        STEP(!body->saveButton()->isEnabled());
        STEP(!body->saveAllButton()->isEnabled());
    }));
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // The dialogs are placed where they are shown.
    setup.windowManager = false;
    return tqtest::runOperatorTest<TestRemoteRecordsOperatorGl>(argc, argv, setup);
}
#include "tst_remote_records_operator_gl.moc"
