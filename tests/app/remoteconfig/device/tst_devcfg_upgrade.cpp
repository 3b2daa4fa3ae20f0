// The FTP firmware upgrade window and the auto-upgrade page: the window's
// rows as devices are listed, ticked, started, updated and removed; against
// simulated devices, an offer listing the device, Start sending the command
// and the device's states reaching the table, the instant offer, and the
// auto-upgrade record with its Detect and the answers it brings.
#include "ShellQuestionAnswer.h"

#include <AutoUpgrade.h>
#include <DevicePages.h>
#include <PageRoundTrip.h>
#include <Widget_Ftp_Upgrade.h>

#include <DevFtpUpgradeWindow.h>
#include <DeviceTestSupport.h>
#include <Dialog_Base.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <ShellFirmwareUpgrade.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceHub.h>
#include <TQSeam.h>

#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr int kAutoUpgrade = 34;
// An upper limit in milliseconds; the waits poll and return as soon as their condition holds, so a
// large value only slows a failing run.
constexpr int kAnswerMs = 30000;
// Bit 30, 0x40000000. startDevice ORs it into the simulated device's capability and leaves the
// profile's other bits alone.
constexpr quint32 kFtpUpgradeFlag = 1u << 30;

// Forwards the sessions' FTP upgrade reports to the window as the message
// hub does, in place of the environment's recording hub.
class ForwardingHub : public TQDeviceHub
{
public:
    explicit ForwardingHub(TQDeviceHub& standIn) : m_standIn(standIn)
    {
        TQSeam<TQDeviceHub>::remove(&m_standIn);
        TQSeam<TQDeviceHub>::add(this);
    }
    ~ForwardingHub() override
    {
        TQSeam<TQDeviceHub>::remove(this);
        TQSeam<TQDeviceHub>::add(&m_standIn);
    }
    void StartFtpUpgrade(TQDevice* d) override { TQSeam<DevFtpUpgradeWindow>::one().addFtpDevice(d); }
    // The device has to be in the table before the instant upgrade starts, since the second call
    // takes no device of its own.
    void InstantFtpUpgrade(TQDevice* d) override
    {
        TQSeam<DevFtpUpgradeWindow>::one().addFtpDevice(d);
        TQSeam<DevFtpUpgradeWindow>::one().instantFtpUpgrade();
    }
    // A removal with no window open answers false here and is not passed on. Progress reports are
    // passed on whether or not a window exists.
    bool UpdateFtpUpgradeStatus(TQDevice* d, unsigned char status, unsigned char progress, bool remove) override
    {
        if (remove && !TQSeam<DevFtpUpgradeWindow>::one().hasFtpUpgradeWindow())
            return false;
        return TQSeam<DevFtpUpgradeWindow>::one().updateFtpStatus(d, status, progress, remove);
    }

private:
    TQDeviceHub& m_standIn;
};

std::unique_ptr<TQDevice> listedDevice(qint64 id, const QString& name)
{
    auto d = std::make_unique<TQDevice>();
    d->ID = id;
    d->Name = name;
    d->Address = QStringLiteral("10.0.0.%1").arg(id);
    d->Port = quint16(6000 + id);
    return d;
}

// Reads one column from top to bottom. A cell without an item reads "-", which keeps it apart from
// an item whose text is empty.
QStringList column(QTableWidget* t, int c)
{
    QStringList cells;
    for (int row = 0; row < t->rowCount(); ++row)
        cells << (t->item(row, c) ? t->item(row, c)->text() : QStringLiteral("-"));
    return cells;
}

