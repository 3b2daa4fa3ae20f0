// The device log page as the operator meets it: the configuration dialog of
// the demo camera (whose page writes a search condition and reads a result
// area) and of the demo DVR (whose page sends one log query), opened from
// the device list; a day searched and its table read by the column headings,
// the status line read after each search; a day without entries; a start
// after the end refused with a message. The real client on the demo devices,
// read from the screen.
#include <OperatorClient.h>

#include <QAbstractItemView>
#include <QDateEdit>
#include <QLabel>
#include <QtTest>

#include <functional>

namespace {

constexpr int kDeviceMs = 30000;
const char* const kEndBeforeStart = "The end time must be greater than the start time.";

} // namespace

// A step inside the modal dialog: a failure is recorded and ends the steps,
// so that the dialog is still closed.
#define STEP(cond)                                                                                                    \
    do {                                                                                                              \
        if (!(cond)) {                                                                                                \
            QTest::qFail(#cond, __FILE__, __LINE__);                                                                  \
            return false;                                                                                             \
        }                                                                                                             \
    } while (0)

class TestRemoteDevLogOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // Opens the configuration dialog of the device from the device list,
    // runs the steps in it and closes it.
    void inConfiguration(const QString& device, const std::function<bool()>& steps)
    {
        QVERIFY(op.openPage(QStringLiteral("Device Import")));
        QVERIFY(op.clickItem(device));
        QWidget* remote = op.findText(QStringLiteral("Remote Configuration"));
        QVERIFY(remote);
        QVERIFY(op.waitUntil([remote] { return remote->isEnabled(); }, kDeviceMs));
        bool ran = false;
        op.inNextModal([&] {
            QWidget* dialog = op.activeWindow();
            if (!steps())
                op.saveScreen(QStringLiteral("devlog-") + device);
            ran = true;
            op.closeWindow(dialog);
        });
        QVERIFY(op.click(remote));
        QVERIFY(ran);
    }

    // The dialog's status line: the label under the pages that shows the
    // page's reading result once it has come.
    QLabel* statusLineAfterReading()
    {
        QLabel* line = nullptr;
        op.waitUntil(
            [&] {
                for (QWidget* w : op.widgetsWithText(QStringLiteral("succeeded"), true))
                    if (auto* l = qobject_cast<QLabel*>(w))
                        line = l;
                return line != nullptr;
            },
            kDeviceMs);
        return line;
    }

    bool openLogPage()
    {
        if (op.widgetsWithText(QStringLiteral("Device log")).isEmpty())
            STEP(op.clickText(QStringLiteral("Device")));
        STEP(op.clickText(QStringLiteral("Device log")));
        STEP(op.findText(QStringLiteral("Device Log"), kDeviceMs));
        return true;
    }

    // Types the date into the field of the row, in the form the field shows.
    bool setDate(const QString& row, const QDate& date)
    {
        auto* field = qobject_cast<QDateEdit*>(op.fieldLabelled(row));
        STEP(field);
        const QString shown = date.toString(field->displayFormat());
        STEP(op.typeInto(field, shown));
        STEP(op.key(Qt::Key_Tab));
        STEP(op.waitUntil([&] { return field->text() == shown; }, 5000));
        return true;
    }

    bool searchDay(const QDate& day)
    {
        STEP(setDate(QStringLiteral("Start Time"), day));
        STEP(setDate(QStringLiteral("End Time"), day));
        STEP(op.clickText(QStringLiteral("Search")));
        return true;
    }

    bool statusSays(QLabel* line, const QString& text)
    {
        if (op.waitUntil([&] { return line->text() == text; }, kDeviceMs))
            return true;
        qWarning() << "the status line reads" << line->text() << "not" << text;
        return false;
    }

    // The cells under the heading, top to bottom, of the table showing `cell`.
    static QStringList column(QAbstractItemView* table, const QString& heading)
    {
        QStringList cells;
        const QAbstractItemModel* m = table->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() != heading)
                continue;
            for (int r = 0; r < m->rowCount(); ++r)
                cells << m->index(r, c).data().toString();
        }
        return cells;
    }

    QAbstractItemView* tableShowing(const QString& cell)
    {
        QPoint middle;
        return op.itemView(cell, &middle, kDeviceMs);
    }

