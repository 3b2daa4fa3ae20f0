// The local recording status table: where a new row goes, what the columns
// and the header show, reports replacing each other, ticks and the switch
// of the ticked channels, the tick delegate, and reports about channels
// that went away.
#include <DeviceTestSupport.h>
#include <GroupTreeFixture.h>
#include <StorageTestSupport.h>

#include <LocalRecordServices.h>
#include <QTableDiskDelegate.h>
#include <TQLocalRecordRunningInfoModel.h>
#include <TQLocalRecordScheduleTable.h>
#include <TQLocalRecordStrategy.h>
#include <TQLocalRecordStrategyTable.h>
#include <TQRecordScheModelManager.h>
#include <TqTableView.h>
#include <Widget_local_record_RunningInfo.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QThread>
#include <QtTest>

using namespace treefix;

namespace {

// Groups, group devices and channels in memory, named "G1/D1/3" by group,
// device and channel number.
class Channels
{
public:
    ~Channels() { qDeleteAll(m_groups); }

    // Makes a new channel on each call, even for a path used before, while groups and devices are
    // made once and reused. The path needs all three parts, since at() does not accept a missing
    // one.
    TQGroupChannel* get(const QString& path)
    {
        const QStringList parts = path.split(QChar('/'));
        // operator[] enters a null pointer for an unknown name, and the reference lets the code
        // below fill that same entry.
        TQGroup*& group = m_groupByName[parts.at(0)];
        if (!group) {
            group = new TQGroup(parts.at(0), 0, nullptr);
            m_groups << group;
        }
        // The key includes the group's name, so D1 in G1 and D1 in G2 are two devices.
        TQGroupDevice*& device = m_deviceByName[parts.at(0) + parts.at(1)];
        if (!device) {
            // The null entry made above already counts, so the first device gets 1 * 100 + 1 =
            // 101. A second device in a second group gets 202, and one added to the first group
            // after that 203. The device count grows each time, so no ID repeats.
            device = new TQGroupDevice(parts.at(1), int(m_groups.size() * 100 + m_deviceByName.size()), group);
            group->toList()->append(device);
        }
        const ushort no = ushort(parts.at(2).toUInt());
        // The whole path serves as the channel's name, which is why the name column shows
        // "Lobby/NVR/3".
        auto* channel = new TQGroupChannel(path, no, device->ID, no, device);
        channel->ID = ++m_nextId;
        device->getChannels()->append(channel);
        m_byChannel.insert(channel, path);
        return channel;
    }
    // Uses the pointer as a key without following it; a channel that get() did not make gives an
    // empty string.
    QString pathOf(TQGroupChannel* channel) const { return m_byChannel.value(channel); }

private:
    QList<TQGroup*> m_groups;
    QHash<QString, TQGroup*> m_groupByName;
    QHash<QString, TQGroupDevice*> m_deviceByName;
    QHash<TQGroupChannel*, QString> m_byChannel;
    qint64 m_nextId = 0;
};

// code ends up in the verdict column (7) and status in the status column (8). A new object is made
// for each call.
LocalRecordResults* report(int code, int status)
{
    return new LocalRecordResults{code, status};
}

// Both picture helpers render at 14 by 14, so that their images can be compared pixel by pixel.
QImage pictureOf(const QVariant& icon)
{
    return qvariant_cast<QIcon>(icon).pixmap(QSize(14, 14)).toImage();
}

// Picture 0 is the empty box, 1 the ticked one and 2 the box with a square for "some rows". This
// is not the order of Qt::CheckState, where 2 means checked.
QImage checkBox(int n)
{
    return QIcon(QStringLiteral(":/icons/res/gray1/CheckBox_%1.png").arg(n)).pixmap(QSize(14, 14)).toImage();
}

// Carries just the signal, with the same arguments as the model's slot, so that a test can emit it
// from another thread.
class Reporter : public QObject
{
    Q_OBJECT
signals:
    void localRecordStatusChanegeReq(TQGroupChannel* channel, LocalRecordResults* result);
};

} // namespace