// Changes the check state through the item, as a user's click would end up doing, so the window's
// reaction to the change runs too. The row must exist and have an item in column 0.
void tick(QTableWidget* t, int row, bool on)
{
    t->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Two kinds of test share this class: those that drive the window directly with devices from
// listedDevice, and those that go through startDevice to a simulated device. The window is a
// single shared instance, so cleanup has to release it between tests.
class TestDeviceUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void listingTwiceChangesNothing();
    void removingKeepsRowsAndNumbers();
    void opensByItselfOncePerDevice();
    void startedDeviceStaysTicked();
    void statesInTheStateColumn_data();
    void statesInTheStateColumn();

    void offerListsAndStartRunsTheUpgrade();
    void instantOfferStartsAtOnce();
    void startSkipsAGoneDevice();

    void autoUpgradeControlsWriteTheirBytes_data();
    void autoUpgradeControlsWriteTheirBytes();
    void autoUpgradeKeepsWhatNoEntryShows();
    void autoUpgradeDefaultsOfferSave();
    void detectShowsTheAnswer_data();
    void detectShowsTheAnswer();
    void pageGoingClearsTheDeviceLink();

private:
    pagetest::PageRoundTrip* startDevice(std::function<void(devsim::DeviceConfig&)> configure);

    // Members are destroyed in reverse order: the round trip, then the forwarding hub, then the
    // environment. The hub's destructor registers the environment's hub again, so the environment
    // must still exist at that point.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<ForwardingHub> m_hub;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDeviceUpgrade::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

// Runs after every test and data row. The round trip goes first, while the forwarding hub and the
// window are still there for its sessions; the window is released last, so the next test starts
// with an empty table. Resetting the switch means each auto-upgrade test has to turn it on itself.
void TestDeviceUpgrade::cleanup()
{
    m_trip.reset();
    m_hub.reset();
    Widget_Ftp_Upgrade::releaseInstance();
    TQAppSettings::instance()->bool_support_company_Brelvane = false;
}

void TestDeviceUpgrade::listingTwiceChangesNothing()
{
    auto d = listedDevice(1, QStringLiteral("front"));
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    w->AddFtpDevice(d.get());
    w->AddFtpDevice(d.get());
    QCOMPARE(w->table->rowCount(), 1);
    QCOMPARE(column(w->table, 0), QStringList{"1"});
    QCOMPARE(column(w->table, 1), QStringList{"front"});
    QCOMPARE(column(w->table, 2), QStringList{"10.0.0.1"});
    QCOMPARE(column(w->table, 3), QStringList{"6001"});
    // The state text of a device that is listed but has not reported anything yet.
    QCOMPARE(column(w->table, 4), QStringList{"t1479"});
    QCOMPARE(w->table->item(0, 0)->checkState(), Qt::Unchecked);
    // Not shown before the main window lets it.
    QVERIFY(w->frame()->isHidden());
}

void TestDeviceUpgrade::removingKeepsRowsAndNumbers()
{
    auto a = listedDevice(1, "a"), b = listedDevice(2, "b"), c = listedDevice(3, "c"), d = listedDevice(4, "d");
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    for (TQDevice* x : {a.get(), b.get(), c.get()})
        w->AddFtpDevice(x);
    // Takes out the middle of three rows. The numbers left are 1 and 3: the remaining rows move up
    // but are not numbered again.
    QVERIFY(w->UpdateFtpStatus(b.get(), 0, 0, true));
    QCOMPARE(column(w->table, 0), (QStringList{"1", "3"}));
    QCOMPARE(column(w->table, 1), (QStringList{"a", "c"}));
    // The third device's reports land in its new row.
    QVERIFY(w->UpdateFtpStatus(c.get(), 1, 40, false));
    QCOMPARE(column(w->table, 4), (QStringList{"t1479", "40%"}));
    w->AddFtpDevice(d.get());
    // With two rows left the new device becomes the third row and is numbered 3, so that number
    // now stands twice. The number column therefore does not identify a device.
    QCOMPARE(column(w->table, 0), (QStringList{"1", "3", "3"}));
    QCOMPARE(column(w->table, 1), (QStringList{"a", "c", "d"}));
    // A device not listed is no row.
    QVERIFY(!w->UpdateFtpStatus(b.get(), 1, 50, false));
    QVERIFY(!w->UpdateFtpStatus(b.get(), 0, 0, true));
    QCOMPARE(w->table->rowCount(), 3);
}

// The window opens by itself once for each device in a run: a recorder
// that reconnects is listed again without the window coming back; another
// device opens it.
void TestDeviceUpgrade::opensByItselfOncePerDevice()
{
    auto a = listedDevice(1, "a"), b = listedDevice(2, "b");
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    w->AddFtpDevice(a.get());
    QVERIFY(w->frame()->isHidden());
    // The main window lets it show: it shows what was listed before.
    TQSeam<ShellFirmwareUpgrade>::each([](ShellFirmwareUpgrade& p) { p.SetShowFlag(true); });
    QVERIFY(w->frame()->isVisible());
    // The device's connection is lost: the window empties and goes.
    w->UpdateFtpStatus(a.get(), 0, 0, true);
    QVERIFY(w->frame()->isHidden());
    // Letting the window show is not enough by itself: with an empty table it stays hidden.
    Widget_Ftp_Upgrade::SetShowFlag(true);
    QVERIFY(w->frame()->isHidden());
    // It logs in again and announces its firmware again.
    w->AddFtpDevice(a.get());
    QCOMPARE(w->table->rowCount(), 1);
    // Device a has already opened the window once, so it is listed again without opening it.
    // Device b has not, and brings the window up with both rows.
    QVERIFY(w->frame()->isHidden());
    w->AddFtpDevice(b.get());
    QVERIFY(w->frame()->isVisible());
    QCOMPARE(w->table->rowCount(), 2);
}

// Once Start has taken a ticked device, its tick can't be removed: the window sets it back to
// checked. Rows that were not started keep following the user.
void TestDeviceUpgrade::startedDeviceStaysTicked()
{
    auto a = listedDevice(1, "a"), b = listedDevice(2, "b");
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    w->AddFtpDevice(a.get());
    w->AddFtpDevice(b.get());
    // Nothing ticked: Start sends nothing and stays offered.
    w->startButton->click();
    QVERIFY(w->startButton->isEnabled());
    tick(w->table, 1, true);
    w->startButton->click();
    tick(w->table, 1, false);
    QCOMPARE(w->table->item(1, 0)->checkState(), Qt::Checked);
    // The other one is still free to tick and untick.
    tick(w->table, 0, true);
    tick(w->table, 0, false);
    QCOMPARE(w->table->item(0, 0)->checkState(), Qt::Unchecked);
}

// Only state 1 shows the progress figure, and it does so even at 100. States 0 and 2 both read
// "t649" whatever the progress, and state 3 reads "t650".
void TestDeviceUpgrade::statesInTheStateColumn_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("shown");
    QTest::newRow("done") << 0 << 100 << "t649";
    QTest::newRow("under way") << 1 << 35 << "35%";
    QTest::newRow("at 100") << 1 << 100 << "100%";
    QTest::newRow("state 2") << 2 << 0 << "t649";
    QTest::newRow("failed") << 3 << 10 << "t650";
}

