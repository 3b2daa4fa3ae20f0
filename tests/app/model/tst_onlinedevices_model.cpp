// The LAN-search result model: one unsaved device per answer, the five
// columns, the hover row, clearing under a view's selection, and the model
// and the message hub as the service locator makes them.
#include "DevHubFixture.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_ServiceLocator.h>
#include <QTQSdkRecords.h>
#include <TQDeviceTable.h>
#include <TQModelServices.h>
#include <TQOnlineDevicesModel.h>

#include <QBrush>
#include <QFile>
#include <QItemSelectionModel>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// Copies without a closing NUL, at most as many bytes as the field holds. A shorter text ends
// properly only if the field was zeroed before; a text of N bytes or more fills it to the end.
template <size_t N>
void copyText(char (&field)[N], const char* text)
{
    std::memcpy(field, text, std::min(std::strlen(text), N));
}

// Builds one search answer as a device would send it. Fields without a parameter stay zero.
SearchDevRsp answer(const char* ip, quint16 port, quint32 channels, const char* type = "DVR",
                    const char* id = "")
{
    SearchDevRsp a;
    // Has to come before the copyText() calls, which rely on the zeroes to end their texts.
    std::memset(&a, 0, sizeof a);
    copyText(a.ip, ip);
    a.port = port;
    a.channelCount = channels;
    copyText(a.devType, type);
    copyText(a.deviceId, id);
    return a;
}

// One row as the view would show it: the display text of each column from left to right.
QStringList row(const QAbstractItemModel& m, int r)
{
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c)
        out << m.data(m.index(r, c)).toString();
    return out;
}

// A language file whose texts 525 to 529 are the given titles.
class Titles
{
public:
    // Texts are numbered by their position in the file, counted from 0. The loop writes t0 to t524
    // as filler, so the first title becomes 525 and the fifth 529. The titles go into the XML as
    // they are, so they must not contain characters such as & or <.
    explicit Titles(const QString& dir, const QStringList& titles)
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root>");
        for (int i = 0; i < 525; ++i)
            xml += QStringLiteral("<string>t%1</string>").arg(i);
        for (const QString& t : titles)
            xml += QStringLiteral("<string>%1</string>").arg(t);
        xml += QStringLiteral("</root>");
        // The first title is part of the file name, so the list must not be empty, and two
        // languages in one folder need different first titles.
        QFile f(dir + QStringLiteral("/lang-") + titles.first() + QStringLiteral(".xml"));
        if (f.open(QIODevice::WriteOnly))
            f.write(xml.toUtf8());
        // Closing writes out the buffered text; the loader on the next line opens the file by name
        // and would otherwise find it short or empty.
        f.close();
        InitXmlLanguage(f.fileName());
    }
    ~Titles() { UnInitXmlLanguage(); }
};

} // namespace

// Most tests give the model a stored check of their own, which replaces the look-up of saved
// devices and needs no database. The last test lets the service locator build the model, with a
// real device table, language files and the message hub.
class TestOnlineDevicesModel : public QObject
{
    Q_OBJECT

private slots:
    void answersBecomeRows_data();
    void answersBecomeRows();
    void sameDeviceTwiceGivesTwoRows();
    void textFieldsStopAtTheirEnd();
    void indexesAndHoverRow();
    void clearUnderASelection();
    void madeByTheServiceLocator();
};

// The device type must match the whole text to give factory type 1: "JZ-DVR" does, while the
// longer "JZ-DVR2" falls back to 0 like any unknown or empty type.
void TestOnlineDevicesModel::answersBecomeRows_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("factoryType");
    QTest::newRow("this family") << QByteArray("DVR") << 0;
    QTest::newRow("second family") << QByteArray("JZ-DVR") << 1;
    QTest::newRow("only exactly that text") << QByteArray("JZ-DVR2") << 0;
    QTest::newRow("no type") << QByteArray("") << 0;
}

