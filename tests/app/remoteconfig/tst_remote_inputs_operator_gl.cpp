// What the operator types into the configuration pages of the demo devices,
// in the client as scripts/run starts it: the camera's IP filter keeps the
// device's list whatever size its entries come in and refuses an address
// that would end it; the IP channel dialog refuses a netmask group over 255
// and an address another channel has; the recorder's e-mail page refuses an
// empty server with alerts on; the FTP test names the field it cannot go
// out with. Each refusal is a box naming the field with OK alone, and what
// the device holds is read from the simulator.
#include <OperatorClient.h>

#include <RemoteSetWidget.h>
#include <Widget_ConfirmBox.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr int kAnswerMs = 30000;
constexpr uint16_t kIpFilter = 547, kIpChannels = 530, kEmail = 514;

// A filter of five entries, 10.1.0.n, switched on, mode 1; an entry of
// sizes[n] bytes comes cut to them, its size word saying so.
devsim::ParamSeed filterOf(const QVector<int>& sizes)
{
    devsim::ParamSeed s;
    s.paramType = kIpFilter;
    s.block.assign(8, 0);
    devsim::PutU32(s.block.data(), 8);
    s.block[4] = 1;
    for (int i = 0; i < 5; ++i) {
        devsim::Bytes e(16, 0);
        devsim::PutU32(e.data(), 16);
        devsim::PutU32(e.data() + 4, 1u << i);
        e[8] = 10;
        e[9] = 1;
        e[11] = uint8_t(i + 1);
        e[12] = 1;
        if (i < sizes.size()) {
            e.resize(size_t(sizes[i]));
            devsim::PutU32(e.data(), uint32_t(sizes[i]));
        }
        s.items.push_back(e);
    }
    return s;
}

size_t writesOf(devsim::SimDevice* device, uint16_t type)
{
    size_t n = 0;
    for (const devsim::ParamStore::Write& w : device->params().writes())
        n += w.paramType == type ? 1 : 0;
    return n;
}

// A widget the pointer reaches where it is drawn.
bool reached(QWidget* w)
{
    if (!w->isVisible())
        return false;
    QWidget* hit = QApplication::widgetAt(w->mapToGlobal(w->rect().center()));
    return hit == w || w->isAncestorOf(hit);
}

// While it lives, answers the next box that shows (a Widget_ConfirmBox) by
// its first button, as the operator closes a notice, and notes the box's
// message and the buttons it offered.
class NoticeAnswer
{
public:
    explicit NoticeAnswer(tqtest::OperatorClient& op)
    {
        m_poll.setInterval(50);
        QObject::connect(&m_poll, &QTimer::timeout, [this, &op] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = modal ? modal->findChild<Widget_ConfirmBox*>() : nullptr;
            if (!box || !box->isVisible() || !box->yesButton()->isVisible())
                return;
            m_poll.stop();
            message = box->messageLabel()->text();
            for (QPushButton* b : {box->yesButton(), box->cancelButton()})
                if (b->isVisible())
                    offered << b->text();
            op.click(box->yesButton());
        });
        m_poll.start();
    }

    QString message;
    QStringList offered;

private:
    QTimer m_poll;
};

} // namespace

class TestRemoteInputsOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

private slots:
    void initTestCase();
    void ipFilterListSurvivesASave_data();
    void ipFilterListSurvivesASave();
    void ipFilterRefusesAnAddressEndingTheList();
    void ipChannelDialogRefuses_data();
    void ipChannelDialogRefuses();
    void recorderEmailRefusesAnEmptyServerWhileOn();
    void ftpTestNamesTheLongField();

private:
    QPushButton* button(const QString& text) const;
    // Opens a page by its button, its section's header first when the
    // button is not in sight; true once the page's reading has ended.
    bool showPage(QWidget* dialog, const QString& section, const QString& page);
    // The dialog's status line once it tells how the last operation ended.
    QString endedStatus(QWidget* dialog, const QString& operation);
    // Chooses `entry` in a combo box by its drop-down list.
    // Clicks Save and waits for the status line's word on it.
    QString save(QWidget* dialog);
};

void TestRemoteInputsOperatorGl::initTestCase()
{
    QVERIFY(op.showDeviceTree());
}

