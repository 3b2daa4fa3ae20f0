// The ID servers' requests and replies as text: what an ID or a server name
// may be before it shapes a request, and what a reply must hold before it
// becomes an address and a port.
#include "AddressLookup.h"

#include <QtTest>

// Checks reply parsing, request building, host name rules and the directory server list by
// comparing the results of tqnet functions with fixed text. For the table-driven checks, Qt Test
// runs the slot ending in _data first, then calls the slot of the same name once per row, which
// fetches its columns by name. An empty expected host or request means refusal, so one column
// holds both the verdict and the value. The server list check has no table: it changes a list that
// outlives the call and puts the old entry back.
class TestAddressLookup : public QObject {
    Q_OBJECT

private slots:
    void ddnsReply_data();
    void ddnsReply();
    void directoryReply_data();
    void directoryReply();
    void requests_data();
    void requests();
    void plainHost_data();
    void plainHost();
    void directoryServers();
};

// Refused rows carry an empty host and port 0. That 0 is a filler: the test compares the port only
// when the reply is accepted.
void TestAddressLookup::ddnsReply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host"); // empty: the reply is refused
    QTest::addColumn<int>("port");
    // Some rows start with this HTTP header and others directly at the response element, so the
    // parser has to work with and without it.
    const QString head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n";
    QTest::newRow("address and port")
        << head + "<response><RemoteIP>10.0.0.5</RemoteIP><MediaPort>9000</MediaPort></response>"
        << "10.0.0.5" << 9000;
    QTest::newRow("host name, blanks around the values")
        << head + "<response>\n <RemoteIP> dev.example.net </RemoteIP>\n <MediaPort> 6001 </MediaPort>\n</response>"
        << "dev.example.net" << 6001;
    QTest::newRow("IPv6 address")
        << "<response><RemoteIP>2001:db8::5</RemoteIP><MediaPort>80</MediaPort></response>"
        << "2001:db8::5" << 80;
    QTest::newRow("elements before the response element are not read")
        << "X-RemoteIP>192.0.2.1</RemoteIP>\r\n\r\n<response><RemoteIP>10.0.0.6</RemoteIP>"
           "<MediaPort>9001</MediaPort></response>"
        << "10.0.0.6" << 9001;
    QTest::newRow("no response element")
        << head + "<RemoteIP>10.0.0.5</RemoteIP><MediaPort>9000</MediaPort>" << "" << 0;
    QTest::newRow("no MediaPort")
        << "<response><RemoteIP>10.0.0.5</RemoteIP></response>" << "" << 0;
    QTest::newRow("no RemoteIP")
        << "<response><MediaPort>9000</MediaPort></response>" << "" << 0;
    // With no closing tag the value has no end, and it must not run on into the MediaPort element.
    QTest::newRow("RemoteIP never closed")
        << "<response><RemoteIP>10.0.0.5<MediaPort>9000</MediaPort></response>" << "" << 0;
    QTest::newRow("empty address")
        << "<response><RemoteIP></RemoteIP><MediaPort>9000</MediaPort></response>" << "" << 0;
    QTest::newRow("address with markup")
        << "<response><RemoteIP>10.0.0.5<b></RemoteIP><MediaPort>9000</MediaPort></response>"
        << "" << 0;
    // The value is refused whole, not cut at the break to leave a valid 10.0.0.5.
    QTest::newRow("address with a line break")
        << "<response><RemoteIP>10.0.0.5\r\nHost: x</RemoteIP><MediaPort>9000</MediaPort></response>"
        << "" << 0;
    QTest::newRow("address with a path")
        << "<response><RemoteIP>evil/../x</RemoteIP><MediaPort>9000</MediaPort></response>"
        << "" << 0;
    // Every label here would pass as part of a host name, so the refusal needs a rule of its own
    // for names made only of dotted numbers.
    QTest::newRow("dotted numbers out of range")
        << "<response><RemoteIP>10.0.0.999</RemoteIP><MediaPort>9000</MediaPort></response>"
        << "" << 0;
    // The range has to be checked before narrowing to 16 bits: 99999 would wrap to 34463 and look
    // like a valid port.
    QTest::newRow("port 99999")
        << "<response><RemoteIP>10.0.0.5</RemoteIP><MediaPort>99999</MediaPort></response>"
        << "" << 0;
    QTest::newRow("port 0")
        << "<response><RemoteIP>10.0.0.5</RemoteIP><MediaPort>0</MediaPort></response>" << "" << 0;
    // A lenient number reader would turn this row and the next two into port 80, by skipping the
    // sign, reading 0x50 as hex or stopping at the first letter. Only plain digits pass.
    QTest::newRow("port with a sign")
        << "<response><RemoteIP>10.0.0.5</RemoteIP><MediaPort>+80</MediaPort></response>" << "" << 0;
    QTest::newRow("port in hex")
        << "<response><RemoteIP>10.0.0.5</RemoteIP><MediaPort>0x50</MediaPort></response>" << "" << 0;
    QTest::newRow("port with trailing text")
        << "<response><RemoteIP>10.0.0.5</RemoteIP><MediaPort>80abc</MediaPort></response>" << "" << 0;
}