void TestOnlineDevicesModel::answersBecomeRows()
{
    QFETCH(QByteArray, type);
    QFETCH(int, factoryType);

    TQOnlineDevicesModel model;
    // The model hands the check a device whose address is already filled in, and its answer
    // becomes the Yes or No of column 1.
    model.setStoredCheck([](TQDevice* d) { return d->Address == QLatin1String("10.1.1.2"); });
    const SearchDevRsp a = answer("10.1.1.2", 6036, 16, type.constData(), "P2P-ID-7");
    model.addDevice(&a);

    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 5);
    // In order: row number from 1, already stored, address, port, number of channels.
    QCOMPARE(row(model, 0), (QStringList{"1", "Yes", "10.1.1.2", "6036", "16"}));
    // Any column of a row leads to the same device; column 3 is as good as column 0.
    TQDevice* d = model.devFromIndex(model.index(0, 3));
    QVERIFY(d);
    QCOMPARE(d->FactoryType, factoryType);
    // The ID sent by the device is kept as search text. DeviceID stays empty, as checked below,
    // and the ID of -1 marks a device that is not in the database.
    QCOMPARE(d->SearchText, QStringLiteral("P2P-ID-7"));
    QCOMPARE(d->ID, qint64(-1));
    QVERIFY(d->Name.isEmpty());
    QVERIFY(d->DeviceID.isEmpty());
    QCOMPARE(d->IDType, 0);
    // Without a QObject parent nobody else deletes the device, so the model has to;
    // clearUnderASelection() checks that it does.
    QVERIFY(!d->parent());
}

// Answers are not merged: the same answer given twice makes two rows with two separate device
// objects.
void TestOnlineDevicesModel::sameDeviceTwiceGivesTwoRows()
{
    TQOnlineDevicesModel model;
    model.setStoredCheck([](TQDevice*) { return false; });
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    const SearchDevRsp a = answer("192.0.2.5", 9000, 4);
    model.addDevice(&a);
    model.addDevice(&a);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(inserted.size(), 2);
    // The signal's arguments are parent, first row and last row. The second insertion must
    // announce row 1 to row 1, or an attached view would show the wrong lines.
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), 1);
    QCOMPARE(row(model, 1), (QStringList{"2", "No", "192.0.2.5", "9000", "4"}));
    QVERIFY(model.devFromIndex(model.index(0, 0)) != model.devFromIndex(model.index(1, 0)));
    // A null answer is ignored and adds no row.
    model.addDevice(nullptr);
    QCOMPARE(model.rowCount(), 2);
}

void TestOnlineDevicesModel::textFieldsStopAtTheirEnd()
{
    // A device that fills its fields to the last byte, without a NUL.
    SearchDevRsp a = answer("", 1, 1);
    // Every byte is overwritten, so there is no NUL left in the three fields. The model has to
    // stop at the field's size; reading on to the next NUL would run into the neighbouring fields
    // and give longer texts than expected below.
    std::memset(a.ip, '1', sizeof a.ip);
    std::memset(a.devType, 'J', sizeof a.devType);
    std::memset(a.deviceId, 'x', sizeof a.deviceId);
    TQOnlineDevicesModel model;
    model.setStoredCheck([](TQDevice*) { return false; });
    model.addDevice(&a);
    TQDevice* d = model.devFromIndex(model.index(0, 0));
    QCOMPARE(d->Address, QString(int(sizeof a.ip), QLatin1Char('1')));
    QCOMPARE(d->SearchText, QString(int(sizeof a.deviceId), QLatin1Char('x')));
    // A type made of nothing but J is not the known text, so it counts as the default family.
    QCOMPARE(d->FactoryType, 0);
}

void TestOnlineDevicesModel::indexesAndHoverRow()
{
    TQOnlineDevicesModel model;
    model.setStoredCheck([](TQDevice*) { return false; });
    const SearchDevRsp a = answer("192.0.2.1", 1, 1);
    const SearchDevRsp b = answer("192.0.2.2", 2, 2);
    model.addDevice(&a);
    model.addDevice(&b);

    // Two rows and five columns: the first row and the first column past the end must give invalid
    // indexes.
    QVERIFY(!model.index(2, 0).isValid());
    QVERIFY(!model.index(0, 5).isValid());
    QVERIFY(!model.devFromIndex(QModelIndex()));
    QVERIFY(!model.data(QModelIndex()).isValid());
    // Has the same two rows and five columns, so row and column of its index are in range here
    // too. The model must notice that the index belongs to another model.
    QStandardItemModel other(2, 5);
    QVERIFY(!model.devFromIndex(other.index(0, 0)));
    QCOMPARE(model.devFromIndex(model.index(1, 4))->Address, QStringLiteral("192.0.2.2"));
    // The model answers the display role but not the edit role, and has titles for columns 0 to 4
    // of the horizontal header and none for the vertical one.
    QVERIFY(!model.data(model.index(0, 2), Qt::EditRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(5, Qt::Horizontal).isValid());

    model.hoverRow = 1;
    QVERIFY(!model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    const QBrush hover = model.data(model.index(1, 3), Qt::BackgroundRole).value<QBrush>();
    QCOMPARE(hover.color(), QColor(251, 251, 194, 255));
    // A default brush has no pattern and paints nothing, so the style is checked as well as the
    // colour.
    QCOMPARE(hover.style(), Qt::SolidPattern);
}

// Clearing frees the devices while a selection still refers to their rows. The test checks that
// the reset reaches the selection and that no device outlives it.
void TestOnlineDevicesModel::clearUnderASelection()
{
    TQOnlineDevicesModel model;
    model.setStoredCheck([](TQDevice*) { return false; });
    const SearchDevRsp a = answer("192.0.2.1", 1, 1);
    model.addDevice(&a);
    model.addDevice(&a);
    QItemSelectionModel selection(&model);
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A QPointer turns null when its object is destroyed, so the devices can be checked after the
    // model has dropped them.
    QPointer<TQDevice> first = model.devFromIndex(model.index(0, 0));
    QPointer<TQDevice> second = model.devFromIndex(model.index(1, 0));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.clearModel();
    // One reset for the whole list. It is also what makes the selection model drop its selection.
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!selection.hasSelection());
    // No event loop runs between the clearing and this line, so the devices must be deleted at
    // once; deleteLater() would leave the pointers set.
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());

    // Rows come again after a new search.
    model.addDevice(&a);
    // Numbering starts at 1 again after the clearing.
    QCOMPARE(row(model, 0).first(), QStringLiteral("1"));
}