QPushButton* TestRemoteInputsOperatorGl::button(const QString& text) const
{
    for (QWidget* w : op.widgetsWithText(text))
        if (auto* b = qobject_cast<QPushButton*>(w); b && reached(b))
            return b;
    return nullptr;
}

QString TestRemoteInputsOperatorGl::endedStatus(QWidget* dialog, const QString& operation)
{
    auto* body = dialog->findChild<RemoteSetWidget*>();
    QString status;
    op.waitUntil(
        [&] {
            status = body ? body->statusLabel()->text() : QString();
            return status.startsWith(operation) && !status.contains(QStringLiteral("waiting for the device"));
        },
        kAnswerMs);
    return status;
}

bool TestRemoteInputsOperatorGl::showPage(QWidget* dialog, const QString& section, const QString& page)
{
    QPushButton* pageButton = nullptr;
    bool opened = false;
    op.waitUntil(
        [&] {
            if ((pageButton = button(page)) != nullptr)
                return true;
            if (!opened)
                if (QPushButton* header = button(section))
                    opened = op.click(header);
            return false;
        },
        kAnswerMs);
    // The dialog takes no page change while it waits for the device.
    if (!pageButton || !op.waitUntil([pageButton] { return pageButton->isEnabled(); }, kAnswerMs)
        || !op.click(pageButton))
        return false;
    // The read has ended once the status line no longer says it runs: it
    // then says it succeeded, or what of the records does not fit.
    auto* body = dialog->findChild<RemoteSetWidget*>();
    QString status;
    op.waitUntil(
        [&] {
            status = body ? body->statusLabel()->text() : QString();
            return !status.isEmpty() && !status.endsWith(QStringLiteral("..."))
                   && !status.contains(QStringLiteral("waiting for the device"));
        },
        kAnswerMs);
    return !status.isEmpty() && !status.endsWith(QStringLiteral("...")) && !status.contains(QStringLiteral("failed"));
}

QString TestRemoteInputsOperatorGl::save(QWidget* dialog)
{
    QPushButton* save = button(QStringLiteral("Save"));
    if (!save || !op.waitUntil([save] { return save->isEnabled(); }, kAnswerMs) || !op.click(save))
        return QStringLiteral("no Save to click");
    return endedStatus(dialog, QStringLiteral("Save"));
}

void TestRemoteInputsOperatorGl::ipFilterListSurvivesASave_data()
{
    QTest::addColumn<QVector<int>>("sizes");
    QTest::addColumn<bool>("saved"); // else refused: one list holds one size
    QTest::newRow("entries of their size") << QVector<int>{} << true;
    QTest::newRow("entries of half their size") << QVector<int>{8, 8, 8, 8, 8} << true;
    QTest::newRow("entries of their size word only") << QVector<int>{4, 4, 4, 4, 4} << true;
    QTest::newRow("the second entry half its size") << QVector<int>{16, 8, 16, 16, 16} << false;
}

// The mode changed and saved, the table untouched: the device keeps its
// five entries as they were.
void TestRemoteInputsOperatorGl::ipFilterListSurvivesASave()
{
    QFETCH(QVector<int>, sizes);
    QFETCH(bool, saved);
    devsim::SimDevice* camera = op.device(QStringLiteral("Demo Camera"));
    QVERIFY(camera);
    const devsim::ParamSeed seed = filterOf(sizes);
    camera->params().set(seed);
    const size_t writesBefore = writesOf(camera, kIpFilter);
    QString status;
    int rows = -1;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo Camera"), [&](QWidget* dialog) {
        QVERIFY(showPage(dialog, QStringLiteral("Network"), QStringLiteral("IP filter")));
        auto* table = dialog->findChild<QTableWidget*>();
        QVERIFY(table && table->isVisible());
        rows = table->rowCount();
        QComboBox* mode = nullptr;
        for (QComboBox* box : dialog->findChildren<QComboBox*>())
            if (box->isVisible() && box->findText(QStringLiteral("Block the listed addresses")) >= 0)
                mode = box;
        QVERIFY(op.chooseEntry(mode, QStringLiteral("Block the listed addresses")));
        status = save(dialog);
    }));
    const devsim::ParamSeed now = camera->params().current(kIpFilter);
    QCOMPARE(int(now.items.size()), int(seed.items.size()));
    QCOMPARE(now.items, seed.items);
    // Every entry is a row, also one whose address did not come.
    QCOMPARE(rows, 5);
    if (saved) {
        QCOMPARE(status, QStringLiteral("Save succeeded."));
        QCOMPARE(int(now.block[4]), 2);
    } else {
        QVERIFY2(!status.startsWith(QStringLiteral("Save succeeded")), qPrintable(status));
        QCOMPARE(writesOf(camera, kIpFilter), writesBefore);
    }
}

