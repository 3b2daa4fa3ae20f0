// The LAN search page, the found device's network settings and the forced
// password change, over the device list fixture (D1 to D3 stored at
// 127.0.0.1:6001 to 6003) with the search answers and the device's user
// accounts played by the fake adapter.
#include "DevicePageSupport.h"
#include "EditionFlags.h"
#include "UserRightsEnv.h"

#include <DeviceExchanges.h>
#include <DeviceLanSearch.h>
#include <DevicePasswordChange.h>
#include <DevinceInfo.h>
#include <QDevDataEvent.h>
#include <TQAppSettings.h>
#include <TQDevicesModelHooks.h>
#include <TQOnlineDevicesModel.h>
#include <TqTableView.h>
#include <Widget_ChangePwd.h>
#include <Widget_Device_Online.h>
#include <widget_device_modify.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QTest>
#include <QtEndian>

#include <cstring>

namespace {

// One device's answer to the search. The defaults make a complete answer that is accepted, and a
// test changes just the fields it is about. Two unchanged objects stand for two devices that look
// exactly alike.
struct Answer
{
    QString ip = QStringLiteral("192.168.1.20");
    quint16 port = 7000;
    quint32 channels = 4;
    QString type = QStringLiteral("DVR");
    QString mac = QStringLiteral("02:00:00:00:00:01");
    quint32 mode = 2;
    QString mask = QStringLiteral("255.255.255.0");
    QString gateway = QStringLiteral("192.168.1.1");
    quint64 extra = 0x0102030405060708ull;
    QString name = QStringLiteral("second description");
    QString id = QStringLiteral("P2PID0001");
};

// Lays an Answer out as the record the page receives: texts in zero-filled fields of fixed width,
// numbers in little-endian order at fixed offsets. The last field ends at 282 + 64 = 346, so
// AnswerSize must be at least that, or the copy would write past the buffer.
QByteArray bytes(const Answer& a)
{
    QByteArray b(DevinceInfo::AnswerSize, '\0');
    auto put = [&b](int at, int width, const QString& text) {
        // Cut by bytes, not by characters. A text that fills its field therefore has no
        // terminating zero, and the reader has to stop at the field's width.
        const QByteArray t = text.toUtf8().left(width);
        memcpy(b.data() + at, t.constData(), size_t(t.size()));
    };
    put(0, 52, a.ip);
    put(52, 16, a.mask);
    put(68, 16, a.gateway);
    // This address and the one after it are not part of Answer. requestBytes() finds them again in
    // bytes 56 to 63 of the request, copied over from the answer.
    put(84, 16, QStringLiteral("10.0.0.1"));
    put(100, 16, QStringLiteral("10.0.0.2"));
    qToLittleEndian<quint16>(a.port, b.data() + 116);
    qToLittleEndian<quint32>(8080, b.data() + 120);
    qToLittleEndian<quint32>(a.mode, b.data() + 124);
    put(128, 28, a.name);
    qToLittleEndian<quint64>(a.extra, b.data() + 156);
    put(164, 40, QStringLiteral("V1.0"));
    put(204, 36, a.type);
    put(240, 36, a.mac);
    qToLittleEndian<quint32>(a.channels, b.data() + 276);
    put(282, 64, a.id);
    return b;
}

// Delivers one search event to the page at once. A null array becomes a null pointer with length
// 0, which the page takes as the end of the search. The event is sent before this function
// returns, so a temporary array passed as data is still alive when the page handles it.
void post(Widget_Device_Online& page, const QByteArray& data)
{
    QCoreApplication::postEvent(&page, new QDevDataEvent(1001, data.isNull() ? nullptr : data.constData(),
                                                         uint32_t(data.size()), &page));
    QCoreApplication::sendPostedEvents(&page);
}

// Plays a whole search: all answers in order, then the end signal. The rows appear only with that
// last event.
void finish(Widget_Device_Online& page, const QList<Answer>& answers)
{
    for (const Answer& a : answers)
        post(page, bytes(a));
    post(page, QByteArray());
}


// Typed key by key, as a keyboard sends characters of any script.
void type(QLineEdit* edit, const QString& text)
{
    for (QChar c : text) {
        // The key code is 0 and only the text carries the character. Key events are used because
        // QLineEdit applies its validator to typed input but not to setText(), so limits on input
        // can only be tested this way.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// Reads the rows as "address:port" from the view's model, so tests compare what the table
// displays. Before the first search has ended the view has no model, and the list is then empty.
QStringList tableRows(Widget_Device_Online& page)
{
    QStringList rows;
    QAbstractItemModel* m = page.table()->model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        rows << m->index(r, TQOnlineDevicesModel::AddressColumn).data().toString() + QLatin1Char(':')
                    + m->index(r, TQOnlineDevicesModel::PortColumn).data().toString();
    return rows;
}

// Replaces the selection. The Rows flag extends each index from column 0 to its full row, and
// Select adds to the rows chosen before it in the loop. The order of the argument is the order of
// the clicks.
void selectRows(Widget_Device_Online& page, const QList<int>& rows)
{
    QItemSelectionModel* s = page.table()->selectionModel();
    s->clear();
    for (int r : rows)
        s->select(page.table()->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class TestDeviceOnline : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void rowsShowTheirOwnDetails();
    void searchLifecycle();
    void select_data();
    void select();
    void loginKind_data();
    void loginKind();
    void requestBytes_data();
    void requestBytes();
    void modifyChecksEveryAddressFirst_data();
    void modifyChecksEveryAddressFirst();
    void modifyOnlyInTavol();
    void modifySendsAndSearchesAgain();
    void failedModifyThenCancelRestores();
    void passwordInput_data();
    void passwordInput();
    void passwordChange_data();
    void passwordChange();
    void changedPasswordKeptWhenInUseQuestionDeclined();
};

void TestDeviceOnline::answers_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("zyvcms");
    QTest::addColumn<QStringList>("rows");
    // One value for each expected row, compared with the device's FactoryType. Its length also
    // gives the number of details the page must hold, so dropped answers must leave no details
    // behind.
    QTest::addColumn<QList<int>>("factory");

    Answer a, b, none, jz;
    b.ip = QStringLiteral("192.168.1.21");
    b.mac = QStringLiteral("02:00:00:00:00:02");
    none.channels = 0;
    none.ip = QStringLiteral("192.168.1.30");
    jz.type = QStringLiteral("JZ-DVR");
    jz.ip = QStringLiteral("192.168.1.40");
    QTest::newRow("two devices") << QList<Answer>{a, b} << false
                                 << QStringList{"192.168.1.20:7000", "192.168.1.21:7000"} << QList<int>{0, 0};
    QTest::newRow("channel count 0 dropped") << QList<Answer>{none, a} << false
                                             << QStringList{"192.168.1.20:7000"} << QList<int>{0};
    QTest::newRow("JZ-DVR dropped outside ZYVCMS") << QList<Answer>{jz, a} << false
                                                   << QStringList{"192.168.1.20:7000"} << QList<int>{0};
    // The same two answers as in the row above with the edition flag set: the first is now kept,
    // and its device gets factory type 1 while the ordinary one keeps 0.
    QTest::newRow("JZ-DVR kept in ZYVCMS, second family") << QList<Answer>{jz, a} << true
                                                          << QStringList{"192.168.1.40:7000", "192.168.1.20:7000"}
                                                          << QList<int>{1, 0};
    // Answers are not merged, even when address, port and MAC are all equal. Each one makes its
    // own row.
    QTest::newRow("same address twice: two rows") << QList<Answer>{a, a} << false
                                                  << QStringList{"192.168.1.20:7000", "192.168.1.20:7000"}
                                                  << QList<int>{0, 0};
}

void TestDeviceOnline::answers()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, zyvcms);
    QFETCH(QList<int>, factory);
    UserRightsEnv env;
    Edition edition(zyvcms ? Flags{&TQAppSettings::bool_support_JZ_device} : Flags{});
    Widget_Device_Online page(-1);
    // Only the answers are sent here, without finish(), so that the state during a running search
    // can be checked before the end signal follows.
    for (const Answer& a : answers)
        post(page, bytes(a));
    // Nothing shows before the end of the search.
    QVERIFY(!page.table()->model());
    QVERIFY(!page.refreshButton()->isEnabled());
    QVERIFY(!page.selectButton()->isEnabled());
    post(page, QByteArray());
    QTEST(tableRows(page), "rows");
    QVERIFY(page.refreshButton()->isEnabled());
    QVERIFY(page.selectButton()->isEnabled());
    // The details and the rows must stay in step, because an answer dropped from only one of them
    // would make the later rows show another device's data.
    QCOMPARE(page.details().size(), factory.size());
    auto* model = Model_ServiceLocator::getOnlineDevices();
    for (int r = 0; r < factory.size(); ++r)
        QCOMPARE(model->devFromIndex(model->index(r, 0))->FactoryType, factory[r]);
}

void TestDeviceOnline::rowsShowTheirOwnDetails()
{
    UserRightsEnv env;
    Widget_Device_Online page(-1);
    // Two factory-fresh devices at one address differ only in their MAC.
    Answer first, second;
    second.mac = QStringLiteral("02:00:00:00:00:99");
    second.id = QStringLiteral("P2PID0099");
    // A record cut short is no answer, and its texts are never read.
    post(page, bytes(first).left(300));
    // Both answers share address and port, so a lookup by these would return the first device for
    // both rows. The second row is checked first for that reason.
    finish(page, {first, second});
    // Two rows, not three: the record of 300 bytes posted before was ignored, although its address
    // and port lie within those bytes.
    QCOMPARE(tableRows(page).size(), 2);
    QAbstractItemModel* m = page.table()->model();
    page.selectionChangedResponse(m->index(1, 0));
    QCOMPARE(page.field("m_pMac")->text(), second.mac);
    QCOMPARE(page.field("m_pEditID")->text(), second.id);
    // Outside the edition tested below, the name field shows the type text of the answer, not its
    // description.
    QCOMPARE(page.field("m_pDevName")->text(), QStringLiteral("DVR"));
    QCOMPARE(page.field("m_pIEPort")->text(), QStringLiteral("8080"));
    page.selectionChangedResponse(m->index(0, 0));
    QCOMPARE(page.field("m_pMac")->text(), first.mac);
    QCOMPARE(page.field("m_pNetMask")->text(), first.mask);
    QCOMPARE(page.field("m_pPort")->text(), QStringLiteral("7000"));
    QCOMPARE(page.field("m_pChannelNum")->text(), QStringLiteral("4"));

    // Edition Qelu names the device by its second description.
    Edition qelu({&TQAppSettings::bool_support_company_Qelu});
    // A second page is built after the flag is set, because the first one has already filled its
    // fields and labels without it.
    Widget_Device_Online named(-1);
    finish(named, {first});
    named.selectionChangedResponse(named.table()->model()->index(0, 0));
    QCOMPARE(named.field("m_pDevName")->text(), first.name);
    QCOMPARE(named.deviceNameLabel()->text(), LoadStringFromID(1005));
}

void TestDeviceOnline::searchLifecycle()
{
    UserRightsEnv env;
    FakeDeviceAdapter& adapter = env.adapter();
    {
        // The inner block limits the page's life, so its destruction during a running search can
        // be checked after the closing brace.
        Edition bomrik({&TQAppSettings::bool_support_company_BOMRIK});
        Widget_Device_Online page(-1);
        // Creating the page is enough to start the first search; no button has been pressed yet.
        QCOMPARE(adapter.searches, 1);
        QCOMPARE(adapter.searchKind, -1);
        QCOMPARE(adapter.searchReceiver, &page);
        QCOMPARE(adapter.searchOption, quint64(4));
        finish(page, {Answer()});
        // The end of the search frees the adapter for the next one.
        QCOMPARE(adapter.searchStops, 1);
        // Fills the detail fields and selects a row first. Without this the checks after the
        // refresh would pass on a page that had nothing to clear.
        page.selectionChangedResponse(page.table()->model()->index(0, 0));
        selectRows(page, {0});
        QVERIFY(!page.field("m_pEdtIP")->text().isEmpty());

        // Refresh empties table, details and selection at once.
        page.refreshButton()->click();
        // The second search is never finished here, so it is still running when the block ends and
        // the page is destroyed.
        QCOMPARE(adapter.searches, 2);
        QCOMPARE(page.table()->model()->rowCount(), 0);
        QVERIFY(page.field("m_pEdtIP")->text().isEmpty());
        QVERIFY(page.details().isEmpty());
        QVERIFY(!page.refreshButton()->isEnabled());
        QVERIFY(!page.selectButton()->isEnabled());
    }
    // The page went while its search ran: it was detached from it.
    QCOMPARE(adapter.searchStops, 2);
    QVERIFY(!adapter.searchReceiver);
}

void TestDeviceOnline::select_data()
{
    QTest::addColumn<QList<int>>("rows");
    // The string number of the message shown when the choice is refused, or 0 when the page
    // accepts it.
    QTest::addColumn<int>("toast");
    QTest::addColumn<QStringList>("chosen");

    // Row 0 is D1 (stored), rows 1 and 2 are new.
    QTest::newRow("nothing selected") << QList<int>{} << 1007 << QStringList{};
    // With only known devices selected there is nothing to add, so the page refuses with a message
    // of its own, different from the one for an empty selection.
    QTest::newRow("only a stored device") << QList<int>{0} << 1006 << QStringList{};
    // One new device is enough for the whole selection to be taken, the stored one included. Row 2
    // is selected before row 0, yet the result is in table order.
    QTest::newRow("stored and new: both") << QList<int>{2, 0} << 0 << QStringList{"127.0.0.1:6001", "192.168.1.21:7000"};
    QTest::newRow("one new") << QList<int>{1} << 0 << QStringList{"192.168.1.20:7000"};
}

void TestDeviceOnline::select()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, toast);
    UserRightsEnv env;
    Widget_Device_Online page(-1);
    // The first answer has the address and port of D1 and a MAC of its own. The other two are at
    // addresses the fixture does not store.
    Answer stored, a, b;
    stored.ip = QStringLiteral("127.0.0.1");
    stored.port = 6001;
    stored.mac = QStringLiteral("02:00:00:00:00:0A");
    b.ip = QStringLiteral("192.168.1.21");
    b.mac = QStringLiteral("02:00:00:00:00:0B");
    finish(page, {stored, a, b});
    QCOMPARE(tableRows(page).size(), 3);
    selectRows(page, rows);
    QSignalSpy done(&page, &Widget_DialogBase::doneRequest);
    ToastCounter toasts;
    page.selectButton()->click();
    if (toast) {
        // A refusal shows exactly one message, sends no doneRequest and leaves the page's
        // selection empty, so the caller cannot pick up devices from it.
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(toast)});
        QCOMPARE(done.count(), 0);
        QVERIFY(page.selection().isEmpty());
        return;
    }
    QCOMPARE(done.count(), 1);
    // The page reports its result through the signal's first argument. The chosen devices are not
    // in the signal; the receiver fetches them from selection().
    QCOMPARE(done.at(0).at(0).value<ResultType>(), ResultAccepted);
    QStringList chosen;
    for (TQDevice* d : page.selection())
        chosen << d->Address + QLatin1Char(':') + QString::number(d->Port);
    QTEST(chosen, "chosen");

    // Exit ends with 0 whatever is selected; the selection stays.
    page.exitButton()->click();
    QCOMPARE(done.count(), 2);
    QCOMPARE(done.at(1).at(0).value<ResultType>(), ResultYes);
}

