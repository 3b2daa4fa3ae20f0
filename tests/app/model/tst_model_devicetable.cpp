// The device table: duplicate keys, exact texts, encrypted passwords.
#include "ModelTestDb.h"

#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQSecretBox.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the fields that the duplicate rules look at; make() fills in the rest with fixed values.
struct DeviceSpec
{
    QString name;
    QString address;
    int port;
    QString deviceId;
    bool isVirtual;
};

// The caller owns the returned device, which has no parent; the tests put it into a unique_ptr.
TQDevice* make(const DeviceSpec& s)
{
    auto* d = new TQDevice(nullptr);
    d->Name = s.name;
    d->Address = s.address;
    d->Port = quint16(s.port);
    d->DeviceID = s.deviceId;
    d->IsVirtualDevice = s.isVirtual;
    d->User = QStringLiteral("admin");
    d->Password = QStringLiteral("secret-pass");
    d->ChannelNum = 4;
    return d;
}

} // namespace

// The macro has to stand at global scope, outside the unnamed namespace. It lets addColumn() and
// QFETCH carry a DeviceSpec.
Q_DECLARE_METATYPE(DeviceSpec)

class TstModelDeviceTable : public QObject
{
    Q_OBJECT

private slots:
    void addDeviceDuplicateKeys_data()
    {
        QTest::addColumn<DeviceSpec>("existing");
        QTest::addColumn<DeviceSpec>("added");
        // addDevice() returns 0 when the device is stored and 2 when its key is taken.
        QTest::addColumn<int>("expected");
        // With an empty device ID, a real device's key is its address and port; the name may
        // repeat.
        const DeviceSpec base{"Hall", "192.168.1.10", 5000, "", false};
        QTest::newRow("same address and port, other name") << base << DeviceSpec{"Gate", "192.168.1.10", 5000, "", false} << 2;
        QTest::newRow("same name, other address") << base << DeviceSpec{"Hall", "192.168.1.11", 5000, "", false} << 0;
        QTest::newRow("same address, other port") << base << DeviceSpec{"Gate", "192.168.1.10", 5001, "", false} << 0;
        // Once a device ID is given, it alone decides: here the addresses differ and the device is
        // still refused.
        QTest::newRow("device ID taken, any address")
            << DeviceSpec{"A", "h", 1, "ID-7", false} << DeviceSpec{"B", "other", 2, "ID-7", false} << 2;
        // The reverse case: address and port are taken, but the new ID is free, so the device is
        // stored.
        QTest::newRow("device ID set, address taken")
            << base << DeviceSpec{"B", "192.168.1.10", 5000, "ID-8", false} << 0;
        QTest::newRow("virtual, same name") << DeviceSpec{"V", "", 0, "", true} << DeviceSpec{"V", "x", 9, "", true} << 2;
        // A virtual device's key is its name, compared with real devices as well. Two real devices
        // may both be called "Hall", but a virtual one may not join them.
        QTest::newRow("virtual, name of a real device") << base << DeviceSpec{"Hall", "", 0, "", true} << 2;
        QTest::newRow("virtual, new name") << DeviceSpec{"V", "", 0, "", true} << DeviceSpec{"W", "", 0, "", true} << 0;
    }

    void addDeviceDuplicateKeys()
    {
        QFETCH(DeviceSpec, existing);
        QFETCH(DeviceSpec, added);
        QFETCH(int, expected);
        // Declared before the table and the devices, so the database outlives everything that uses
        // it in this row.
        ModelTestDb fixture;
        TQDeviceTable table;
        std::unique_ptr<TQDevice> first(make(existing));
        QCOMPARE(table.addDevice(first.get()), 0);
        // A successful addDevice() writes the new row's ID into the object.
        QVERIFY(first->ID > 0);
        std::unique_ptr<TQDevice> second(make(added));
        QCOMPARE(table.addDevice(second.get()), expected);
        // A refused device gets no ID; a new TQDevice starts at -1.
        QCOMPARE(second->ID > 0, expected == 0);
        // Checked in the database itself, so a refused device that was stored anyway would be
        // noticed.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM TDevice")).toInt(), expected == 0 ? 2 : 1);
    }