// There is no per-test setup here: each test builds its own channels and model as locals. Those
// that need toasts or stored data also create a TreeTestEnv, ahead of everything that uses it.
class TstRecordStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        storageTestHome();
        QVERIFY(loadEnglishTexts());
    }

    void insertionPlaces_data();
    void insertionPlaces();
    void columns();
    void updatesKeepTheVerdict();
    void headerFollowsTheTicks();
    void tickDelegate();
    void ticksByClicks_data();
    void ticksByClicks();
    void tickPictures();
    void startAndStopTicked();
    void startFollowsTicksMadeElsewhere();
    void freshStartFromTheStrategies();
    void reportsAboutChannelsThatWentAway();
};

// Rows of one device stay together, ordered by channel number. A new device goes behind the last
// row of its group, and a new group goes to the end. The starting lists already follow this order,
// since they are inserted through the same method.
void TstRecordStatus::insertionPlaces_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("3 between 1 and 5") << QStringList({"G1/D1/1", "G1/D1/5"}) << "G1/D1/3"
                                       << QStringList({"G1/D1/1", "G1/D1/3", "G1/D1/5"});
    // 9 is the highest number of D1, yet it must not land at the end of the table, where G2
    // stands.
    QTest::newRow("after the device's last") << QStringList({"G1/D1/1", "G1/D1/5", "G2/D3/0"}) << "G1/D1/9"
                                             << QStringList({"G1/D1/1", "G1/D1/5", "G1/D1/9", "G2/D3/0"});
    QTest::newRow("before the device's first") << QStringList({"G1/D1/1", "G1/D1/5"}) << "G1/D1/0"
                                               << QStringList({"G1/D1/0", "G1/D1/1", "G1/D1/5"});
    // D2 has no row to sort against, so the place comes from the group: behind G1's last row and
    // before G2.
    QTest::newRow("a new device after its group") << QStringList({"G1/D1/1", "G2/D3/1"}) << "G1/D2/1"
                                                  << QStringList({"G1/D1/1", "G1/D2/1", "G2/D3/1"});
    // D2's block starts at row 1; channel 0 goes in front of its channel 4 but stays behind D1.
    QTest::newRow("a device listed further down") << QStringList({"G1/D1/1", "G1/D2/4", "G2/D3/1"}) << "G1/D2/0"
                                                  << QStringList({"G1/D1/1", "G1/D2/0", "G1/D2/4", "G2/D3/1"});
    QTest::newRow("a new group at the end") << QStringList({"G1/D1/1"}) << "G2/D3/2"
                                            << QStringList({"G1/D1/1", "G2/D3/2"});
    QTest::newRow("the first row") << QStringList() << "G1/D1/1" << QStringList({"G1/D1/1"});
}

void TstRecordStatus::insertionPlaces()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, added);
    QFETCH(QStringList, order);
    Channels channels;
    // No model tester here: the number column renumbers the rows below an
    // insertion, which the tester takes for changed data.
    TQLocalRecordRunningInfoModel model(nullptr);
    for (const QString& r : rows)
        model.insertNewRow(channels.get(r), report(-1, RecordStopped));
    // Comes from the same Channels object, so the new channel shares its group and device objects
    // with the rows already there.
    TQGroupChannel* channel = channels.get(added);
    model.insertNewRow(channel, report(-1, RecordStopped));
    QStringList got;
    // Turns the model's channels back into paths, so that a failure names the rows instead of
    // printing pointers.
    for (TQGroupChannel* c : model.channels())
        got << channels.pathOf(c);
    QCOMPARE(got, order);
    // A second report never adds a second row.
    model.insertNewRow(channel, report(0, RecordRecording));
    QCOMPARE(model.rowCount(), order.size());
    // Row numbers follow the rows.
    QCOMPARE(model.index(order.size() - 1, 0).data().toInt(), order.size());
}