// An added entry typed as 0.1.2.3 would end the device's list at the next
// read: the Save is refused in a box naming the row's address, OK alone.
void TestRemoteInputsOperatorGl::ipFilterRefusesAnAddressEndingTheList()
{
    devsim::SimDevice* camera = op.device(QStringLiteral("Demo Camera"));
    QVERIFY(camera);
    const devsim::ParamSeed seed = filterOf({});
    camera->params().set(seed);
    const size_t writesBefore = writesOf(camera, kIpFilter);
    QString message;
    QStringList offered;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo Camera"), [&](QWidget* dialog) {
        QVERIFY(showPage(dialog, QStringLiteral("Network"), QStringLiteral("IP filter")));
        auto* table = dialog->findChild<QTableWidget*>();
        QVERIFY(table);
        QTRY_COMPARE(table->rowCount(), 5);
        QVERIFY(op.click(button(QStringLiteral("Add"))));
        QTRY_COMPARE(table->rowCount(), 6);
        const QRect cell = table->visualItemRect(table->item(5, 1));
        QVERIFY(op.doubleClick(table->viewport(), cell.center()));
        // The cell's editor takes the typing.
        QVERIFY(op.waitUntil([table] { return qobject_cast<QLineEdit*>(QApplication::focusWidget())
                                              && table->isAncestorOf(QApplication::focusWidget()); }, 5000));
        QVERIFY(op.type(QStringLiteral("0.1.2.3")));
        QVERIFY(op.key(Qt::Key_Return));
        QTRY_COMPARE(table->item(5, 1)->text(), QStringLiteral("0.1.2.3"));
        NoticeAnswer notice(op);
        save(dialog);
        message = notice.message;
        offered = notice.offered;
    }));
    QCOMPARE(message, QStringLiteral("IP Address 6: an address starting with 0 ends the device's list and hides the "
                                     "entries after it; its first number must be from 1 to 255."));
    QCOMPARE(offered, QStringList{QStringLiteral("OK")});
    QCOMPARE(writesOf(camera, kIpFilter), writesBefore);
    QCOMPARE(camera->params().current(kIpFilter).items, seed.items);
}

void TestRemoteInputsOperatorGl::ipChannelDialogRefuses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a netmask group over 255")
        << "Subnet Mask" << "255.255.256.0"
        << "Subnet Mask: enter four numbers from 0 to 255 separated by dots, such as 192.168.1.10.";
    QTest::newRow("another channel's address as it stores it")
        << "IP Address" << "127.0.0.1" << "IP Address: Channel1 already uses this address.";
    QTest::newRow("another channel's address written otherwise")
        << "IP Address" << "127.000.000.001" << "IP Address: Channel1 already uses this address.";
}