    void modifyDevice()
    {
        ModelTestDb fixture;
        TQDeviceTable table;
        std::unique_ptr<TQDevice> a(make({"A", "h1", 1, "", false}));
        std::unique_ptr<TQDevice> b(make({"B", "h2", 2, "", false}));
        QCOMPARE(table.addDevice(a.get()), 0);
        QCOMPARE(table.addDevice(b.get()), 0);
        // The key (address and port) unchanged: stored even when another
        // row has the same name.
        a->Name = QStringLiteral("B");
        a->ChannelNum = 16;
        QCOMPARE(table.modifyDevice(a.get()), 0);
        // Moving onto another row's key is refused.
        a->Address = QStringLiteral("h2");
        a->Port = 2;
        // The refusal leaves the stored row alone, but the object keeps the values it was given.
        QCOMPARE(table.modifyDevice(a.get()), 2);
        // Only the address changes, so the key is now h3 with port 2, which is free although b
        // also uses port 2.
        a->Address = QStringLiteral("h3");
        QCOMPARE(table.modifyDevice(a.get()), 0);
        // The new name is passed separately; it need not be put into the object first.
        QCOMPARE(table.modifyDeviceName(a.get(), QStringLiteral("renamed")), 0);
        QList<TQDevice*> all = table.getDevices();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0]->Name, QStringLiteral("renamed"));
        QCOMPARE(all[0]->Address, QStringLiteral("h3"));
        QCOMPARE(all[0]->ChannelNum, 16u);
        // getDevices() returns newly created objects that belong to the caller.
        qDeleteAll(all);
        // A deleted row cannot be modified.
        QVERIFY(table.deleteDevice(b.get()));
        // The object still has its ID, but no row matches. 1 stands for a missing row, as opposed
        // to 2 for a taken key.
        QCOMPARE(table.modifyDevice(b.get()), 1);
    }

    void textsAndValuesRoundTripExactly_data()
    {
        QTest::addColumn<QString>("text");
        // Pasted into an SQL statement, the quote would end the text early and turn the rest into
        // SQL.
        QTest::newRow("quote") << "x' OR '1'='1";
        // If the statement were built with chained QString::arg() calls, these markers inside a
        // value would be replaced as well.
        QTest::newRow("placeholder") << "cam %1 %2 %10";
        QTest::newRow("non-ASCII") << "Überwachung 監視 камера";
        QTest::newRow("empty") << "";
    }

    void textsAndValuesRoundTripExactly()
    {
        QFETCH(QString, text);
        ModelTestDb fixture;
        TQDeviceTable table;
        // 40000 does not fit a signed 16-bit number: it would come back as 40000 - 65536 = -25536.
        std::unique_ptr<TQDevice> d(make({text, text + "-addr", 40000, "", false}));
        d->User = text;
        // The password is sealed before it is stored, so here each text also makes the round trip
        // through encryption.
        d->Password = text;
        d->IDType = 7;
        d->FactoryType = 1;
        d->ChannelNum = 128;
        QCOMPARE(table.addDevice(d.get()), 0);
        QList<TQDevice*> all = table.getDevices();
        QCOMPARE(all.size(), 1);
        const TQDevice* r = all[0];
        QCOMPARE(r->ID, d->ID);
        QCOMPARE(r->Name, text);
        QCOMPARE(r->Address, text + "-addr");
        QCOMPARE(r->User, text);
        QCOMPARE(r->Password, text);
        QCOMPARE(r->Port, quint16(40000));
        QCOMPARE(r->IDType, 7);
        QCOMPARE(r->FactoryType, 1);
        QCOMPARE(r->ChannelNum, 128u);
        QVERIFY(!r->IsVirtualDevice);
        qDeleteAll(all);
        // Texts stay texts (the empty device ID included), numbers integers.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT typeof(Name) || typeof(DeviceID) || typeof(User) || typeof(Port) "
                                               "|| typeof(ChannelNum) || typeof(IsVirtualDevice) || typeof(FactoryType) "
                                               "FROM TDevice")).toString(),
                 QStringLiteral("texttexttextintegerintegerintegerinteger"));
    }

    void passwordIsUnreadableInTheFile()
    {
        ModelTestDb fixture;
        const QString password = QStringLiteral("Very-Secret-4711");
        {
            TQDeviceTable table;
            std::unique_ptr<TQDevice> d(make({"cam", "h", 1, "", false}));
            d->Password = password;
            QCOMPARE(table.addDevice(d.get()), 0);
            // Changing the password tests the second way into the table: modifyDevice() must seal
            // it as addDevice() does.
            d->Password = password + "-2";
            QCOMPARE(table.modifyDevice(d.get()), 0);
        }
        const QString stored = fixture.scalar(QStringLiteral("SELECT Password FROM TDevice")).toString();
        QVERIFY(stored.startsWith(QLatin1String("tqenc1:")));
        // The first password is the beginning of the second, so this one search covers both.
        QVERIFY(!stored.contains(password));
        QFile file(fixture.dbPath());
        // The file is searched as raw bytes, which also covers remains of the replaced first value
        // outside the current row.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.contains(password.toUtf8()));
        // The key file is the owner's alone.
        const QFile::Permissions perms = QFile::permissions(TQSecretBox::keyFolder() + "/device.key");
        QVERIFY(perms & QFile::ReadOwner);
        QVERIFY(!(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        // A new table object reads the password back, so it comes from the database and not from
        // an object still in memory.
        TQDeviceTable table;
        QList<TQDevice*> all = table.getDevices();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0]->Password, password + "-2");
        qDeleteAll(all);
    }

    void legacyPlainPasswordReadsAndIsEncrypted()
    {
        ModelTestDb fixture;
        RawSql sql;
        // Raw SQL goes round addDevice(), so the password is stored as it is, without the mark of
        // a sealed value.
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TDevice(Name, Address, Port, Password) VALUES('old', 'h', 1, 'plain123')")));
        TQDeviceTable table;
        // Reading has a side effect: a plain password is returned unchanged, and its row is
        // rewritten with the sealed form, as checked below.
        QList<TQDevice*> all = table.getDevices();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0]->Password, QStringLiteral("plain123"));
        qDeleteAll(all);
        const QString stored = fixture.scalar(QStringLiteral("SELECT Password FROM TDevice")).toString();
        QVERIFY(TQSecretBox::isSealed(stored));
        // The second read takes the other path, opening the sealed value, and must give the same
        // text.
        all = table.getDevices();
        QCOMPARE(all[0]->Password, QStringLiteral("plain123"));
        qDeleteAll(all);
    }

    void passwordOfAnotherInstallationReadsEmpty()
    {
        ModelTestDb fixture;
        {
            TQDeviceTable table;
            std::unique_ptr<TQDevice> d(make({"cam", "h", 1, "", false}));
            QCOMPARE(table.addDevice(d.get()), 0);
        }
        // The key that sealed the password is not in this folder, so the stored value cannot be
        // opened.
        TQSecretBox::setKeyFolder(fixture.dir() + "/another-installation");
        TQDeviceTable table;
        // The expected warning has to be announced before the call that causes it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QList<TQDevice*> all = table.getDevices();
        QCOMPARE(all.size(), 1);
        // Only the password is lost; the device still loads with its other fields.
        QVERIFY(all[0]->Password.isEmpty());
        QCOMPARE(all[0]->Name, QStringLiteral("cam"));
        qDeleteAll(all);
        // The key folder is set by a static call and belongs to no single table, so it is put back
        // here.
        TQSecretBox::setKeyFolder(fixture.dir() + "/keys");
    }

    // The key file is lost while sealed passwords are stored: they read as
    // empty and are counted for the operator, no key is made in its place,
    // storing a device again keeps its sealed value, and a password entered
    // anew is sealed (under a new key) while the others stay as they were.
    void lostKeyOverwritesNothing()
    {
        ModelTestDb fixture;
        const QString keyFile = TQSecretBox::keyFolder() + "/device.key";
        qint64 ids[2];
        {
            TQDeviceTable table;
            for (int i = 0; i < 2; ++i) {
                // Both devices share the address "h"; ports 1 and 2 keep their keys distinct.
                std::unique_ptr<TQDevice> d(make({QString("cam%1").arg(i), "h", i + 1, "", false}));
                d->Password = QString("pw-%1").arg(i);
                QCOMPARE(table.addDevice(d.get()), 0);
                ids[i] = d->ID;
            }
        }
        RawSql sql;
        // The third row holds a plain password, to see what happens to it while there is no key.
        QVERIFY(sql.exec(QStringLiteral("INSERT INTO TDevice(Name, Address, Port, Password) VALUES('old', 'h', 9, 'plain123')")));
        const QString storedOf = QStringLiteral("SELECT Password FROM TDevice WHERE ID = %1");
        // The stored texts are kept so that later checks can tell an untouched value from one that
        // was sealed again.
        const QString sealed0 = fixture.scalar(storedOf.arg(ids[0])).toString();
        const QString sealed1 = fixture.scalar(storedOf.arg(ids[1])).toString();
        QVERIFY(QFile::remove(keyFile));
        TQSecretBox::setKeyFolder(TQSecretBox::keyFolder()); // forget the key read before
        QCOMPARE(TQSecretBox::keyState(), TQSecretBox::KeyState::Missing);

        TQDeviceTable table;
        // Each call covers one message, and there are two sealed passwords that cannot be opened.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QList<TQDevice*> all = table.getDevices();
        // The count belongs to the latest getDevices() call: 2 here, and 1 after one password has
        // been entered again.
        QCOMPARE(table.unreadablePasswords(), 2);
        QCOMPARE(all.size(), 3);
        QVERIFY(all[0]->Password.isEmpty());
        QCOMPARE(all[2]->Password, QStringLiteral("plain123"));
        // The plain password was not sealed: that would have made a key.
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT Password FROM TDevice WHERE Name = 'old'")).toString(),
                 QStringLiteral("plain123"));
        // Reading alone must not create a key.
        QVERIFY(!QFile::exists(keyFile));

        // Renamed without a new password: the sealed value stays.
        all[0]->Name = QStringLiteral("renamed");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        // The object's password is empty because it could not be read. Storing that would destroy
        // the sealed value, so an empty password over an unreadable one leaves the column as it
        // is.
        QCOMPARE(table.modifyDevice(all[0]), 0);
        QCOMPARE(fixture.scalar(storedOf.arg(ids[0])).toString(), sealed0);
        QVERIFY(!QFile::exists(keyFile));

        // A password entered again is sealed and reads back.
        all[1]->Password = QStringLiteral("pw-new");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QCOMPARE(table.modifyDevice(all[1]), 0);
        // The new key is made only now, when there is something to seal.
        QVERIFY(QFile::exists(keyFile));
        const QString resealed = fixture.scalar(storedOf.arg(ids[1])).toString();
        QVERIFY(TQSecretBox::isSealed(resealed));
        QVERIFY(resealed != sealed1);
        qDeleteAll(all);

        // One warning is left: the first device is still sealed under the lost key, while the
        // second opens with the new one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        all = table.getDevices();
        QCOMPARE(table.unreadablePasswords(), 1);
        QCOMPARE(all[0]->Name, QStringLiteral("renamed"));
        QVERIFY(all[0]->Password.isEmpty());
        QCOMPARE(all[1]->Password, QStringLiteral("pw-new"));
        QCOMPARE(fixture.scalar(storedOf.arg(ids[0])).toString(), sealed0);
        qDeleteAll(all);
    }

    // A key file that is not this user's private file of the key's length
    // is neither used nor replaced: nothing can be sealed or opened.
    void unsafeKeyFileIsNeitherUsedNorReplaced_data()
    {
        // The text is a label that the if chain in the test turns into the matching change to the
        // key file.
        QTest::addColumn<QString>("fault");
        QTest::newRow("readable by others") << "mode 644";
        QTest::newRow("writable by the group") << "mode 620";
        QTest::newRow("too short") << "31 bytes";
        QTest::newRow("too long") << "33 bytes";
        QTest::newRow("a link to a key") << "symlink";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("another user's") << "owner";
    }

    void unsafeKeyFileIsNeitherUsedNorReplaced()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        TQSecretBox::setKeyFolder(dir.path());
        bool ok = false;
        // Sealing in an empty folder creates the key file, so each row starts from a valid key and
        // spoils one property.
        const QString sealed = TQSecretBox::seal(QStringLiteral("pass-word"), &ok);
        QVERIFY(ok);
        const QString keyFile = dir.filePath("device.key");
        QFile key(keyFile);
        QVERIFY(key.open(QIODevice::ReadOnly));
        const QByteArray bytes = key.readAll();
        key.close();

        if (fault == "mode 644" || fault == "mode 620") {
            QVERIFY(::chmod(QFile::encodeName(keyFile).constData(), fault == "mode 644" ? 0644 : 0620) == 0);
        } else if (fault == "31 bytes" || fault == "33 bytes") {
            QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The accepted length is 32: the rows use the real key one byte short and one byte too
            // long, so nothing but the length is wrong.
            key.write(fault == "31 bytes" ? bytes.left(31) : bytes + 'x');
            key.close();
        } else if (fault == "symlink") {
            // The link leads to the intact key, so a check that followed it would find nothing to
            // object to.
            QVERIFY(QFile::rename(keyFile, dir.filePath("elsewhere.key")));
            QVERIFY(QFile::link(dir.filePath("elsewhere.key"), keyFile));
        } else if (fault == "folder") {
            QVERIFY(QFile::remove(keyFile));
            QVERIFY(QDir().mkdir(keyFile));
        } else if (fault == "owner") {
            // Without root the row is skipped and does not fail.
            if (::geteuid() != 0)
                QSKIP("giving a file to another user needs root");
            QVERIFY(::chown(QFile::encodeName(keyFile).constData(), 65534, 65534) == 0);
        }
        struct stat was;
        // lstat() looks at the link itself, not at its target, so in the symlink row a replaced
        // link would be noticed.
        QVERIFY(::lstat(QFile::encodeName(keyFile).constData(), &was) == 0);
        TQSecretBox::setKeyFolder(dir.path()); // forget the key read before

        // Unsafe is kept apart from Missing: a missing key may be made anew when something is
        // sealed, but a file that is there must stay.
        QCOMPARE(TQSecretBox::keyState(), TQSecretBox::KeyState::Unsafe);
        // Opening gives two warnings, one about the key file and one about the value; sealing
        // below gives only the first.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("neither used nor replaced"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QVERIFY(TQSecretBox::open(sealed, &ok).isEmpty());
        QVERIFY(!ok);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("neither used nor replaced"));
        QVERIFY(TQSecretBox::seal(QStringLiteral("other"), &ok).isEmpty());
        QVERIFY(!ok);
        struct stat now;
        QVERIFY(::lstat(QFile::encodeName(keyFile).constData(), &now) == 0);
        // A file created in its place would normally show another inode; mode and size show a
        // repair or a rewrite of the existing one.
        QCOMPARE(now.st_ino, was.st_ino);
        QCOMPARE(now.st_mode, was.st_mode);
        QCOMPARE(now.st_size, was.st_size);
    }

    void secretBoxRejectsTamperedValues_data()
    {
        // An index into the decoded bytes; -1 stands for the last one.
        QTest::addColumn<int>("flipAt");
        QTest::newRow("nonce") << 0;
        QTest::newRow("ciphertext") << 14;
        QTest::newRow("tag") << -1;
    }

    void secretBoxRejectsTamperedValues()
    {
        QFETCH(int, flipAt);
        QTemporaryDir dir;
        TQSecretBox::setKeyFolder(dir.path());
        bool ok = false;
        const QString sealed = TQSecretBox::seal(QStringLiteral("pass-word"), &ok);
        QVERIFY(ok);
        // The unchanged value opens, so the failure below is due to the flipped bit.
        QCOMPARE(TQSecretBox::open(sealed), QStringLiteral("pass-word"));
        // The prefix "tqenc1:" is 7 characters long; what follows is Base64.
        QByteArray raw = QByteArray::fromBase64(sealed.mid(7).toLatin1());
        const int at = flipAt < 0 ? raw.size() - 1 : flipAt;
        // Flipping one bit in the nonce, the text or the tag must make the whole value unreadable:
        // the result is empty, not a slightly wrong password.
        raw[at] = char(raw[at] ^ 0x01);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QVERIFY(TQSecretBox::open(QStringLiteral("tqenc1:") + QString::fromLatin1(raw.toBase64())).isEmpty());
    }

    void copyKeepsTheRecord()
    {
        TQDevice a;
        // The numeric fields get different values (5, 2, 7, 9, 1, 32), so a copy that mixed up two
        // of them would not go unnoticed in the fields compared.
        a.ID = 5;
        a.Name = QStringLiteral("n");
        a.Address = QStringLiteral("a");
        a.DeviceID = QStringLiteral("id");
        a.IDType = 2;
        a.Port = 7;
        a.User = QStringLiteral("u");
        a.Password = QStringLiteral("p");
        a.ChannelNum = 9;
        a.FactoryType = 1;
        a.IsVirtualDevice = true;
        a.IDServer = QStringLiteral("srv");
        a.VirtualCapacity = 32;
        TQDevice b(a);
        QCOMPARE(b.parent(), nullptr);
        QCOMPARE(b.m_type, int(TQModel_Base::DeviceType));
        QCOMPARE(b.ID, qint64(5));
        QCOMPARE(b.Password, QStringLiteral("p"));
        QCOMPARE(b.IDServer, QStringLiteral("srv"));
        QCOMPARE(b.VirtualCapacity, 32);
        TQDevice c;
        // -1 marks a device that has no row yet; addDevice() replaces it with a positive ID.
        QCOMPARE(c.ID, qint64(-1));
        QCOMPARE(c.m_checkState, uchar(0));
        // Assignment is separate from the copy constructor and has to carry the fields over by
        // itself.
        c = a;
        QCOMPARE(c.Name, QStringLiteral("n"));
        QCOMPARE(c.IsVirtualDevice, true);
        QCOMPARE(c.FactoryType, 1);
    }
};

// No GUI application is created, so this test runs without a display.
QTEST_GUILESS_MAIN(TstModelDeviceTable)
#include "tst_model_devicetable.moc"