void TestDeviceOnline::loginKind_data()
{
    QTest::addColumn<Flags>("flags");
    // Whether the login type box and the P2P ID field are shown. The kind column is the result
    // after the choice: 0 for login by P2P ID, 1 for login by address.
    QTest::addColumn<bool>("idRows");
    QTest::addColumn<int>("kind");

    // With the box hidden the user cannot choose, so the page must settle on the address by
    // itself.
    QTest::newRow("no shared flag: hidden, by address") << Flags{} << false << 1;
    QTest::newRow("shared flag: P2P ID first") << Flags{&TQAppSettings::bool_support_company_neutral} << true << 0;
    QTest::newRow("Brelvane: P2P ID first") << Flags{&TQAppSettings::bool_support_company_Brelvane} << true << 0;
    // The second flag keeps the rows visible but changes the preselected kind from 0 to 1, so
    // visibility and default are decided separately.
    QTest::newRow("FOSKEL with shared flag: IP first")
        << Flags{&TQAppSettings::bool_support_company_neutral, &TQAppSettings::bool_support_company_FOSKEL} << true
        << 1;
    QTest::newRow("MUDREK alone: hidden, by address") << Flags{&TQAppSettings::bool_support_company_MUDREK} << false
                                                      << 1;
}

void TestDeviceOnline::loginKind()
{
    QFETCH(Flags, flags);
    QFETCH(bool, idRows);
    UserRightsEnv env;
    Edition edition(flags);
    Widget_Device_Online page(-1);
    // The kind is 0 for every edition until a choice is made. It only gets its final value when
    // the select button is pressed, so reading it earlier would not give the user's choice.
    QCOMPARE(page.loginKind(), 0);
    // The page is not shown in this test, so isVisible() would be false for its children in any
    // case. isHidden() tells whether the page has hidden the widget itself.
    QCOMPARE(!page.loginTypeBox()->isHidden(), idRows);
    QCOMPARE(!page.field("m_pEditID")->isHidden(), idRows);
    QVERIFY(page.field("m_pEdtPort_2")->isHidden());
    finish(page, {Answer()});
    selectRows(page, {0});
    page.selectButton()->click();
    QTEST(page.loginKind(), "kind");
}