void TestAddressLookup::ddnsReply()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    // Start values that no accepted row expects, so a refused reply that still wrote one of the
    // outputs shows up below.
    std::string h = "unchanged";
    uint16_t p = 7;
    const bool ok = tqnet::ParseDdnsReply(text.toStdString(), h, p);
    QCOMPARE(ok, !host.isEmpty());
    if (ok) {
        QCOMPARE(QString::fromStdString(h), host);
        QCOMPARE(int(p), port);
    } else {
        QCOMPARE(h, std::string("unchanged"));
        QCOMPARE(int(p), 7);
    }
}

// The complete and host columns are independent: a reply can have both lines, so that nothing more
// need be awaited, and still be refused for what they hold.
void TestAddressLookup::directoryReply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("host"); // empty: the reply is refused
    QTest::addColumn<int>("port");
    QTest::newRow("both lines") << "IP: 10.0.0.5\r\nSTREAM_PORT: 6001\r\n" << true << "10.0.0.5" << 6001;
    QTest::newRow("other lines around")
        << "OK\r\nSTREAM_PORT: 6002\r\nNAME: x\r\nIP: 10.0.0.7\r\n\r\n" << true << "10.0.0.7" << 6002;
    QTest::newRow("key inside another line is not taken")
        << "SIP: 192.0.2.1\r\nIP: 10.0.0.5\r\nSTREAM_PORT: 6001\r\n" << true << "10.0.0.5" << 6001;
    QTest::newRow("only the first line yet") << "IP: 10.0.0.5\r\n" << false << "" << 0;
    // The digits so far are a prefix of a longer port such as 6001. Without the line end, 60 would
    // pass as a whole number.
    QTest::newRow("second line not ended") << "IP: 10.0.0.5\r\nSTREAM_PORT: 60" << false << "" << 0;
    QTest::newRow("eight bytes") << "IP: 10.0" << false << "" << 0;
    QTest::newRow("port 99999") << "IP: 10.0.0.5\r\nSTREAM_PORT: 99999\r\n" << true << "" << 0;
    QTest::newRow("address with a space") << "IP: 10.0.0.5 x\r\nSTREAM_PORT: 6001\r\n" << true << "" << 0;
    QTest::newRow("empty address") << "IP: \r\nSTREAM_PORT: 6001\r\n" << true << "" << 0;
}

// The parser is also called on incomplete text and has to refuse it by itself, without relying on
// a completeness check made first.
void TestAddressLookup::directoryReply()
{
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QFETCH(QString, host);
    QFETCH(int, port);
    QCOMPARE(tqnet::DirectoryReplyComplete(text.toStdString()), complete);
    std::string h;
    uint16_t p = 0;
    const bool ok = tqnet::ParseDirectoryReply(text.toStdString(), h, p);
    QCOMPARE(ok, !host.isEmpty());
    if (ok) {
        QCOMPARE(QString::fromStdString(h), host);
        QCOMPARE(int(p), port);
    }
}

