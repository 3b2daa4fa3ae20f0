// The device log page as the operator meets it: the configuration dialog of
// the demo camera (whose page writes a search condition and reads a result
// area) and of the demo DVR (whose page sends one log query), opened from
// the device list; the table read by its column headings, the status line
// read after each search; a span without entries; a start after the end
// refused with a message. The real client on the demo devices, read from the
// screen.
#include <OperatorClient.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QLabel>
#include <QTimer>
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

    // Opens the configuration dialog of the device from the device list of
    // the import page (the configuration button at the right end of the
    // device's title bar, shown while the pointer is over it), runs the
    // steps in it and closes it.
    void inConfiguration(const QString& device, const std::function<bool()>& steps)
    {
        QVERIFY(op.openPage(QStringLiteral("Device Import")));
        QPoint middle;
        QAbstractItemView* list = op.itemView(device, &middle, kDeviceMs);
        QVERIFY(list);
        const QRect title = list->visualRect(list->indexAt(middle));
        const QPoint button(title.right() - 21, title.center().y());
        // The dialog runs its own event loop until it is closed: the steps
        // run in it once it is on screen.
        bool ran = false;
        QTimer poll;
        poll.setInterval(100);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = op.windowTitled(QStringLiteral("Remote configuration"), 0);
            if (!dialog || ran)
                return;
            poll.stop();
            ran = true;
            if (!steps())
                op.saveScreen(QStringLiteral("devlog"));
            // The dialog's own loop holds this test until the dialog closes.
            if (!op.closeWindow(dialog))
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
        });
        poll.start();
        // The button takes clicks once the device has logged in.
        QVERIFY(op.waitUntil(
            [&] {
                if (!ran)
                    op.click(list->viewport(), button);
                return ran;
            },
            kDeviceMs));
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

    // Steps one part of a date or time field up or down by the keys: the
    // key `part` (Home, End) puts the cursor in the field's first or last
    // part.
    bool stepField(QWidget* field, Qt::Key part, int steps)
    {
        // The page takes input again once the device's answer is in.
        STEP(op.waitUntil([field] { return field->isEnabled(); }, kDeviceMs));
        STEP(op.click(field, QPoint(10, field->height() / 2)));
        STEP(op.waitUntil([field] { return field->hasFocus(); }, 5000));
        STEP(op.key(part));
        for (int i = 0; i < qAbs(steps); ++i)
            STEP(op.key(steps > 0 ? Qt::Key_Up : Qt::Key_Down));
        return true;
    }

    // Steps the year of the row's date field, its last part.
    bool stepYear(const QString& row, int steps)
    {
        QWidget* date = op.fieldLabelled(row);
        STEP(date);
        return stepField(date, Qt::Key_End, steps);
    }

    // Steps the hour of the row's time field, its first part.
    bool stepHour(const QString& row, int steps)
    {
        QWidget* date = op.fieldLabelled(row);
        STEP(date);
        // The time field stands right of the date field.
        QWidget* time = nullptr;
        for (QWidget* w : date->parentWidget()->findChildren<QTimeEdit*>())
            if (!qobject_cast<QDateEdit*>(w) && qAbs(w->y() - date->y()) < 5 && w->x() > date->x())
                time = w;
        STEP(time);
        return stepField(time, Qt::Key_Home, steps);
    }

    // From a span of today from 00:00:00 to 23:59:59: start 01:00:00, end
    // 00:59:59 of the same day, searched. The search is refused with a
    // message and the table keeps no rows of before.
    bool startAfterEndIsRefused(QLabel* line, QAbstractItemView* table)
    {
        op.clearToasts();
        STEP(stepHour(QStringLiteral("End Time"), -23));
        STEP(stepHour(QStringLiteral("Start Time"), 1));
        STEP(op.clickText(QStringLiteral("Search")));
        STEP(op.waitForToast(QString::fromLatin1(kEndBeforeStart)));
        STEP(statusSays(line, QString::fromLatin1(kEndBeforeStart)));
        STEP(table->model()->rowCount() == 0);
        return true;
    }

    bool statusSays(QLabel* line, const QString& text)
    {
        if (op.waitUntil([&] { return line->text() == text; }, kDeviceMs))
            return true;
        qWarning() << "the status line reads" << line->text() << "not" << text;
        return false;
    }

    // The status line after a recorder's search: what was found, and the
    // report file the search wrote, which the line names and which exists.
    bool statusNamesReport(QLabel* line, const QString& found, QString* report)
    {
        static const QRegularExpression named(QStringLiteral("^(.*) \\(report: (.+)\\)$"));
        QRegularExpressionMatch m;
        if (!op.waitUntil([&] { return (m = named.match(line->text())).hasMatch() && m.captured(1) == found; },
                          kDeviceMs)) {
            qWarning() << "the status line reads" << line->text() << "not" << found << "with its report";
            return false;
        }
        *report = m.captured(2);
        if (report->startsWith(QLatin1String("~/")))
            report->replace(0, 1, QDir::homePath());
        STEP(QFile::exists(*report));
        return true;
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
    QVERIFY(op.dismissFirmwareOffer());
}