void TestDeviceOnline::requestBytes_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("addressBytes"); // bytes 44 to 55: address, mask, gateway
    QTest::addColumn<QByteArray>("macBytes");     // bytes 80 to 115
    QTest::addColumn<QByteArray>("userBytes");    // bytes 16 to 25

    // The length is given because the mask's last byte is zero, which would otherwise end the text
    // and leave three bytes.
    const QByteArray mask("\xFF\xFF\xFF\x00", 4);
    // The parts are read as decimal numbers despite their leading zeros: 010 becomes 0A, not the
    // octal 8, and 099 becomes 63.
    QTest::newRow("leading zeros are values") << "010.001.000.099" << "192.168.001.001" << "02:00" << "admin"
                                              << QByteArray("\x0A\x01\x00\x63", 4) + mask
                                                     + QByteArray("\xC0\xA8\x01\x01", 4)
                                              << QByteArray("02:00").leftJustified(36, '\0')
                                              << QByteArray("admin").leftJustified(10, '\0');
    // The gateway comes unchecked from the answer: empty parts are 0.
    QTest::newRow("unchecked 1..2") << "10.0.0.7" << "1..2" << "m" << "u"
                                    << QByteArray("\x0A\x00\x00\x07", 4) + mask + QByteArray("\x01\x00\x02\x00", 4)
                                    << QByteArray("m").leftJustified(36, '\0') << QByteArray("u").leftJustified(10, '\0');
    // Each part of the gateway keeps its low byte, so 300 becomes 300 - 256 = 44, or 2C, and the
    // fifth part is ignored. The MAC of 40 characters is cut to 36 and the user of 12 to 10, which
    // leaves neither a terminating zero.
    QTest::newRow("MAC and user fill their fields")
        << "10.0.0.7" << "300.2.3.4.5" << QString(40, QLatin1Char('M')) << "abcdefghijkl"
        << QByteArray("\x0A\x00\x00\x07", 4) + mask + QByteArray("\x2C\x02\x03\x04", 4) << QByteArray(36, 'M')
        << QByteArray("abcdefghij");
    // Never half a character: the UTF-8 of "éééééé" is 12 bytes.
    QTest::newRow("user cut between characters")
        << "10.0.0.7" << "10.0.0.1" << "m" << QString::fromUtf8("ééééé")
        << QByteArray("\x0A\x00\x00\x07", 4) + mask + QByteArray("\x0A\x00\x00\x01", 4)
        << QByteArray("m").leftJustified(36, '\0') << QString::fromUtf8("ééééé").toUtf8();
}

