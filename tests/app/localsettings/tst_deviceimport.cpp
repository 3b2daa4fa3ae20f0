// The device import from another installation's database: real SQLite files
// for both installations. The other file is read through a read-only
// connection of its own; the program's own connection stays on its own file.
#include "LocalSettingsEnv.h"

#include <DeviceImport.h>
#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQSchema.h>
#include <Widget_Config_File.h>

#include <QComboBox>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Filled only while keepMessage is installed, so a test has to clear it before use and read it
// after the old handler is back.
QStringList s_messages;

// qInstallMessageHandler takes a plain function pointer, so the text goes to a file-level list and
// not to a member of the test class. Nothing is printed while this handler is in place.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_messages << text;
}

// Another installation's database: the program's tables and the rows given.
bool makeOtherDatabase(const QString& path, const QList<QVariantList>& devices)
{
    bool ok = false;
    {
        // The inner block ends the life of db and q before removeDatabase runs; Qt warns and
        // breaks the remaining queries if a connection is removed while still in use. The result
        // is kept outside the block for the same reason.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(path);
        ok = db.open();
        if (ok)
            TQSchema::ensure(db);
        QSqlQuery q(db);
        for (const QVariantList& row : devices) {
            // The first failure leaves ok false, and the short circuit then skips prepare and exec
            // for the remaining rows. Values are bound by position, so a row needs nine values in
            // the order of these columns.
            ok = ok && q.prepare("INSERT INTO TDevice(Name, Address, Port, User, Password, ChannelNum, DeviceID, "
                                 "IDType, IsVirtualDevice) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (const QVariant& v : row)
                q.addBindValue(v);
            ok = ok && q.exec();
        }
    }
    QSqlDatabase::removeDatabase("other");
    return ok;
}

// A file that cannot be opened gives an empty array, so one that vanished no longer equals its
// earlier, non-empty bytes.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the order of the list, so comparing the result checks the order of the devices as well as
// their names.
QStringList names(const DeviceImport::Devices& devices)
{
    QStringList out;
    for (const auto& d : devices)
        out << d->Name;
    return out;
}

} // namespace

class TestDeviceImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void readsAndPrepares();
    void preparedAgainstTheOwnDatabase_data();
    void preparedAgainstTheOwnDatabase();
    void unreadableFilesFail_data();
    void unreadableFilesFail();
    void importButtonLooksForTheDatabaseInTheFolder();

private:
    // One environment serves all tests. The reset in init touches settings and toasts but not the
    // device table, so a test that stored a device would upset the counts of two in the others.
    std::unique_ptr<LocalSettingsEnv> m_env;
    QTemporaryDir m_other;
};

void TestDeviceImport::initTestCase()
{
    m_env = std::make_unique<LocalSettingsEnv>();
    // The program's own devices.
    TQDeviceTable table;
    // The later expectations rest on these two rows: each name and each pair of address and port
    // counts as taken. The quote in the second name makes the name lookup cope with one.
    const QList<QStringList> own{{"Lobby", "10.0.0.5", "9000"}, {"Bob's cam", "10.0.0.6", "9000"}};
    for (const QStringList& d : own) {
        TQDevice device(nullptr);
        device.Name = d[0];
        device.Address = d[1];
        device.Port = quint16(d[2].toUInt());
        device.Password = "own-secret";
        QCOMPARE(table.addDevice(&device), int(TQDeviceTable::Stored));
    }
}

void TestDeviceImport::init()
{
    m_env->resetSettings();
}

void TestDeviceImport::readsAndPrepares()
{
    const QString path = m_other.filePath("tqcms.db");
    QVERIFY(makeOtherDatabase(path, {
        // Address and port of "Lobby": dropped.
        {"Front", "10.0.0.5", 9000, "admin", "legacy-secret", 4, "", 0, 0},
        // Same address, another port: kept.
        {"Back", "10.0.0.5", 9001, "admin", "legacy-secret", 8, "", 0, 0},
        // Name taken, a quote in it.
        {"Bob's cam", "10.0.0.7", 9000, "viewer", "tqenc1:AAAAsealedElsewhere", 16, "ID-7", 2, 0},
        // Name taken.
        {"Lobby", "10.0.0.8", 9000, "admin", "", 1, "", 0, 1},
    }));
    // Taken once the helper has closed its connection, so a later difference can only come from
    // the import.
    const QByteArray otherBefore = contents(path);

    s_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    DeviceImport::Devices devices;
    // The result is checked only after the old handler is back: a failing QVERIFY returns at once
    // and would leave keepMessage installed for the tests that follow.
    const bool read = DeviceImport::read(path, &devices);
    DeviceImport::prepare(&devices);
    qInstallMessageHandler(previous);

    QVERIFY(read);
    QCOMPARE(names(devices), (QStringList{"Back", "Bob's cam(1)", "Lobby(1)"}));
    const TQDevice& back = *devices[0];
    QCOMPARE(back.Address, QString("10.0.0.5"));
    QCOMPARE(back.Port, quint16(9001));
    QCOMPARE(back.User, QString("admin"));
    QCOMPARE(back.Password, QString("legacy-secret"));
    QCOMPARE(back.ChannelNum, 8u);
    const TQDevice& bob = *devices[1];
    QCOMPARE(bob.DeviceID, QString("ID-7"));
    QCOMPARE(bob.IDType, 2);
    // Sealed with the other installation's key: unreadable here.
    QCOMPARE(bob.Password, QString());
    QVERIFY(devices[2]->IsVirtualDevice);
    for (const QString& line : std::as_const(s_messages))
        QVERIFY2(!line.contains("secret"), qPrintable(line));

    // The other file is untouched; the program works on its own file.
    QCOMPARE(contents(path), otherBefore);
    // Preparing works on the list in memory alone, so the own table still holds its two devices,
    // both through the table class and by a direct count.
    QCOMPARE(TQDeviceTable().getDevices().size(), 2);
    QCOMPARE(m_env->db().scalar("SELECT COUNT(*) FROM TDevice").toInt(), 2);
    for (const QString& name : QSqlDatabase::connectionNames())
        QVERIFY2(!name.startsWith("tqimport"), qPrintable(name));
}