// The camera keeps the result of the last condition written (all of 1 May
// 2024, System), read when the page is shown: each entry its text under
// Info and its time under Time, and the page says that these are the
// device's last result, not a search of the span it shows. A start after
// the end is refused and leaves no rows of before under the refusal. A
// search of today (the span the page starts with) finds nothing on the
// camera, and says so.
void TestRemoteDevLogOperatorGl::cameraLog()
{
    inConfiguration(QStringLiteral("Demo Camera(1)"), [&] {
        QLabel* line = statusLineAfterReading();
        STEP(line);
        STEP(openLogPage());
        QAbstractItemView* table = tableShowing(QStringLiteral("2024-05-01 12:00:00"));
        STEP(table);
        STEP(column(table, QStringLiteral("Info")) == (QStringList{"Power on", "Clock synchronised"}));
        STEP(column(table, QStringLiteral("Time")) == (QStringList{"2024-05-01 08:00:00", "2024-05-01 12:00:00"}));
        const QString held = QStringLiteral("These rows are the device's last search result; Search lists the span above.");
        STEP(op.findText(held, 5000));

        STEP(startAfterEndIsRefused(line, table));

        STEP(stepHour(QStringLiteral("Start Time"), -1));
        STEP(stepHour(QStringLiteral("End Time"), 23));
        STEP(op.clickText(QStringLiteral("Search")));
        STEP(statusSays(line, QStringLiteral("No log entries were found in this span.")));
        STEP(op.waitUntil([&] { return table->model()->rowCount() == 0; }, 5000));
        STEP(op.widgetsWithText(held).isEmpty());
        return true;
    });
}

// The DVR answers one log query: the page says nothing of the page shown
// before it, and each answer's line names the report file it wrote. A span
// back to 2024 finds the recorder's log of 1 May 2025, each entry named by
// its type; a start after the end is refused with a message and leaves no
// rows of before under it.
void TestRemoteDevLogOperatorGl::recorderLog()
{
    inConfiguration(QStringLiteral("Demo DVR(5)"), [&] {
        QLabel* line = statusLineAfterReading();
        STEP(line);
        STEP(openLogPage());
        STEP(statusSays(line, QString()));

        QString report;
        STEP(op.clickText(QStringLiteral("Search")));
        STEP(statusNamesReport(line, QStringLiteral("No log entries were found in this span."), &report));

        const int back = QDate::currentDate().year() - 2024;
        STEP(stepYear(QStringLiteral("Start Time"), -back));
        STEP(op.clickText(QStringLiteral("Search")));
        STEP(statusNamesReport(line, QStringLiteral("Query Log Success"), &report));
        QAbstractItemView* table = tableShowing(QStringLiteral("2025-05-01 09:00:00"));
        STEP(table);
        const QStringList types = column(table, QStringLiteral("Type"));
        if (types != QStringList{"Logged in", "Motion detected", "Disk formatted"}) {
            qWarning() << "the types read" << types;
            STEP(false);
        }
        QFile written(report);
        STEP(written.open(QIODevice::ReadOnly));
        STEP(written.readAll().startsWith("1 : 2025-05-01 09:00:00--Logged in\r\n"));

        STEP(stepYear(QStringLiteral("Start Time"), back));
        STEP(startAfterEndIsRefused(line, table));
        return true;
    });
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    return tqtest::runOperatorTest<TestRemoteDevLogOperatorGl>(argc, argv, setup);
}
#include "tst_remote_devlog_operator_gl.moc"