void TstRecordStatus::columns()
{
    Channels channels;
    TQLocalRecordRunningInfoModel model(nullptr);
    TQGroupChannel* cam = channels.get("Lobby/NVR/3");
    // A local lent to the channel by pointer, as is the strategy below; both pointers are cleared
    // again before the test ends.
    TQDevice device;
    device.Address = QStringLiteral("10.0.0.9");
    cam->m_device = &device;
    TQLocalRecordStrategy sub;
    sub.LocalRecordStreamType = 1;
    cam->m_recordStrategy = &sub;
    // The device and the strategy are attached before the row is inserted, so that the address and
    // stream cells have something to read.
    model.insertNewRow(cam, report(0, RecordDeviceOffline));
    QCOMPARE(model.columnCount(), 9);
    // The first and last headers are texts 493 and 501, nine numbers apart counting both ends, one
    // for each of the nine columns.
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), LoadStringFromID(493));
    QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), LoadStringFromID(501));
    QStringList cells;
    for (int c = 0; c < 9; ++c)
        cells << model.index(0, c).data().toString();
    // Channel numbers start at 0 and are shown from 1, so channel 3 reads "4". Stream type 1 shows
    // text 504, and code 0 shows 506.
    QCOMPARE(cells, QStringList({"1", "Lobby", "NVR", "Lobby/NVR/3", "10.0.0.9", "4", LoadStringFromID(504),
                                 LoadStringFromID(506), LoadStringFromID(513)}));
    // Values outside the known ones.
    sub.LocalRecordStreamType = 7;
    // The channel already has a row, so this report updates it.
    model.insertNewRow(cam, report(9, 42));
    // An unknown stream type leaves its cell empty, while an unknown verdict and an unknown status
    // each have a text of their own.
    QCOMPARE(model.index(0, 6).data().toString(), QString());
    QCOMPARE(model.index(0, 7).data().toString(), LoadStringFromID(508));
    QCOMPARE(model.index(0, 8).data().toString(), LoadStringFromID(517));
    cam->m_recordStrategy = nullptr;
    // No report came in between: the stream cell follows the channel's strategy as it is now, and
    // copes with there being none.
    QCOMPARE(model.index(0, 6).data().toString(), QString());
    // The flags do not announce a tick or an editor, because QTableDiskDelegate draws the tick and
    // switches it on a press.
    QVERIFY(!(model.flags(model.index(0, 0)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)));
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEnabled);
    // The hovered row is a plain field of the model; setting it stands in for the mouse.
    model.hoverRow = 0;
    QCOMPARE(model.index(0, 4).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(251, 251, 194));
    // Dark text on the pale row; the theme's light text would not read there.
    QCOMPARE(model.index(0, 4).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(30, 30, 30));
    // device is destroyed before channels, being declared later, so the channel must let go of it
    // first.
    cam->m_device = nullptr;
}

void TstRecordStatus::updatesKeepTheVerdict()
{
    Channels channels;
    TQLocalRecordRunningInfoModel model(nullptr);
    TQGroupChannel* cam = channels.get("G/D/0");
    // Gives the row a real verdict, without which the next report's -1 would have nothing to keep.
    model.insertNewRow(cam, report(0, RecordRecording));
    // -1 in an update keeps the verdict; the status changes.
    model.insertNewRow(cam, report(-1, RecordAllPathsFull));
    QCOMPARE(model.index(0, 7).data().toString(), LoadStringFromID(506));
    QCOMPARE(model.index(0, 8).data().toString(), LoadStringFromID(515));
    // Of the negative codes -1 is the one that means "keep": -2 replaces the verdict with the
    // failure text.
    model.insertNewRow(cam, report(-2, RecordNoFileName));
    QCOMPARE(model.index(0, 7).data().toString(), LoadStringFromID(508));
    QCOMPARE(model.index(0, 8).data().toString(), LoadStringFromID(516));
}

void TstRecordStatus::headerFollowsTheTicks()
{
    Channels channels;
    TQLocalRecordRunningInfoModel model(nullptr);
    // Fails the test when a change breaks the rules of Qt's item models. It can be used here
    // because rows are added and removed at the end, so no row below needs a new number.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With no rows at all the header shows the empty box, not the one for "all".
    QCOMPARE(pictureOf(model.headerData(0, Qt::Horizontal, Qt::DecorationRole)), checkBox(0));
    TQGroupChannel* a = channels.get("G/D/0");
    TQGroupChannel* b = channels.get("G/D/1");
    model.insertNewRow(a, report(-1, RecordStopped));
    model.insertNewRow(b, report(-1, RecordStopped));
    // A tick may be set through any of these columns and as a plain bool, but it is read back from
    // column 0 alone.
    QVERIFY(model.setData(model.index(0, 3), true, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, 0), true, Qt::CheckStateRole));
    QVERIFY(a->IsChecked && b->IsChecked);
    // A check state, which views read as such (true would be "partly").
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!model.index(0, 1).data(Qt::CheckStateRole).isValid());
    // The header's states are 0 for no row, 1 for all rows and 2 for some; they are also the
    // numbers of the pictures.
    QCOMPARE(model.headerCheckState(), 1);
    QCOMPARE(pictureOf(model.headerData(0, Qt::Horizontal, Qt::DecorationRole)), checkBox(1));
    // Takes a's tick away while b keeps its own, which moves the header from 1 to 2.
    QVERIFY(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(pictureOf(model.headerData(0, Qt::Horizontal, Qt::DecorationRole)), checkBox(2));
    // A partial state ticks nothing.
    QVERIFY(model.setData(model.index(0, 0), Qt::PartiallyChecked, Qt::CheckStateRole));
    QVERIFY(!a->IsChecked);
    // Another role or an invalid index is refused with false, and the ticks stay as they are.
    QVERIFY(!model.setData(model.index(0, 0), true, Qt::DisplayRole));
    QVERIFY(!model.setData(QModelIndex(), true, Qt::CheckStateRole));
    // Removing the only ticked row leaves no tick.
    model.removeitem(b);
    // What remains is a's unticked row, so the header falls back from 2 to 0.
    QCOMPARE(model.headerCheckState(), 0);
    // b has no row any more; removing it again changes nothing.
    model.removeitem(b);
    QCOMPARE(model.rowCount(), 1);
    // The tick lives in the channel: it comes back with the row.
    model.insertNewRow(b, report(-1, RecordStopped));
    // b's row returns ticked next to a's unticked one, which makes "some".
    QCOMPARE(model.headerCheckState(), 2);
}

