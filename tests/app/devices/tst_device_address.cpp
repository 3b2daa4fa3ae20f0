// How an address text is reached, and which buttons of the device list page
// work for a selection: rules without a window, as tables.
#include <DeviceListButtons.h>
#include <TQIdServer.h>
#include <getIDType.h>

#include <QtTest>

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row, so a
// new case is a new row, not new code.
class TestDeviceAddress : public QObject
{
    Q_OBJECT
private slots:
    void idType_data();
    void idType();
    void idServer_data();
    void idServer();
    void listButtons_data();
    void listButtons();
};

// Rows that differ only in letter case pin how each prefix is compared: ai counts in the three
// spellings listed, sn and jq in lower case only, and tqhs falls back to 2 where TQHS gives 8.
void TestDeviceAddress::idType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");

    QTest::newRow("dotted IPv4") << "192.168.1.10" << 0;
    QTest::newRow("host name") << "cam.example.net" << 0;
    QTest::newRow("sn with a dot: the dot first") << "sn12.34" << 0;
    QTest::newRow("localhost") << "localhost" << 0;
    QTest::newRow("LocalHost") << "LocalHost" << 0;
    // localhost must be the whole text; one more character makes it an ordinary ID of type 2.
    QTest::newRow("localhost with more: an ID") << "localhost2" << 2;
    QTest::newRow("sn") << "sn0012345" << 1;
    QTest::newRow("Sn") << "Sn0012345" << 2;
    QTest::newRow("SN") << "SN0012345" << 2;
    QTest::newRow("ai") << "ai77" << 3;
    QTest::newRow("AI") << "AI77" << 3;
    QTest::newRow("aI") << "aI77" << 3;
    QTest::newRow("cha, 13 characters") << "cha1234567890" << 5;
    // The length limit lies between this row and the next: CHA plus 16 digits is 19 characters and
    // gives 5, one more digit gives 2.
    QTest::newRow("CHA, 19 characters") << "CHA1234567890123456" << 5;
    QTest::newRow("CHA, 20 characters") << "CHA12345678901234567" << 2;
    QTest::newRow("tqv, short") << "tqv123" << 7;
    QTest::newRow("TQV, 20 characters") << "TQV12345678901234567" << 2;
    QTest::newRow("HWPB") << "HWPB0001" << 6;
    QTest::newRow("hwpb") << "hwpb0001" << 6;
    QTest::newRow("JrVk") << "JrVk0001" << 6;
    QTest::newRow("hopb") << "hopb0001" << 9;
    QTest::newRow("TQHS") << "TQHS0001" << 8;
    QTest::newRow("tqhs") << "tqhs0001" << 2;
    QTest::newRow("jq") << "jq0012345" << 1;
    QTest::newRow("JQ") << "JQ0012345" << 2;
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("one letter") << "s" << 2;
    // HOP stops one letter short of the four-letter prefix of the hopb row, so a text that ends
    // inside a prefix must not match it.
    QTest::newRow("prefix longer than the text") << "HOP" << 2;
    QTest::newRow("leading blank: read as typed") << " sn0012345" << 2;
    QTest::newRow("plain ID") << "ABCDEF123456" << 2;
}

void TestDeviceAddress::idType()
{
    QFETCH(QString, text);
    // QTEST finds the expected value by column name, and the column type must equal the type of
    // the tested value, here int.
    QTEST(getIDType(text), "type");
}

// The jq prefix changes the server only when tavol is true, and only in lower case: jq0012345 then
// goes to ddns2, JQ0012345 to ddns1.
void TestDeviceAddress::idServer_data()
{
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("server");

    QTest::newRow("default") << false << "sn0012345" << "ddns.example.net";
    QTest::newRow("jq outside Tavol") << false << "jq0012345" << "ddns.example.net";
    QTest::newRow("Tavol") << true << "sn0012345" << "ddns1.example.org";
    QTest::newRow("Tavol, jq") << true << "jq0012345" << "ddns2.example.org";
    QTest::newRow("Tavol, JQ") << true << "JQ0012345" << "ddns1.example.org";
}

void TestDeviceAddress::idServer()
{
    QFETCH(bool, tavol);
    QFETCH(QString, address);
    QTEST(TQIdServer::forAddress(address, tavol), "server");
}

// Modify needs exactly one row and the device right; Delete needs that right and at least one row;
// Remote needs one online row and the config right, but not the device right. So two rows with all
// rights give "-D-".
void TestDeviceAddress::listButtons_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("devOp");
    QTest::addColumn<bool>("config");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("enabled"); // modify, delete, remote

    QTest::newRow("none selected") << 0 << true << true << true << "---";
    QTest::newRow("one online, config right") << 1 << true << true << true << "MDR";
    QTest::newRow("one offline, config right") << 1 << true << true << false << "MD-";
    QTest::newRow("one online, no config right") << 1 << true << false << true << "MD-";
    QTest::newRow("two selected") << 2 << true << true << true << "-D-";
    QTest::newRow("one, no device right") << 1 << false << true << true << "--R";
    QTest::newRow("two, no device right") << 2 << false << true << true << "---";
}

void TestDeviceAddress::listButtons()
{
    QFETCH(int, rows);
    QFETCH(bool, devOp);
    QFETCH(bool, config);
    QFETCH(bool, online);
    // The second argument says whether there is a current row; the table is written for true.
    const DeviceListButtons b = DeviceListButtons::forSelection(rows, true, devOp, config, online);
    // The first operand must be a QString: adding plain chars would sum their codes instead of
    // joining them. The letters follow the order of the enabled column.
    const QString got = QString(b.modify ? 'M' : '-') + (b.remove ? 'D' : '-') + (b.remote ? 'R' : '-');
    QTEST(got, "enabled");
    // Without a current row Remote never works.
    QVERIFY(!DeviceListButtons::forSelection(rows, false, devOp, config, online).remote);
}

QTEST_GUILESS_MAIN(TestDeviceAddress)
#include "tst_device_address.moc"