private slots:
    void initTestCase();
    void cameraLog();
    void recorderLog();
};

void TestRemoteDevLogOperatorGl::initTestCase()
{
    if (QWidget* firmware = op.windowTitled(QStringLiteral("Firmware Upgrade"), 15000))
        QVERIFY(op.closeWindow(firmware));
}

// The camera keeps the result of the last condition written: the search
// of a day lists that day's entries of the chosen type (System), each its
// text under Info and its time under Time.
void TestRemoteDevLogOperatorGl::cameraLog()
{
    inConfiguration(QStringLiteral("Demo Camera"), [&] {
        QLabel* line = statusLineAfterReading();
        STEP(line);
        STEP(openLogPage());

        STEP(searchDay(QDate(2024, 5, 1)));
        STEP(statusSays(line, QStringLiteral("Query Log Success")));
        QAbstractItemView* table = tableShowing(QStringLiteral("Clock synchronised"));
        STEP(table);
        STEP(column(table, QStringLiteral("Info")) == (QStringList{"Power on", "Clock synchronised"}));
        STEP(column(table, QStringLiteral("Time")) == (QStringList{"2024-05-01 08:00:00", "2024-05-01 12:00:00"}));

        STEP(searchDay(QDate(2024, 5, 3)));
        STEP(statusSays(line, QStringLiteral("No log entries were found in this span.")));
        STEP(op.waitUntil([&] { return table->model()->rowCount() == 0; }, 5000));

        op.clearToasts();
        STEP(setDate(QStringLiteral("Start Time"), QDate(2024, 5, 2)));
        STEP(setDate(QStringLiteral("End Time"), QDate(2024, 5, 1)));
        STEP(op.clickText(QStringLiteral("Search")));
        STEP(op.waitForToast(QString::fromLatin1(kEndBeforeStart)));
        STEP(statusSays(line, QString::fromLatin1(kEndBeforeStart)));
        return true;
    });
}

// The DVR answers one log query: the page says nothing of the page shown
// before it, lists the entries of a day with their times, and says when a
// day has none.
void TestRemoteDevLogOperatorGl::recorderLog()
{
    inConfiguration(QStringLiteral("Demo DVR"), [&] {
        QLabel* line = statusLineAfterReading();
        STEP(line);
        STEP(openLogPage());
        STEP(statusSays(line, QString()));

        STEP(searchDay(QDate(2025, 5, 1)));
        STEP(statusSays(line, QStringLiteral("Query Log Success")));
        QAbstractItemView* table = tableShowing(QStringLiteral("2025-05-01 09:00:00"));
        STEP(table);
        STEP(column(table, QStringLiteral("Time"))
             == (QStringList{"2025-05-01 09:00:00", "2025-05-01 10:10:30", "2025-05-01 11:12:00"}));

        STEP(searchDay(QDate(2025, 5, 2)));
        STEP(statusSays(line, QStringLiteral("No log entries were found in this span.")));

        op.clearToasts();
        STEP(setDate(QStringLiteral("Start Time"), QDate(2025, 5, 2)));
        STEP(setDate(QStringLiteral("End Time"), QDate(2025, 5, 1)));
        STEP(op.clickText(QStringLiteral("Search")));
        STEP(op.waitForToast(QString::fromLatin1(kEndBeforeStart)));
        STEP(statusSays(line, QString::fromLatin1(kEndBeforeStart)));
        return true;
    });
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    return tqtest::runOperatorTest<TestRemoteDevLogOperatorGl>(argc, argv, setup);
}
#include "tst_remote_devlog_operator_gl.moc"