void TstRecordStatus::tickDelegate()
{
    Channels channels;
    TQLocalRecordRunningInfoModel model(nullptr);
    TQGroupChannel* a = channels.get("G/D/0");
    TQGroupChannel* b = channels.get("G/D/1");
    model.insertNewRow(a, report(-1, RecordStopped));
    model.insertNewRow(b, report(-1, RecordStopped));
    QTableDiskDelegate* delegate = QTableDiskDelegate::getInstance();
    // One delegate is shared by all callers, so it cannot belong to a single view.
    QCOMPARE(QTableDiskDelegate::getInstance(), delegate);
    QStyleOptionViewItem option;
    // In this 60 by 20 cell the point (30, 10) is the middle, where the box is; (55, 10) is on the
    // number to its right, and (2, 2) is an empty corner. All three switch the tick.
    option.rect = QRect(0, 0, 60, 20);
    // Hands the delegate the event a view would pass on; the result tells whether the delegate
    // used it.
    auto press = [&](const QModelIndex& index, QPoint at) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        return delegate->editorEvent(&e, &model, option, index);
    };
    // On the box, and on the number beside it.
    QVERIFY(press(model.index(0, 0), QPoint(30, 10)));
    QVERIFY(a->IsChecked);
    QCOMPARE(model.headerCheckState(), 2);
    QVERIFY(press(model.index(1, 0), QPoint(55, 10)));
    QVERIFY(b->IsChecked);
    QCOMPARE(model.headerCheckState(), 1);
    // A second press on the same row unticks it, so a press switches the tick and does not merely
    // set it.
    QVERIFY(press(model.index(0, 0), QPoint(2, 2)));
    QVERIFY(!a->IsChecked);
    // Other columns and other events are the view's.
    QVERIFY(!press(model.index(0, 3), QPoint(2, 2)));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QVERIFY(!delegate->editorEvent(&release, &model, option, model.index(0, 0)));
    // A click is a press and a release. If the release counted too, each click would undo itself.
    QVERIFY(!a->IsChecked);
}

// Clicks on the status table of the management page, as the operator makes
// them: "0" and "1" on a row's tick, "n0" on the number beside it, "h" on
// the header's tick. After them, which rows are ticked, the header's state
// and whether Start says that nothing is ticked.
void TstRecordStatus::ticksByClicks_data()
{
    // ticks has one character per row, "10" meaning row 0 ticked and row 1 not. header uses the
    // model's numbers: 0 none, 1 all, 2 some.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<int>("header");
    QTest::newRow("one row") << QStringList{"0"} << "10" << 2;
    QTest::newRow("ticked and unticked") << QStringList{"0", "0"} << "00" << 0;
    QTest::newRow("on the number") << QStringList{"n0"} << "10" << 2;
    QTest::newRow("both rows") << QStringList{"0", "1"} << "11" << 1;
    QTest::newRow("both, then one off") << QStringList{"0", "1", "1"} << "10" << 2;
    QTest::newRow("header ticks all") << QStringList{"h"} << "11" << 1;
    QTest::newRow("header again unticks all") << QStringList{"h", "h"} << "00" << 0;
    // From "some" the header's click ticks the rest instead of clearing.
    QTest::newRow("header after one row") << QStringList{"1", "h"} << "11" << 1;
    // The header goes by the rows' state and not by its own clicks: all rows are already ticked,
    // so its first click clears them.
    QTest::newRow("all by rows, header unticks") << QStringList{"0", "1", "h"} << "00" << 0;
}