void TestDeviceOnline::requestBytes()
{
    QFETCH(QString, address);
    QFETCH(QString, gateway);
    QFETCH(QString, mac);
    QFETCH(QString, user);
    // Starting from a parsed answer fills the parts that the dialog does not offer for editing.
    // They have to return to the device as it sent them.
    DevinceInfo e = DevinceInfo::fromAnswer(bytes(Answer()));
    e.address = address;
    e.gateway = gateway;
    e.mac = mac;
    e.user = user;
    e.password = QStringLiteral("pw");
    e.mediaPort = 9000;
    e.webPort = QStringLiteral("8081");
    const QByteArray r = e.request(QStringLiteral("192.168.1.20"));
    QCOMPARE(r.size(), 116);
    // The request opens with a text field of 16 bytes that holds "12" and zeros, whatever the
    // entry contains.
    QCOMPARE(r.left(16), QByteArray("12").leftJustified(16, '\0'));
    QTEST(r.mid(16, 10), "userBytes");
    QCOMPARE(r.mid(26, 14), QByteArray("pw").leftJustified(14, '\0'));
    QCOMPARE(r.mid(40, 4), QByteArray("\xC0\xA8\x01\x14", 4));
    QTEST(r.mid(44, 12), "addressBytes");
    QCOMPARE(r.mid(56, 8), QByteArray("\x0A\x00\x00\x01\x0A\x00\x00\x02", 8));
    QCOMPARE(qFromLittleEndian<quint16>(r.constData() + 64), quint16(9000));
    // The web port is kept as text in the entry and sent as a number of two bytes. It follows the
    // media port directly.
    QCOMPARE(qFromLittleEndian<quint16>(r.constData() + 66), quint16(8081));
    QCOMPARE(r.mid(68, 4), QByteArray(4, '\0'));
    // The eight bytes from offset 156 of the answer come back unchanged at offset 72.
    QCOMPARE(qFromLittleEndian<quint64>(r.constData() + 72), Answer().extra);
    QTEST(r.mid(80, 36), "macBytes");
}