void TestAddressLookup::requests_data()
{
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QByteArray>("ddns");      // empty: refused
    QTest::addColumn<QByteArray>("directory"); // empty: refused
    QTest::newRow("plain ID")
        << QByteArray("AB12CD34") << QByteArray("ddns.example.net")
        << QByteArray("GET /queryinfo.php?DevID=AB12CD34? HTTP/1.1\r\nAccept: */*\r\n"
                      "Accept-Language: zh-cn\r\nHost: ddns.example.net\r\n\r\n")
        << QByteArray("DIRGETSVRINFO BMSP/0.3\r\nID:AB12CD34\r\n\r\n\r\n");
    // The characters &, =, #, ? and % become %26, %3D, %23, %3F and %25, while the ? that closes
    // the query stays bare. The directory request carries the ID on a line of its own, so there it
    // stays unencoded.
    QTest::newRow("query characters go percent-encoded")
        << QByteArray("A&b=1#?%") << QByteArray("10.0.0.1")
        << QByteArray("GET /queryinfo.php?DevID=A%26b%3D1%23%3F%25? HTTP/1.1\r\nAccept: */*\r\n"
                      "Accept-Language: zh-cn\r\nHost: 10.0.0.1\r\n\r\n")
        << QByteArray("DIRGETSVRINFO BMSP/0.3\r\nID:A&b=1#?%\r\n\r\n\r\n");
    // A line break would end the ID's line and start another one in either request, so both are
    // refused.
    QTest::newRow("CR LF in the ID") << QByteArray("AB\r\nHost: x") << QByteArray("10.0.0.1")
                                     << QByteArray() << QByteArray();
    QTest::newRow("LF in the ID") << QByteArray("AB\nC") << QByteArray("10.0.0.1") << QByteArray()
                                  << QByteArray();
    QTest::newRow("space in the ID") << QByteArray("AB CD") << QByteArray("10.0.0.1") << QByteArray()
                                     << QByteArray();
    QTest::newRow("tab in the ID") << QByteArray("AB\tCD") << QByteArray("10.0.0.1") << QByteArray()
                                   << QByteArray();
    // DEL lies above the printable range, so a check for codes up to the space alone would let it
    // through.
    QTest::newRow("DEL in the ID") << QByteArray("AB\x7f") << QByteArray("10.0.0.1") << QByteArray()
                                   << QByteArray();
    QTest::newRow("empty ID") << QByteArray() << QByteArray("10.0.0.1") << QByteArray() << QByteArray();
    // The server name appears only in the Host line of the DDNS request. A bad one therefore
    // empties that request, and the directory request, built from the ID alone, still comes out.
    QTest::newRow("CR LF in the server")
        << QByteArray("AB12") << QByteArray("x.net\r\nX-A: b") << QByteArray()
        << QByteArray("DIRGETSVRINFO BMSP/0.3\r\nID:AB12\r\n\r\n\r\n");
    QTest::newRow("space in the server") << QByteArray("AB12") << QByteArray("x .net") << QByteArray()
                                         << QByteArray("DIRGETSVRINFO BMSP/0.3\r\nID:AB12\r\n\r\n\r\n");
    QTest::newRow("no server") << QByteArray("AB12") << QByteArray() << QByteArray()
                               << QByteArray("DIRGETSVRINFO BMSP/0.3\r\nID:AB12\r\n\r\n\r\n");
}

void TestAddressLookup::requests()
{
    QFETCH(QByteArray, id);
    QFETCH(QByteArray, server);
    QFETCH(QByteArray, ddns);
    QFETCH(QByteArray, directory);
    // A refused request comes back as an empty string. It equals the table's null QByteArray
    // because the comparison does not tell null from empty.
    QCOMPARE(QByteArray::fromStdString(tqnet::DdnsRequest(id.toStdString(), server.toStdString())), ddns);
    QCOMPARE(QByteArray::fromStdString(tqnet::DirectoryRequest(id.toStdString())), directory);
}

void TestAddressLookup::plainHost_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::newRow("IPv4") << "192.0.2.10" << true;
    QTest::newRow("IPv6") << "::1" << true;
    QTest::newRow("name") << "nvr-7.site.example" << true;
    QTest::newRow("single label") << "localhost" << true;
    // This row and the next sit on both sides of the 63-character limit for a DNS label.
    QTest::newRow("63-character label") << QString(63, 'a') + ".net" << true;
    QTest::newRow("64-character label") << QString(64, 'a') + ".net" << false;
    // Four labels of 63 plus dots make 256 characters, cut to 254. The labels are then 63, 63, 63
    // and 62 long, each within its limit, so only the total length can cause the refusal.
    QTest::newRow("254 characters") << (QString(63, 'a') + ".").repeated(4).left(254) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("empty label") << "a..b" << false;
    QTest::newRow("leading hyphen") << "-a.net" << false;
    QTest::newRow("trailing hyphen") << "a-.net" << false;
    QTest::newRow("underscore") << "a_b.net" << false;
    // A colon alone does not decide, since ::1 above is accepted as an IPv6 address.
    QTest::newRow("port attached") << "10.0.0.5:80" << false;
    QTest::newRow("user part") << "u@10.0.0.5" << false;
    QTest::newRow("numbers out of range") << "300.1.1.1" << false;
}

void TestAddressLookup::plainHost()
{
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QCOMPARE(tqnet::IsPlainHost(text.toStdString()), plain);
}

void TestAddressLookup::directoryServers()
{
    QVERIFY(!tqnet::IsDirectoryServer(""));
    // The address must be absent beforehand, or finding it after the replacement would prove
    // nothing.
    QVERIFY(!tqnet::IsDirectoryServer("127.0.0.1"));
    // The call returns the entry it replaces, which is needed to restore the list below.
    const std::string old = tqnet::SetDirectoryServer(3, "127.0.0.1");
    QVERIFY(tqnet::IsDirectoryServer("127.0.0.1"));
    QVERIFY(!tqnet::IsDirectoryServer(old)); // replaced, not added
    tqnet::SetDirectoryServer(3, old);
    QVERIFY(tqnet::IsDirectoryServer(old));
    QVERIFY(!tqnet::IsDirectoryServer("127.0.0.1"));
    // The count is one past the last valid index, so nothing is replaced and an empty string comes
    // back.
    QVERIFY(tqnet::SetDirectoryServer(tqnet::kDirectoryServerCount, "x").empty());
}

// Supplies main() with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAddressLookup)
#include "tst_addresslookup.moc"