void TstRecordStatus::ticksByClicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, ticks);
    QFETCH(int, header);
    TreeTestEnv env;
    TreeServices services; // the toast service
    Channels channels;
    TQRecordScheModelManager manager;
    TQLocalRecordRunningInfoModel model(&manager);
    // The channels are in table order, so an index into this array is also the row number.
    TQGroupChannel* rows[] = {channels.get("G/D/0"), channels.get("G/D/1")};
    for (TQGroupChannel* c : rows)
        model.insertNewRow(c, report(-1, RecordStopped));
    Widget_local_record_RunningInfo page(nullptr, &model);
    page.resize(900, 600);
    page.show();
    // The clicks use positions inside the laid-out table, which are settled once the window is up.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    TqTableView* table = page.infoTable();
    for (const QString& click : clicks) {
        if (click == "h") {
            QHeaderView* top = table->horizontalHeader();
            // The middle of section 0, the tick column. The section's position is relative to the
            // viewport, which is also where the click is sent.
            QTest::mouseClick(top->viewport(), Qt::LeftButton, {},
                              QPoint(top->sectionViewportPosition(0) + top->sectionSize(0) / 2, top->height() / 2));
            continue;
        }
        const bool onNumber = click.startsWith('n');
        // The last character is the row, so "0" and "n0" both mean row 0.
        const QRect cell = table->visualRect(model.index(click.right(1).toInt(), 0));
        // Three pixels in from the right edge lies on the number; the centre of the cell lies on
        // the box.
        const QPoint at = onNumber ? QPoint(cell.right() - 3, cell.center().y()) : cell.center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    QString got;
    for (int r = 0; r < 2; ++r) {
        const int state = model.index(r, 0).data(Qt::CheckStateRole).toInt();
        // Compares the channel's own field with what the view reads, since the clicks must change
        // both.
        QCOMPARE(rows[r]->IsChecked, state == Qt::Checked);
        got += state == Qt::Checked ? '1' : '0';
    }
    QCOMPARE(got, ticks);
    QCOMPARE(model.headerCheckState(), header);
    ToastCounter toasts;
    page.startButton()->click();
    // The "nothing ticked" toast has to appear exactly when the header is at 0. contains() leaves
    // room for other toasts.
    QCOMPARE(toasts.texts().contains(LoadStringFromID(502)), header == 0);
    // Start reaches the ticked channels and no others: with "10", row 0 is started and row 1 is
    // not.
    for (int r = 0; r < 2; ++r)
        QCOMPARE(rows[r]->IsStart, ticks.at(r) == '1');
}

// A ticked row draws the ticked box, an unticked one the empty box; the box
// with a square is the header's "some rows" and no row's state.
void TstRecordStatus::tickPictures()
{
    Channels channels;
    TQLocalRecordRunningInfoModel model(nullptr);
    TQGroupChannel* a = channels.get("G/D/0");
    model.insertNewRow(a, report(-1, RecordStopped));
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 24);
    // Paints anew at each call, so it shows the channel's tick as it stands at that moment.
    auto painted = [&] {
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QTableDiskDelegate::getInstance()->paint(&painter, option, model.index(0, 0));
        return image;
    };
    // Whether the picture's pixels lie somewhere in the image.
    auto holds = [](const QImage& image, const QImage& picture) {
        // Same format as the painted image, so that equal colours compare as equal pixels.
        QImage over(picture.size(), QImage::Format_ARGB32_Premultiplied);
        // Tries each place where the whole picture fits, so the test does not depend on where the
        // delegate puts the box. A 14 by 14 picture in the 60 by 24 cell has 47 by 11 places.
        for (int y = 0; y + picture.height() <= image.height(); ++y)
            for (int x = 0; x + picture.width() <= image.width(); ++x) {
                // The picture has to be laid on white first, as the cell was, because its
                // transparent pixels would otherwise differ from the painted ones.
                over.fill(Qt::white);
                // The painter is a temporary that ends with this statement, so the drawing is
                // finished before the comparison.
                QPainter(&over).drawImage(0, 0, picture);
                if (image.copy(x, y, picture.width(), picture.height()) == over)
                    return true;
            }
        return false;
    };
    auto box = [](int n) { return checkBox(n).convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    QVERIFY(holds(painted(), box(0)));
    // Set on the channel directly: the delegate must find the tick when it paints, without a
    // signal from the model.
    a->IsChecked = true;
    const QImage ticked = painted();
    QVERIFY(holds(ticked, box(1)));
    // Qt::Checked has the value 2, which is also the number of the square box, so using a row's
    // check state as a picture number would show the wrong box.
    QVERIFY(!holds(ticked, box(2)));
}