// The hybrid's IP channel rows 1 and 2 hold cameras at 127.0.0.1 and
// 127.0.0.2. Row 2's camera edited, the text typed and OK pressed: a box
// naming the field, OK alone; the dialog stays and nothing is written.
void TestRemoteInputsOperatorGl::ipChannelDialogRefuses()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    devsim::SimDevice* hybrid = op.device(QStringLiteral("Demo Hybrid"));
    QVERIFY(hybrid);
    const size_t writesBefore = writesOf(hybrid, kIpChannels);
    QString message;
    QStringList offered;
    bool stayedOpen = false;
    bool edited = false;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo Hybrid"), [&](QWidget*) {
        QVERIFY(op.waitUntil([&] { return op.clickText(QStringLiteral("IP channels"), 1000); }, 20000));
        QPoint middle;
        auto* table = qobject_cast<QTableWidget*>(op.itemView(QStringLiteral("127.0.0.2"), &middle, kAnswerMs));
        QVERIFY(table);
        op.inNextModal([&] {
            edited = true;
            QWidget* edit = QApplication::activeModalWidget();
            QVERIFY(op.typeInto(op.fieldLabelled(field), typed));
            NoticeAnswer notice(op);
            QVERIFY(op.clickText(QStringLiteral("OK")));
            message = notice.message;
            offered = notice.offered;
            stayedOpen = edit && edit->isVisible();
            if (stayedOpen)
                QVERIFY(op.clickText(QStringLiteral("Cancel")));
        });
        // The edit icon: column 3 of the row.
        const int row = table->rowAt(middle.y());
        QVERIFY(op.click(table->viewport(), table->visualRect(table->model()->index(row, 3)).center()));
        QVERIFY(op.waitUntil([&] { return edited && !op.windowTitled(QStringLiteral("IP Camera"), 0); }, 60000));
    }));
    QCOMPARE(message, refusal);
    QCOMPARE(offered, QStringList{QStringLiteral("OK")});
    QVERIFY(stayedOpen);
    QCOMPARE(writesOf(hybrid, kIpChannels), writesBefore);
}

// The DVR's e-mail alerts on and its SMTP server emptied: the Save is
// refused naming both, and the device keeps its server.
void TestRemoteInputsOperatorGl::recorderEmailRefusesAnEmptyServerWhileOn()
{
    devsim::SimDevice* dvr = op.device(QStringLiteral("Demo DVR"));
    QVERIFY(dvr);
    const size_t writesBefore = writesOf(dvr, kEmail);
    QString message;
    QStringList offered;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo DVR"), [&](QWidget* dialog) {
        QVERIFY(showPage(dialog, QStringLiteral("Network"), QStringLiteral("E-mail")));
        auto* alerts = qobject_cast<QComboBox*>(op.fieldLabelled(QStringLiteral("E-mail alerts")));
        QVERIFY(alerts);
        QVERIFY(op.chooseEntry(alerts, QStringLiteral("On")));
        QWidget* server = op.fieldLabelled(QStringLiteral("SMTP server"));
        QVERIFY(server);
        QVERIFY(op.typeInto(server, QString()));
        QVERIFY(op.key(Qt::Key_Delete));
        NoticeAnswer notice(op);
        save(dialog);
        message = notice.message;
        offered = notice.offered;
    }));
    QCOMPARE(message, QStringLiteral("SMTP server must not be empty while E-mail alerts is on."));
    QCOMPARE(offered, QStringList{QStringLiteral("OK")});
    QCOMPARE(writesOf(dvr, kEmail), writesBefore);
}

// A user name of 40 bytes can be saved but not tested (the test's request
// carries 35): Test says which field and why.
void TestRemoteInputsOperatorGl::ftpTestNamesTheLongField()
{
    QString message;
    QStringList offered;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo DVR"), [&](QWidget* dialog) {
        QVERIFY(showPage(dialog, QStringLiteral("Network"), QStringLiteral("FTP")));
        auto* upload = qobject_cast<QComboBox*>(op.fieldLabelled(QStringLiteral("FTP Upload")));
        QVERIFY(upload);
        QVERIFY(op.chooseEntry(upload, QStringLiteral("On")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Server Address")), QStringLiteral("127.0.0.1")));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Name")), QString(40, QLatin1Char('u'))));
        QVERIFY(op.typeInto(op.fieldLabelled(QStringLiteral("Password")), QStringLiteral("secret")));
        NoticeAnswer notice(op);
        QVERIFY(op.click(button(QStringLiteral("Test"))));
        // The test's start ends in the status line, the box first.
        endedStatus(dialog, QStringLiteral("The test"));
        message = notice.message;
        offered = notice.offered;
    }));
    QCOMPARE(message, QStringLiteral("Name: the entry may hold at most 35 bytes."));
    QCOMPARE(offered, QStringList{QStringLiteral("OK")});
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // As the other configuration operator tests: the dialog's place is read
    // right on a bare X server.
    setup.windowManager = false;
    return tqtest::runOperatorTest<TestRemoteInputsOperatorGl>(argc, argv, setup);
}
#include "tst_remote_inputs_operator_gl.moc"