void TestDeviceUpgrade::statesInTheStateColumn()
{
    QFETCH(int, state);
    QFETCH(int, progress);
    QFETCH(QString, shown);
    auto a = listedDevice(1, "a");
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    w->AddFtpDevice(a.get());
    QVERIFY(w->UpdateFtpStatus(a.get(), quint8(state), quint8(progress), false));
    QCOMPARE(w->table->item(0, 4)->text(), shown);
}

// Starts a simulated recorder with the upgrade flag set and the test's own configuration applied
// after it. Returns null when the start fails, with the reason logged, so callers check the
// result. The pointer is borrowed from m_trip and ends with cleanup.
pagetest::PageRoundTrip* TestDeviceUpgrade::startDevice(std::function<void(devsim::DeviceConfig&)> configure)
{
    m_hub = std::make_unique<ForwardingHub>(m_environment->hub());
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("dvr"), [configure](devsim::DeviceConfig& c) {
        c.profile.capability |= kFtpUpgradeFlag;
        configure(c);
    });
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    return m_trip.get();
}

void TestDeviceUpgrade::offerListsAndStartRunsTheUpgrade()
{
    auto* trip = startDevice([](devsim::DeviceConfig& c) {
        c.ftpUpgrade.answer = 1;
        c.ftpUpgrade.announce = true;
    });
    QVERIFY(trip);
    // The existence check comes first because GetInstance creates the window when there is none.
    // This way the window seen here is one the device's offer opened.
    QTRY_VERIFY_WITH_TIMEOUT(Widget_Ftp_Upgrade::HaveWidgetFtpUpgrade()
                                 && Widget_Ftp_Upgrade::GetInstance()->table->rowCount() == 1,
                             kAnswerMs);
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    // The port column ties the row to this simulator, whose port is known only once it runs.
    QCOMPARE(column(w->table, 3), QStringList{QString::number(trip->sim().port())});
    // Being listed must not start anything: no request of type 320 may be logged before Start is
    // clicked.
    QCOMPARE(trip->sim().log().find(devsim::RequestLog::ofType(320)).size(), size_t(0));
    tick(w->table, 0, true);
    w->startButton->click();
    QVERIFY(QTest::qWaitFor([trip] { return trip->sim().log().count(devsim::RequestLog::ofType(320, 0)) > 0; }, kAnswerMs));
    // The device's reports: 30 % and 70 % under way, then done.
    QTRY_COMPARE_WITH_TIMEOUT(w->table->item(0, 4)->text(), QStringLiteral("t649"), kAnswerMs);
    // A second Start sends nothing more.
    w->startButton->click();
    // Lets pending events run once, so that a request queued by the second click would have a
    // chance to go out before the count.
    QTest::qWait(0);
    QCOMPARE(trip->sim().log().find(devsim::RequestLog::ofType(320)).size(), size_t(1));
    // Logged out, the device leaves the table.
    trip->device()->logout(false);
    QTRY_COMPARE(w->table->rowCount(), 0);
}