void TestDeviceImport::preparedAgainstTheOwnDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("prepared"); // empty: dropped
    QTest::newRow("address and port stored") << "New" << "10.0.0.6" << 9000 << "";
    QTest::newRow("name stored") << "Lobby" << "10.0.0.9" << 9000 << "Lobby(1)";
    QTest::newRow("quote in a stored name") << "Bob's cam" << "10.0.0.9" << 9000 << "Bob's cam(1)";
    QTest::newRow("quote in a new name") << "Ann's cam" << "10.0.0.9" << 9000 << "Ann's cam";
    // The address has to be compared as a value. Pasted into the SQL text, its quote would end the
    // string and the OR would match every stored row, so the device would be dropped.
    QTest::newRow("quote in the address") << "X" << "10.0.0.6' OR '1'='1" << 9000 << "X";
    QTest::newRow("nothing stored alike") << "Yard" << "10.0.0.9" << 9000 << "Yard";
}

void TestDeviceImport::preparedAgainstTheOwnDatabase()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QString, prepared);
    DeviceImport::Devices devices;
    auto device = std::make_unique<TQDevice>(nullptr);
    device->Name = name;
    device->Address = address;
    device->Port = quint16(port);
    devices.push_back(std::move(device));
    DeviceImport::prepare(&devices);
    // An empty expectation means an empty list, not a list holding one empty name.
    QCOMPARE(names(devices), prepared.isEmpty() ? QStringList() : QStringList{prepared});
}

void TestDeviceImport::unreadableFilesFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not a database") << QByteArray("this is a text file, not a database\n");
    // Empty bytes tell the test to build a valid SQLite file that has only an unrelated table.
    QTest::newRow("database without devices") << QByteArray();
}

void TestDeviceImport::unreadableFilesFail()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_other.filePath(QString("broken-%1.db").arg(QTest::currentDataTag()));
    if (bytes.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "empty");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("CREATE TABLE Other(ID INTEGER)"));
        db.close();
        // The handle has to let go of the connection before removeDatabase, so it is overwritten
        // with an empty one first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("empty");
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QByteArray before = contents(path);
    Widget_Config_File page;
    QVERIFY(!page.ImportDeviceInfor(path));
    QCOMPARE(contents(path), before);
    // The program's own database still answers.
    QCOMPARE(TQDeviceTable().getDevices().size(), 2);
}

void TestDeviceImport::importButtonLooksForTheDatabaseInTheFolder()
{
    Widget_Config_File page;
    auto* folder = page.findChild<QComboBox*>("ImportFileBox");
    QVERIFY(folder);
    QVERIFY(folder->isHidden());
    // LocalSettingsEnv points HOME at its temporary folder, so this default lies there and not in
    // the real home folder of whoever runs the test.
    QCOMPARE(folder->currentText(), QDir::home().absoluteFilePath("TQCMS"));

    folder->setItemText(0, m_other.filePath("nothing-here"));
    // Called by name through the meta-object; invokeMethod returns false if no such slot exists,
    // so a renamed slot fails here.
    QVERIFY(QMetaObject::invokeMethod(&page, "OnImportBtnClicked"));
    QCOMPARE(LocalSettingsEnv::toasts(), QStringList{"No such file!"});

    LocalSettingsEnv::closeToasts();
    QVERIFY(QDir().mkpath(m_other.filePath("found")));
    // A database with tables but no devices is a valid source: the import has nothing to add and
    // raises no toast.
    QVERIFY(makeOtherDatabase(m_other.filePath("found/tqcms.db"), {}));
    folder->setItemText(0, m_other.filePath("found"));
    QVERIFY(QMetaObject::invokeMethod(&page, "OnImportBtnClicked"));
    QVERIFY(LocalSettingsEnv::toasts().isEmpty());
}

QTEST_MAIN(TestDeviceImport)
#include "tst_deviceimport.moc"