void TestDeviceOnline::modifyChecksEveryAddressFirst_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("mask");
    // 0 stands for accepted. The three other numbers tell which field was refused, in the order
    // address, gateway, mask.
    QTest::addColumn<int>("toast");

    QTest::newRow("all valid, leading zeros") << "192.168.001.050" << "192.168.1.1" << "255.255.255.0" << 0;
    QTest::newRow("bad address") << "192.168.1.256" << "192.168.1.1" << "255.255.255.0" << 1779;
    QTest::newRow("bad gateway") << "192.168.1.50" << "" << "255.255.255.0" << 1780;
    // Three parts are not an address. All four must be there and lie between 0 and 255, as the row
    // with 256 shows.
    QTest::newRow("bad mask") << "192.168.1.50" << "192.168.1.1" << "255.255.255" << 1781;
    QTest::newRow("trailing text") << "192.168.1.50x" << "192.168.1.1" << "255.255.255.0" << 1779;
}

void TestDeviceOnline::modifyChecksEveryAddressFirst()
{
    QFETCH(QString, address);
    QFETCH(QString, gateway);
    QFETCH(QString, mask);
    QFETCH(int, toast);
    UserRightsEnv env;
    DevinceInfo entry = DevinceInfo::fromAnswer(bytes(Answer()));
    // A copy taken before the dialog exists, because the dialog works on the entry itself through
    // the pointer.
    const DevinceInfo before = entry;
    widget_device_modify dialog(nullptr, &entry);
    // The address can be edited because the answer's mode word is 2 by default;
    // modifyOnlyInTavol() checks the opposite with 1. Gateway and mask are disabled here, but
    // setText() still changes them, which is how the rows bring in bad values.
    QVERIFY(dialog.addressEdit()->isEnabled());
    QVERIFY(!dialog.gatewayEdit()->isEnabled());
    QVERIFY(!dialog.maskEdit()->isEnabled());
    QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    dialog.addressEdit()->setText(address);
    dialog.gatewayEdit()->setText(gateway);
    dialog.maskEdit()->setText(mask);
    dialog.nameEdit()->setText(QStringLiteral("admin"));
    QSignalSpy clicked(&dialog, &widget_device_modify::ModifyClicked);
    ToastCounter toasts;
    dialog.modifyButton()->click();
    if (toast) {
        QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(toast)});
        QCOMPARE(clicked.count(), 0);
        // Nothing stored: the row still finds its entry by what it shows.
        QCOMPARE(entry.address, before.address);
        QCOMPARE(entry.gateway, before.gateway);
        QCOMPARE(entry.user, QString());
        return;
    }
    QCOMPARE(clicked.count(), 1);
    // The text is stored as typed, with its leading zeros. They are only resolved when the request
    // is built.
    QCOMPARE(entry.address, address);
    QCOMPARE(entry.user, QStringLiteral("admin"));
}