// No test code ticks or clicks here: the instant offer alone must tick the row and send the
// command. The steps pair progress with state, so {100, 3} ends in state 3 and the row reads
// "t650" although progress is at 100.
void TestDeviceUpgrade::instantOfferStartsAtOnce()
{
    auto* trip = startDevice([](devsim::DeviceConfig& c) {
        c.ftpUpgrade.answer = 5;
        c.ftpUpgrade.announce = true;
        c.ftpUpgrade.steps = {{20, 1}, {100, 3}};
    });
    QVERIFY(trip);
    QVERIFY(QTest::qWaitFor([trip] { return trip->sim().log().count(devsim::RequestLog::ofType(320, 0)) > 0; }, kAnswerMs));
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    QCOMPARE(w->table->item(0, 0)->checkState(), Qt::Checked);
    QTRY_COMPARE_WITH_TIMEOUT(w->table->item(0, 4)->text(), QStringLiteral("t650"), kAnswerMs);
}

// The row outlives its device here. Start must notice that the device is gone, send nothing, stay
// enabled and leave the row in place.
void TestDeviceUpgrade::startSkipsAGoneDevice()
{
    Widget_Ftp_Upgrade* w = Widget_Ftp_Upgrade::GetInstance();
    auto a = listedDevice(1, "a");
    w->AddFtpDevice(a.get());
    tick(w->table, 0, true);
    a.reset();
    // The device went without its logout reaching the window.
    w->startButton->click();
    QVERIFY(w->startButton->isEnabled());
    QCOMPARE(w->table->rowCount(), 1);
}

using Edit = std::function<QVector<const QWidget*>(AutoUpgrade*)>;
// An Edit makes one change on the page and returns the controls it touched, which onlyChanged then
// holds against the record that was written.
Q_DECLARE_METATYPE(Edit)

void TestDeviceUpgrade::autoUpgradeControlsWriteTheirBytes_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("the switch") << Edit([](AutoUpgrade* p) -> QVector<const QWidget*> {
        // Flips between the two entries, 0 to 1 and 1 to 0. It relies on an entry being selected:
        // from -1 it would ask for index 2.
        pagetest::choose(p->upgradeSwitch, 1 - p->upgradeSwitch->currentIndex());
        return {p->upgradeSwitch};
    });
    QTest::newRow("the box") << Edit([](AutoUpgrade* p) -> QVector<const QWidget*> {
        pagetest::click(p->checkForUpdate);
        return {p->checkForUpdate};
    });
}

void TestDeviceUpgrade::autoUpgradeControlsWriteTheirBytes()
{
    QFETCH(Edit, edit);
    TQAppSettings::instance()->bool_support_company_Brelvane = true;
    QVERIFY(startDevice([](devsim::DeviceConfig&) {}));
    QString why;
    auto* page = m_trip->show<AutoUpgrade>(kAutoUpgrade, 0x556, &why,
                                           [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
                                               // Brings the box byte down to 0 or 1, for example 7
                                               // becomes 1. Any other value could be written back
                                               // differently from how it was read, and would count
                                               // as a change the edit did not make.
                                               if (t == ParamType::AutoUpgrade)
                                                   r[5] = char(quint8(r[5]) % 2);
                                           });
    QVERIFY2(page, qPrintable(why));
    const QVector<const QWidget*> changed = edit(page);
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestDeviceUpgrade::autoUpgradeKeepsWhatNoEntryShows()
{
    // A switch of 7 shows no entry and goes back; a box byte of 2 shows
    // unticked and goes back as the 0 it showed.
    TQAppSettings::instance()->bool_support_company_Brelvane = true;
    QVERIFY(startDevice([](devsim::DeviceConfig&) {}));
    QString why;
    auto* page = m_trip->show<AutoUpgrade>(kAutoUpgrade, 0x557, &why,
                                           [](ParamType t, RecordBinder::Part, int, QByteArray& r) {
                                               if (t == ParamType::AutoUpgrade) {
                                                   r[4] = 7;
                                                   r[5] = 2;
                                               }
                                           });
    QVERIFY2(page, qPrintable(why));
    QCOMPARE(page->upgradeSwitch->currentIndex(), -1);
    QVERIFY(!page->checkForUpdate->isChecked());
    // Saves through the slot with nothing edited on the page, then waits until the body has its
    // answer before reading what the simulator received.
    m_trip->body()->paramSetSlot();
    QVERIFY(QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs));
    const auto writes = m_trip->sim().params().writes();
    QVERIFY(!writes.empty());
    const QByteArray written(reinterpret_cast<const char*>(writes.back().block.data()), int(writes.back().block.size()));
    QByteArray expected = m_trip->seededBlock(ParamType::AutoUpgrade);
    // The only byte allowed to differ from the seeded record, going from 2 to 0. Byte 4 must come
    // back as the 7 that the switch could not show.
    expected[5] = 0;
    QCOMPARE(written.toHex(), expected.toHex());
}