void TstRecordStatus::startAndStopTicked()
{
    TreeTestEnv env;
    TreeServices services; // the toast service
    Channels channels;
    TQRecordScheModelManager manager;
    TQLocalRecordRunningInfoModel model(&manager);
    TQGroupChannel* a = channels.get("G/D/0");
    TQGroupChannel* b = channels.get("G/D/1");
    TQGroupChannel* c = channels.get("G/D/2");
    for (TQGroupChannel* ch : {a, b, c})
        model.insertNewRow(ch, report(-1, RecordStopped));
    {
        // Lives in its own block, so the toast expected here is not seen by the counter further
        // down.
        ToastCounter toasts;
        model.StartCheckedRecord();
        QCOMPARE(toasts.texts(), QStringList({LoadStringFromID(502)}));
        QVERIFY(!a->IsStart && !b->IsStart && !c->IsStart);
    }
    a->IsChecked = true;
    c->IsChecked = true;
    // The ticks were set behind the model's back; this works out the header's state from the
    // channels and stores it.
    model.SetCheckState(model.GetChannelCheckState());
    ToastCounter toasts;
    model.StartCheckedRecord();
    QVERIFY(a->IsStart && !b->IsStart && c->IsStart);
    // b runs without being ticked, so Stop has to leave it running.
    b->IsStart = true;
    model.StopCheckedRecord();
    QVERIFY(!a->IsStart && b->IsStart && !c->IsStart);
    QVERIFY(toasts.texts().isEmpty());
    // The switch is made under the schedule lock, which it gives back.
    QVERIFY(manager.scheduleMutex().tryLock());
    // Undoes the successful tryLock() above, since a mutex must not be destroyed while it is
    // locked.
    manager.scheduleMutex().unlock();
}

// Ticks that reach the channels without the table (the stored schedules
// tick them as they load): Start neither claims that nothing is ticked nor
// leaves the header's picture behind.
void TstRecordStatus::startFollowsTicksMadeElsewhere()
{
    TreeTestEnv env;
    TreeServices services; // the toast service
    Channels channels;
    TQRecordScheModelManager manager;
    TQLocalRecordRunningInfoModel model(&manager);
    TQGroupChannel* a = channels.get("G/D/0");
    TQGroupChannel* b = channels.get("G/D/1");
    for (TQGroupChannel* ch : {a, b})
        model.insertNewRow(ch, report(-1, RecordStopped));
    // Unlike in the test before, the model is not told of these ticks, so Start has to look at the
    // channels themselves.
    a->IsChecked = true;
    b->IsChecked = true;
    ToastCounter toasts;
    model.StartCheckedRecord();
    QVERIFY(toasts.texts().isEmpty());
    QVERIFY(a->IsStart && b->IsStart);
    // Start also brings the header up to date: both rows are ticked, so it becomes 1.
    QCOMPARE(model.headerCheckState(), 1);
}