void TestDeviceOnline::modifyOnlyInTavol()
{
    UserRightsEnv env;
    Widget_Device_Online page(-1);
    finish(page, {Answer()});
    bool opened = false;
    // Closes any dialog that does open, so a failure shows up as a flag instead of a test that
    // waits in a modal loop.
    NextModal any([&](Dialog_Base* frame) {
        opened = true;
        frame->closeDialog(-1);
    });
    page.ModifyDeviceInfo(page.table()->model()->index(0, 0));
    // Gives a dialog that opens through a queued event the chance to appear before the flag is
    // read.
    QCoreApplication::processEvents();
    QVERIFY(!opened);

    // The fields refuse what the device's request cannot hold.
    Edition tavol({&TQAppSettings::bool_support_company_Tavol});
    Answer fixed;
    fixed.mode = 1;
    Widget_Device_Online other(-1);
    finish(other, {fixed});
    bool checked = false;
    NextModal dialog([&](Dialog_Base* frame) {
        auto* d = qobject_cast<widget_device_modify*>(frame->getMainWidget());
        QVERIFY(d);
        QCOMPARE(frame->windowTitle(), LoadStringFromID(937));
        QVERIFY(!d->addressEdit()->isEnabled()); // the device's mode word is not 2
        // The field already holds 7000. One more digit would make 70009, which is above 65535, so
        // the key has no effect.
        type(d->mediaPortEdit(), QStringLiteral("9"));
        QCOMPARE(d->mediaPortEdit()->text(), QStringLiteral("7000"));
        d->webPortEdit()->clear();
        // The first four digits are accepted. The last one would give 65536, one above the highest
        // port, and is refused on its own, leaving 6553.
        type(d->webPortEdit(), QStringLiteral("65536"));
        QCOMPARE(d->webPortEdit()->text(), QStringLiteral("6553"));
        // Eleven letters for the ten bytes of the request's user field: the last is refused while
        // typing instead of being cut later.
        type(d->nameEdit(), QStringLiteral("abcdefghijk"));
        QCOMPARE(d->nameEdit()->text(), QStringLiteral("abcdefghij"));
        // The password field has 14 bytes. Seven of these letters take 2 bytes each and fill it,
        // so the digit is refused at only eight characters: the limit counts bytes.
        type(d->passwordEdit(), QString::fromUtf8("ééééééé1"));
        QCOMPARE(d->passwordEdit()->text(), QString::fromUtf8("ééééééé"));
        checked = true;
        // Ends the modal loop. Only then does ModifyDeviceInfo() return to the test.
        d->cancelButton()->click();
    });
    other.ModifyDeviceInfo(other.table()->model()->index(0, 0));
    // Set as the handler's last step but one, so this proves that the dialog opened and that no
    // check in the handler returned early.
    QVERIFY(checked);
}

void TestDeviceOnline::modifySendsAndSearchesAgain()
{
    UserRightsEnv env;
    Edition tavol({&TQAppSettings::bool_support_company_Tavol});
    FakeDeviceAdapter& adapter = env.adapter();
    Widget_Device_Online page(-1);
    // Both answers have the same address and port and differ only in the MAC, so the right entry
    // can only be found by its row.
    Answer twin, other;
    other.mac = QStringLiteral("02:00:00:00:00:77");
    finish(page, {twin, other});
    ToastCounter toasts;
    // The handler is prepared first because ModifyDeviceInfo() blocks until the dialog closes. It
    // fills in the fields and presses the button from inside that call.
    NextModal dialog([&](Dialog_Base* frame) {
        auto* d = qobject_cast<widget_device_modify*>(frame->getMainWidget());
        QVERIFY(d);
        d->addressEdit()->setText(QStringLiteral("192.168.1.77"));
        d->nameEdit()->setText(QStringLiteral("admin"));
        d->passwordEdit()->setText(QStringLiteral("secret"));
        d->modifyButton()->click();
    });
    // The second of two devices at one address: its own MAC goes out.
    page.ModifyDeviceInfo(page.table()->model()->index(1, 0));
    QCOMPARE(adapter.netRequests.size(), 1);
    const QByteArray r = adapter.netRequests.first();
    QCOMPARE(r.mid(80, 36), other.mac.toLatin1().leftJustified(36, '\0'));
    // Bytes 40 to 47 hold the old and the new address side by side: .20 is 14 and .77 is 4D.
    QCOMPARE(r.mid(40, 8), QByteArray("\xC0\xA8\x01\x14\xC0\xA8\x01\x4D", 8));
    QCOMPARE(r.mid(26, 14), QByteArray("secret").leftJustified(14, '\0'));
    QVERIFY(toasts.texts().contains(LoadStringFromID(649)));
    // A new search started at once: the old rows are gone.
    QCOMPARE(adapter.searches, 2);
    QCOMPARE(page.table()->model()->rowCount(), 0);
    // The details must go together with the rows, since the new search fills both again from the
    // start.
    QVERIFY(page.details().isEmpty());
}