void TestDeviceUpgrade::autoUpgradeDefaultsOfferSave()
{
    TQAppSettings::instance()->bool_support_company_Brelvane = true;
    QVERIFY(startDevice([](devsim::DeviceConfig&) {}));
    QString why;
    auto* page = qobject_cast<AutoUpgrade*>(m_trip->open(kAutoUpgrade, &why));
    QVERIFY2(page, qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    QVERIFY(!body->defaultButton()->isHidden());
    // Save is disabled on a freshly opened page, so the check at the end proves that loading the
    // defaults is what enabled it.
    QVERIFY(!body->saveButton()->isEnabled());
    body->defaultButton()->click();
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    QTRY_VERIFY(body->saveButton()->isEnabled());
}

// The button column is 0 for Yes and 1 for Cancel. Only answer 1 confirmed with Yes may list the
// device; with the other answers, Yes just closes the message.
void TestDeviceUpgrade::detectShowsTheAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("listed");
    const QString offer = QStringLiteral("New firmware update is available ! Do you want to upgrade?");
    QTest::newRow("offered, Yes") << 1 << 0 << offer << true;
    QTest::newRow("offered, Cancel") << 1 << 1 << offer << false;
    QTest::newRow("upgrading") << 2 << 0 << "Remote upgrading..." << false;
    QTest::newRow("up to date") << 0 << 0 << "The current version is the latest." << false;
}

void TestDeviceUpgrade::detectShowsTheAnswer()
{
    QFETCH(int, answer);
    QFETCH(int, button);
    QFETCH(QString, message);
    QFETCH(bool, listed);
    TQAppSettings::instance()->bool_support_company_Brelvane = true;
    QVERIFY(startDevice([answer](devsim::DeviceConfig& c) { c.ftpUpgrade.answer = quint8(answer); }));
    QString why;
    auto* page = qobject_cast<AutoUpgrade*>(m_trip->open(kAutoUpgrade, &why));
    QVERIFY2(page, qPrintable(why));
    page->detectButton->click();
    // The link is set by the click itself, before any answer arrives. The cast gives the page's
    // TQFtpUpgradeDialog base, the type the device holds, so that both sides compare as the same
    // pointer type.
    QCOMPARE(m_trip->device()->m_ftpUpgradeDialog, static_cast<TQFtpUpgradeDialog*>(page));
    QVERIFY(QTest::qWaitFor([this] { return m_trip->sim().log().count(devsim::RequestLog::ofType(890, 610)) > 0; }, kAnswerMs));
    QTRY_VERIFY_WITH_TIMEOUT(page->informBox() && page->informBox()->isVisible(), kAnswerMs);
    auto* box = page->informBox()->findChild<Widget_ConfirmBox*>();
    QVERIFY(box);
    QCOMPARE(box->messageLabel()->text(), message);
    (button == 0 ? box->yesButton() : box->cancelButton())->click();
    // Closing may either hide the box or destroy it, and both count as gone.
    QTRY_VERIFY(!page->informBox() || page->informBox()->isHidden());
    // Asks for the window's existence first, so that the check does not create a window in the
    // rows that expect none.
    const bool shown = Widget_Ftp_Upgrade::HaveWidgetFtpUpgrade()
                       && Widget_Ftp_Upgrade::GetInstance()->table->rowCount() == 1;
    QCOMPARE(shown, listed);
}

// The device outlives the page. Its pointer to the page has to be cleared when the dialog closes,
// or a late answer would be delivered to a page that no longer exists.
void TestDeviceUpgrade::pageGoingClearsTheDeviceLink()
{
    TQAppSettings::instance()->bool_support_company_Brelvane = true;
    QVERIFY(startDevice([](devsim::DeviceConfig&) {}));
    QString why;
    auto* page = qobject_cast<AutoUpgrade*>(m_trip->open(kAutoUpgrade, &why));
    QVERIFY2(page, qPrintable(why));
    page->detectButton->click();
    QVERIFY(m_trip->device()->m_ftpUpgradeDialog);
    m_trip->closeDialog();
    QVERIFY(!m_trip->device()->m_ftpUpgradeDialog);
}

QTEST_MAIN(TestDeviceUpgrade)
#include "tst_devcfg_upgrade.moc"