void TstRecordStatus::freshStartFromTheStrategies()
{
    TreeTestEnv env;
    LocalRecordServices::install();
    const qint64 device = storeDevice("NVR", "10.0.0.1", 5000, 4);
    const qint64 group = storeGroup("Lobby", 0);
    const qint64 placed = placeDevice("NVR-A", device, group, 0, 4);
    TQLocalRecordStrategy day;
    day.Name = QStringLiteral("Day");
    TQLocalRecordStrategyTable strategies;
    QVERIFY(strategies.addRecordStrategy(&day));
    TQLocalRecordScheduleTable rows;
    // Sorted by channel number, so ids.at(i) belongs to channel i. The query object is gone once
    // the lambda returns.
    const QList<QVariant> ids = [&] {
        RawSql sql;
        QList<QVariant> v;
        sql.exec(QStringLiteral("SELECT ID FROM TGroupChannel WHERE GroupDeviceID = ? ORDER BY NO"), {placed});
        while (sql.query().next())
            v << sql.query().value(0);
        return v;
    }();
    QCOMPARE(ids.size(), 4);
    // Stored out of order and without channel 1. The table must sort the rows by itself and leave
    // out the channel that has no strategy.
    for (int i : {3, 0, 2})
        QVERIFY(rows.saveLocalRecordSchedule(ids.at(i).toULongLong(), quint64(day.ID), false, false));
    // Built after the schedule rows are stored. A pointer and not a plain local, so that the tree
    // can be taken down while the manager and the model still exist.
    auto services = std::make_unique<TreeServices>();
    {
        TQRecordScheModelManager manager;
        manager.init();
        TQLocalRecordRunningInfoModel model(&manager);
        // No report has been sent: the three rows come from the strategies the manager loaded.
        QCOMPARE(model.rowCount(), 3);
        QStringList numbers;
        for (int r = 0; r < 3; ++r) {
            numbers << model.index(r, 5).data().toString();
            QCOMPARE(model.index(r, 7).data().toString(), LoadStringFromID(505));
            QCOMPARE(model.index(r, 8).data().toString(), LoadStringFromID(512));
        }
        // Channels 0, 2 and 3, each shown one higher.
        QCOMPARE(numbers, QStringList({"1", "3", "4"}));
        // The channels go first here, while the model still has rows for them.
        services.reset();
    }
}

void TstRecordStatus::reportsAboutChannelsThatWentAway()
{
    TreeTestEnv env;
    const qint64 device = storeDevice("NVR", "10.0.0.1", 5000, 2);
    const qint64 group = storeGroup("Lobby", 0);
    placeDevice("NVR-A", device, group, 0, 2);
    TreeServices services;
    // Taken from the service's tree, because the slot accepts reports about channels it can find
    // there.
    TQGroupChannel* real = services.groups()->toList().first()->devices().first()->m_channels.first();
    TQLocalRecordRunningInfoModel model(nullptr);

    // From the worker's thread, queued.
    Reporter reporter;
    // The connection type is chosen at each emit: from the worker's thread the report is queued
    // for the model's thread, so the rows are changed there.
    QObject::connect(&reporter, &Reporter::localRecordStatusChanegeReq, &model,
                     &TQLocalRecordRunningInfoModel::localRecordStatusChanegeRes);
    // Runs the emit inside the new thread. The lambda refers to locals of this test, so the thread
    // has to finish before they go.
    QThread* worker = QThread::create([&] { emit reporter.localRecordStatusChanegeReq(real, report(0, RecordRecording)); });
    worker->start();
    // A QThread must not be deleted while it runs, hence the wait before the delete.
    QVERIFY(worker->wait(10000));
    delete worker;
    // The queued report is delivered when this thread handles its events, which the macro does
    // while it waits; a plain comparison would still see no row.
    QTRY_COMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 8).data().toString(), LoadStringFromID(509));

    // A report about a channel no longer in the tree is dropped.
    Channels others;
    TQGroupChannel* gone = others.get("G/D/0");
    // gone is a live channel, but it belongs to a separate set that the service's tree does not
    // contain.
    model.localRecordStatusChanegeRes(gone, report(0, RecordRecording));
    QCOMPARE(model.rowCount(), 1);

    // A channel deleted without its row removed takes the row with it.
    Channels mine;
    TQGroupChannel* doomed = mine.get("H/E/0");
    // insertNewRow() takes a channel from outside the tree; the check for belonging to it is made
    // in the slot alone.
    model.insertNewRow(doomed, report(-1, RecordStopped));
    QCOMPARE(model.rowCount(), 2);
    // Taken out of its device's list first, because mine still holds that device and the list
    // would keep a pointer to a deleted channel.
    doomed->getGroupDev()->getChannels()->removeOne(doomed);
    delete doomed;
    // The row is gone as soon as delete returns, without waiting for events.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.channels(), QList<TQGroupChannel*>({real}));
}

// Reporter and the test class both carry Q_OBJECT in this source file, so the moc output for the
// two is compiled in below.
QTEST_MAIN(TstRecordStatus)
#include "tst_record_status.moc"