void TestDeviceOnline::failedModifyThenCancelRestores()
{
    UserRightsEnv env;
    Edition tavol({&TQAppSettings::bool_support_company_Tavol});
    FakeDeviceAdapter& adapter = env.adapter();
    // The adapter records the request but reports it as refused, so the page takes its failure
    // path after the entry has already been changed.
    adapter.netRequestAccepted = false;
    Widget_Device_Online page(-1);
    finish(page, {Answer()});
    ToastCounter toasts;
    bool stayedOpen = false;
    NextModal dialog([&](Dialog_Base* frame) {
        auto* d = qobject_cast<widget_device_modify*>(frame->getMainWidget());
        d->addressEdit()->setText(QStringLiteral("192.168.1.88"));
        d->webPortEdit()->setText(QStringLiteral("81"));
        d->modifyButton()->click();
        // Read before the cancel button is pressed, because afterwards the frame is closed. The
        // dialog must stay open and usable, so that the user can correct the values and try again.
        stayedOpen = frame->isVisible() && d->isEnabled();
        d->cancelButton()->click();
    });
    page.ModifyDeviceInfo(page.table()->model()->index(0, 0));
    QVERIFY(stayedOpen);
    QCOMPARE(toasts.texts(), QStringList{LoadStringFromID(1778)});
    QCOMPARE(adapter.netRequests.size(), 1);
    // Still the search started by the page itself. Nothing changed on the device, so a new search
    // would only discard the rows.
    QCOMPARE(adapter.searches, 1);
    // The entry is as before the dialog: the row shows its old values.
    page.selectionChangedResponse(page.table()->model()->index(0, 0));
    QCOMPARE(page.field("m_pEdtIP")->text(), Answer().ip);
    QCOMPARE(page.field("m_pIEPort")->text(), QStringLiteral("8080"));
}

void TestDeviceOnline::passwordInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmation");
    // "new" or "confirm" names the field that must get the focus. It is empty in rows where the
    // text is already limited while typing, and OK is then not pressed.
    QTest::addColumn<QString>("field"); // the one refused, with its text
    QTest::addColumn<int>("text");

    QTest::newRow("empty") << "" << "" << "new" << 865;
    // Both fields agree, but keeping the factory password is no change, so it is refused with its
    // own text.
    QTest::newRow("factory password") << "123456" << "123456" << "new" << 866;
    QTest::newRow("mismatch") << "abc" << "abd" << "confirm" << 864;
    QTest::newRow("seventh character refused") << "abcdefg" << "abcdefg" << "" << 0;
    QTest::newRow("non-ASCII refused") << QString::fromUtf8("aé") << "a" << "" << 0;
}

void TestDeviceOnline::passwordInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, confirmation);
    QFETCH(QString, field);
    QFETCH(int, text);
    UserRightsEnv env;
    TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
    Widget_ChangePwd dialog(d1);
    dialog.show();
    dialog.activateWindow();
    // Focus and tooltip are checked below, and focusWidget() only gives a field of this dialog
    // while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    type(dialog.newPasswordEdit(), typed);
    type(dialog.confirmEdit(), confirmation);
    QVERIFY(dialog.newPasswordEdit()->text().size() <= 6);
    for (QChar c : dialog.newPasswordEdit()->text())
        QVERIFY(c.unicode() >= 0x20 && c.unicode() < 0x7F);
    if (!text) {
        // The expected text is the typed one cut to six characters and without the accented
        // letter: "abcdefg" leaves "abcdef", and the second row leaves "a".
        QCOMPARE(dialog.newPasswordEdit()->text(), typed.left(6).remove(QChar(0xE9)));
        return;
    }
    QSignalSpy done(&dialog, &Widget_DialogBase::doneRequest);
    dialog.okButton()->click();
    QCOMPARE(done.count(), 0);
    QLineEdit* refused = field == QLatin1String("new") ? dialog.newPasswordEdit() : dialog.confirmEdit();
    // The user is taken to the refused field and told the reason in a tooltip there, without a
    // further dialog.
    QCOMPARE(QApplication::focusWidget(), refused);
    QCOMPARE(QToolTip::text(), LoadStringFromID(text));
    // The dialog works on a copy of the device. A refused input must leave the password in that
    // copy equal to the original's.
    QCOMPARE(dialog.deviceCopy()->Password, d1->Password);
}

void TestDeviceOnline::passwordChange_data()
{
    QTest::addColumn<int>("accounts");
    QTest::addColumn<bool>("queryFails");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("changed");

    QTest::newRow("two accounts") << 2 << false << false << true;
    // The query succeeds but returns no record. With no account to change, this must count as a
    // failure like the two refusals below.
    QTest::newRow("no account") << 0 << false << false << false;
    QTest::newRow("query refused") << 2 << true << false << false;
    QTest::newRow("write refused") << 2 << false << true << false;
}