// The inner block ends the locator's life first, while the adapter, the services and the database
// it was built on still exist. The check after the block depends on that order.
void TestOnlineDevicesModel::madeByTheServiceLocator()
{
    ModelTestDb db;
    HubFakeAdapter adapter;
    TQSeamPart<TQDeviceAdapter> adapterPart(&adapter);
    {
        TQDevice stored;
        stored.Name = QStringLiteral("yard");
        stored.Address = QStringLiteral("192.0.2.9");
        stored.Port = 6036;
        stored.ChannelNum = 4;
        TQDeviceTable table;
        QCOMPARE(table.addDevice(&stored), int(TQDeviceTable::Stored));
    }
    // Loaded before the services are made, so that the model finds its titles.
    Titles english(db.dir(), {"No.", "Added", "IP", "Port", "Channel"});
    TQModelServices model;
    TQDevHubServices hub;
    TQSeamPart<LocatorServices> modelPart(&model);
    TQSeamPart<LocatorServices> hubPart(&hub);
    {
        Model_ServiceLocator locator;
        locator.createServices();
        QVERIFY(qobject_cast<DevMsgDistributor*>(Model_ServiceLocator::msgDistributor()));
        QCOMPARE(Model_ServiceLocator::msgDistributor()->parent(), &locator);
        // The seam holds the hub as a TQDeviceHub, so the distributor is cast to that base first;
        // with several bases the two addresses may differ.
        QCOMPARE(&TQSeam<TQDeviceHub>::one(), static_cast<TQDeviceHub*>(Model_ServiceLocator::msgDistributor()));
        TQOnlineDevicesModel* model = Model_ServiceLocator::getOnlineDevices();
        QVERIFY(model);
        QCOMPARE(model->parent(), &locator);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Added"));

        const SearchDevRsp known = answer("192.0.2.9", 6036, 4);
        // The same address with another port is another device: 6036 is found in the table and
        // shows Yes, 6037 is not and shows No.
        const SearchDevRsp otherPort = answer("192.0.2.9", 6037, 4);
        model->addDevice(&known);
        model->addDevice(&otherPort);
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("Yes"));
        QCOMPARE(model->data(model->index(1, 1)).toString(), QStringLiteral("No"));

        // Another language: the titles follow when the page asks again.
        Titles german(db.dir(), {"Nr.", "Vorhanden", "IP-Adresse", "Anschluss", "Kanäle"});
        // The model keeps the titles it has read, so loading another language does not change them
        // by itself.
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Added"));
        // Returns the same model, not a new one, and has it read its titles again. The two rows
        // found so far must survive this.
        QCOMPARE(Model_ServiceLocator::getOnlineDevsModel(), model);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vorhanden"));
        QCOMPARE(model->rowCount(), 2);
    }
    // The hub leaves the sessions' seam as it is destroyed.
    QVERIFY(TQSeam<TQDeviceHub>::isEmpty());
}

// The class is declared in this .cpp file, so the moc output is included below; without it the
// meta-object code would be missing when linking.
QTEST_MAIN(TestOnlineDevicesModel)
#include "tst_onlinedevices_model.moc"