void TestDeviceOnline::passwordChange()
{
    QFETCH(int, accounts);
    QFETCH(bool, queryFails);
    QFETCH(bool, writeFails);
    QFETCH(bool, changed);
    UserRightsEnv env;
    FakeDeviceAdapter& adapter = env.adapter();
    TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
    // Brings the device online first, so that the later count of starts shows a new login and not
    // the first one.
    FakeDeviceAdapter::postStatus(d1, 101);
    QCOMPARE(d1->devStatus(), TQDevice::DEV_ONLINE);
    d1->m_passwordState = 1;
    for (int i = 0; i < accounts; ++i) {
        // Each record is 272 bytes of one value, 40 for the first and 41 for the second. A byte
        // changed in the wrong place or record stands out in the comparison.
        QByteArray u(272, char(0x40 + i));
        adapter.users.append(u);
    }
    adapter.usersQueryFails = queryFails;
    adapter.usersWriteFails = writeFails;
    const int startsBefore = adapter.starts;
    const QString passwordBefore = d1->Password;

    // Has to exist before changePasswordAndStore() is called, which returns only after the dialog
    // is closed.
    NextModal dialog([](Dialog_Base* frame) {
        auto* d = qobject_cast<Widget_ChangePwd*>(frame->getMainWidget());
        QVERIFY(d);
        QCOMPARE(frame->focusWidget(), d->newPasswordEdit());
        d->newPasswordEdit()->setText(QStringLiteral("abc"));
        d->confirmEdit()->setText(QStringLiteral("abc"));
        d->okButton()->click();
    });
    DeviceExchanges::install();
    const bool result = DeviceExchanges::changePasswordAndStore(d1, QStringLiteral("title"));
    QCOMPARE(dialog.title, QStringLiteral("title"));
    QCOMPARE(result, changed);
    if (!changed) {
        // After a failure at any step the device object is as before: the state still asks for a
        // change, the old password stays and no new login is made.
        QCOMPARE(d1->m_passwordState, 1);
        QCOMPARE(d1->Password, passwordBefore);
        QCOMPARE(adapter.starts, startsBefore);
        return;
    }
    QCOMPARE(adapter.writtenUsers.size(), accounts);
    // The expected first record: the password at bytes 8 to 14 and again at 16 to 22, and a 1 in
    // byte 34. All other bytes, 15 and 23 included, keep their 40. Seven bytes hold the six
    // characters the dialog allows and a zero.
    QByteArray first(272, char(0x40));
    memcpy(first.data() + 8, "abc\0\0\0\0", 7);
    memcpy(first.data() + 16, "abc\0\0\0\0", 7);
    first[34] = 1;
    QCOMPARE(adapter.writtenUsers[0], first);
    // All records are written back, but only the first account is changed. The others must return
    // exactly as the device sent them.
    QCOMPARE(adapter.writtenUsers[1], QByteArray(272, char(0x41)));
    QCOMPARE(d1->Password, QStringLiteral("abc"));
    QCOMPARE(d1->m_passwordState, 3);
    // Logged in again with the new password.
    QCOMPARE(adapter.starts, startsBefore + 1);
    QCOMPARE(adapter.password, QByteArray("abc"));
}

namespace {
// Reports every device as in use, so that logging in again with the new password first needs the
// user's consent.
class InUse : public TQDevicesModelHooks
{
public:
    bool realDevIsInUse(TQDevice*) override { return true; }
};
// Answers every question with no and keeps its text, so a test can tell that the question was
// asked and how often.
class Declines : public TQModelQuestion
{
public:
    bool ask(const QString& message) override
    {
        asked << message;
        return false;
    }
    QStringList asked;
};
} // namespace

void TestDeviceOnline::changedPasswordKeptWhenInUseQuestionDeclined()
{
    UserRightsEnv env;
    FakeDeviceAdapter& adapter = env.adapter();
    InUse inUse;
    // Declared after the object it points to, and therefore destroyed before it. The same order
    // holds for the question below.
    TQSeamPart<TQDevicesModelHooks> inUsePart(&inUse);
    Declines question;
    TQSeamPart<TQModelQuestion> questionPart(&question);
    TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
    FakeDeviceAdapter::postStatus(d1, 101);
    d1->m_passwordState = 1;
    adapter.users.append(QByteArray(272, '\0'));
    NextModal dialog([](Dialog_Base* frame) {
        auto* d = qobject_cast<Widget_ChangePwd*>(frame->getMainWidget());
        d->newPasswordEdit()->setText(QStringLiteral("n3w"));
        d->confirmEdit()->setText(QStringLiteral("n3w"));
        d->okButton()->click();
    });
    // Reads the password from the database instead of the device object, because the object could
    // hold the new one without its having been stored.
    auto storedPassword = [] {
        RawSql sql;
        sql.run(QStringLiteral("SELECT Password FROM TDevice WHERE Name = 'D1'"));
        return sql.query().next() ? sql.query().value(0).toString() : QString();
    };
    const QString before = storedPassword();
    DeviceExchanges::install();
    QVERIFY(DeviceExchanges::changePasswordAndStore(d1, QStringLiteral("t")));
    // Exactly one question. The refusal concerns the running session only and does not take back
    // the change.
    QCOMPARE(question.asked, QStringList{LoadStringFromID(445)});
    // The device has the new password: it is kept and stored although the
    // session goes on, and the flag no longer asks for a change.
    QCOMPARE(d1->Password, QStringLiteral("n3w"));
    QCOMPARE(d1->m_passwordState, 3);
    // Only a difference is checked, so the test does not depend on the form in which the database
    // keeps the password.
    QVERIFY(storedPassword() != before);
}

// Creates a full QApplication, which the pages and dialogs need.
QTEST_MAIN(TestDeviceOnline)
#include "tst_device_online.moc"
