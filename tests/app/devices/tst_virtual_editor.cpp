// The virtual device editor over a real database (devices D1, D2, D3 of the
// account tests' fixture, channel counts set per test): what Import and
// Import All add and report, names refused, deletions with their marks on
// the stored devices, and what Yes hands over or a close takes back.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Device_Add_Virtual.h"
#include "ui_Widget_Device_Group_Input.h"

#include <TQRealDeviceTree.h>
#include <TQVirtualChannel.h>
#include <TQVirtualDeviceTree.h>
#include <Widget_Device_Add_Virtual.h>
#include <Widget_Device_Group_Input.h>

#include <TQDevHubServices.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Enters the name and presses Yes in the name dialog. A frame whose main widget is of another type
// is closed unanswered, so no name reaches the editor and the test's later checks fail.
void answerName(Dialog_Base* frame, const QString& name)
{
    auto* input = qobject_cast<Widget_Device_Group_Input*>(frame->getMainWidget());
    if (!input) {
        frame->closeDialog();
        return;
    }
    input->form()->InputLineEdit->setText(name);
    input->form()->YesBtn->click();
}

// Builds the member list for a stored virtual device from zero-based channels, with from included
// and to left out: (d, 0, 28) gives 28 pairs, channels 0 to 27. Equal bounds give an empty list.
QList<QPair<TQDevice*, int>> channelsOf(TQDevice* d, int from, int to)
{
    QList<QPair<TQDevice*, int>> out;
    for (int c = from; c < to; ++c)
        out.append({d, c});
    return out;
}

// The editor with shortcuts to its two trees. The widget must be declared before ui, because ui is
// initialised from widget.form(). Leaving the scope destroys the widget, which deleteMarks uses as
// the close.
struct Editor
{
    Widget_Device_Add_Virtual widget;
    Ui_Widget_Device_Add_Virtual* ui = widget.form();
    TQRealDeviceTree* real() const { return ui->m_pTreeRealDev; }
    TQVirtualDeviceTree* virt() const { return ui->m_pTreeVirtualDev; }

    // Makes a row of the real tree current: the device itself when channel is negative, otherwise
    // its zero-based child. An unknown device name leaves the selection as it was, while a channel
    // past the end clears it, since child() then returns null.
    void selectReal(const QString& device, int channel = -1)
    {
        for (int i = 0; i < real()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = real()->topLevelItem(i);
            if (item->text(0) == device)
                real()->setCurrentItem(channel < 0 ? item : item->child(channel));
        }
    }
    // Finds a virtual device by the text of its row, so after a rename only the new name matches.
    // Returns null when no row has the name; members() checks for that, the tests that chain
    // child() onto it do not.
    QTreeWidgetItem* virtualItem(const QString& name) const
    {
        for (int i = 0; i < virt()->topLevelItemCount(); ++i)
            if (virt()->topLevelItem(i)->text(0) == name)
                return virt()->topLevelItem(i);
        return nullptr;
    }
    // Texts of the member rows in tree order. A missing device and a device without members both
    // give an empty list, so use virtualItem() where the difference matters.
    QStringList members(const QString& name) const
    {
        QStringList out;
        if (QTreeWidgetItem* item = virtualItem(name))
            for (int j = 0; j < item->childCount(); ++j)
                out << item->child(j)->text(0);
        return out;
    }
    // Presses Import and returns the messages of that press alone, because the counter is created
    // just before the click. Comparing the whole list also catches an extra message.
    QStringList importAndTell()
    {
        ToastCounter toasts;
        ui->m_pBtnImport->click();
        return toasts.texts();
    }
};

} // namespace

// The tests build their state in the same order: environment, numbered texts, login, devices, and
// the editor last, so it opens on the devices as prepared. Locals are destroyed in reverse, so the
// editor goes before the environment it works on.
class TstVirtualEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. Registering the same type
    // again only returns the existing id.
    void init() { qRegisterMetaType<TQDevice*>(); }

    // Without a virtual device the editor offers one, which Yes hands over
    // without members; Import with nothing chosen on the left says so.
    void noVirtualDevice()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        Editor e;
        QCOMPARE(e.virt()->topLevelItemCount(), 1);
        QCOMPARE(e.virt()->topLevelItem(0)->text(0), QStringLiteral("t584"));
        QCOMPARE(e.real()->topLevelItemCount(), 3);
        // Child 1 is the second channel: the text t1489 followed directly by its one-based number
        // 2.
        QCOMPARE(e.real()->topLevelItem(0)->child(1)->text(0), QStringLiteral("t14892"));
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("t531")});

        // The spy has to exist before the click to record the signal. Argument 0 is the result
        // code, argument 1 the result object.
        QSignalSpy done(&e.widget, &Widget_DialogBase::doneRequest);
        e.ui->m_pBtnOk->click();
        QCOMPARE(done.count(), 1);
        QCOMPARE(done[0][0].toInt(), int(ResultAccepted));
        // The test takes over the result object here; the devices in its list are deleted
        // separately at the end.
        std::unique_ptr<VirtualDevicesResult> result(qobject_cast<VirtualDevicesResult*>(done[0][1].value<QObject*>()));
        QVERIFY(result);
        QCOMPARE(result->devices.size(), 1);
        TQDevice* fresh = result->devices.first();
        QCOMPARE(fresh->ID, qint64(-1));
        QVERIFY(fresh->IsVirtualDevice);
        QVERIFY(fresh->GetVirtualChsList().isEmpty());
        qDeleteAll(result->devices);
    }

    // 16 channels into 60 members: the first four fit; then the device is
    // full. A device already in, one of its channels, one channel more.
    void importReports()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
        TQDevice* d2 = deviceNamed(QStringLiteral("D2"));
        TQDevice* d3 = deviceNamed(QStringLiteral("D3"));
        d1->ChannelNum = 16;
        d2->ChannelNum = 32;
        d3->ChannelNum = 32;
        // 32 + 28 = 60 members, which leaves room for 4 of D1's 16 channels under the limit of 64.
        QVERIFY(storeVirtual(QStringLiteral("V"), channelsOf(d2, 0, 32) + channelsOf(d3, 0, 28)));
        Editor e;
        QCOMPARE(e.members(QStringLiteral("V")).size(), 60);
        e.selectReal(QStringLiteral("D1"));
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("4t597")});
        // Skips the 60 stored members: new ones are appended behind them in channel order.
        QCOMPARE(e.members(QStringLiteral("V")).mid(60),
                 (QStringList{"t1489(D1_1)", "t1489(D1_2)", "t1489(D1_3)", "t1489(D1_4)"}));
        // One message in three pieces: t592, the limit 64 and t593. With 64 members the full
        // device is reported, although 4 of D1's channels are already in it.
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("t59264t593")});

        {
            // The answer is set up before the click that opens the dialog.
            NextModal modal([](Dialog_Base* f) { answerName(f, QStringLiteral("W")); });
            e.ui->m_pBtnAdd->click();
            QCOMPARE(modal.title, QStringLiteral("t585"));
        }
        // The added device becomes the current row, so the imports below go into W without
        // selecting it.
        QCOMPARE(e.virt()->currentItem()->text(0), QStringLiteral("W"));
        // Changed after the editor was built with 32 channels for D3. The expected 2 shows that
        // the import goes by the device's count at that moment.
        d3->ChannelNum = 2;
        e.selectReal(QStringLiteral("D3"));
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("2t597")});
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("t594")});
        // Index 4 is the fifth channel, listed below as D1_5. A single channel has its own
        // messages for added and already present, t596 and t595, apart from t597 and t594 for a
        // whole device.
        e.selectReal(QStringLiteral("D1"), 4);
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("t596")});
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("t595")});
        QCOMPARE(e.members(QStringLiteral("W")), (QStringList{"t1489(D3_1)", "t1489(D3_2)", "t1489(D1_5)"}));
    }

    // From empty, D1 and D2 bring 32 + 32 = 64 members and nothing of D3 fits. From 64 nothing can
    // be added, and a single message is expected, not one per device.
    void importAll_data()
    {
        QTest::addColumn<int>("membersBefore");
        QTest::addColumn<int>("membersAfter");
        QTest::addColumn<QString>("told");
        QTest::newRow("empty: two devices fill it") << 0 << 64 << "t599";
        QTest::newRow("full: stops at the first") << 64 << 64 << "t598";
    }
    void importAll()
    {
        QFETCH(int, membersBefore);
        QFETCH(int, membersAfter);
        QFETCH(QString, told);
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        QList<QPair<TQDevice*, int>> members;
        for (const char* name : {"D1", "D2", "D3"}) {
            TQDevice* d = deviceNamed(QString::fromLatin1(name));
            d->ChannelNum = 32;
            // For 64 members the size goes 0, 32, 64, so D1 and D2 are taken and D3 is not. For 0
            // no device is taken and V is stored empty.
            if (members.size() < membersBefore)
                members += channelsOf(d, 0, 32);
        }
        QVERIFY(storeVirtual(QStringLiteral("V"), members));
        Editor e;
        ToastCounter toasts;
        e.ui->m_pBtnImportAll->click();
        QCOMPARE(toasts.texts(), QStringList{told});
        QCOMPARE(e.members(QStringLiteral("V")).size(), membersAfter);
    }

    void names()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
        TQDevice* a = storeVirtual(QStringLiteral("A"), {{d1, 0}});
        TQDevice* b = storeVirtual(QStringLiteral("B"), {{d1, 1}});
        QVERIFY(a && b);
        Editor e;
        // Both another device's name and the device's own present name are refused. The refusal
        // leaves the row as A, so the second pass finds it again.
        for (const QString& taken : {QStringLiteral("B"), QStringLiteral("A")}) {
            e.virt()->setCurrentItem(e.virtualItem(QStringLiteral("A")));
            ToastCounter toasts;
            NextModal modal([&](Dialog_Base* f) { answerName(f, taken); });
            e.ui->m_pBtnModify->click();
            QCOMPARE(modal.title, QStringLiteral("t587"));
            QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t586")});
        }
        // A refused name must leave no rename mark on the stored device.
        QVERIFY(!a->VirtualNameChanged);
        {
            ToastCounter toasts;
            NextModal modal([](Dialog_Base* f) { answerName(f, QStringLiteral("B")); });
            e.ui->m_pBtnAdd->click();
            QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t586")});
        }
        // Modify follows the last clicked row: a device yes, a member no.
        QTreeWidgetItem* member = e.virtualItem(QStringLiteral("A"))->child(0);
        // Emitting the signal runs the click handling without a mouse event and does not itself
        // move the current item.
        emit e.virt()->itemClicked(member, 0);
        QVERIFY(!e.ui->m_pBtnModify->isEnabled());
        emit e.virt()->itemClicked(e.virtualItem(QStringLiteral("A")), 0);
        QVERIFY(e.ui->m_pBtnModify->isEnabled());

        {
            NextModal modal([](Dialog_Base* f) { answerName(f, QStringLiteral("Gate")); });
            // Relies on the click just above having enabled Modify: click() does nothing on a
            // disabled button.
            e.virt()->setCurrentItem(e.virtualItem(QStringLiteral("A")));
            e.ui->m_pBtnModify->click();
        }
        // An accepted rename is only noted on the stored device, as a flag and a pending name,
        // while the tree shows the new name at once.
        QVERIFY(a->VirtualNameChanged);
        QCOMPARE(a->VirtualPendingName, QStringLiteral("Gate"));
        QCOMPARE(a->Name, QStringLiteral("A")); // stored only by the receiver
        QVERIFY(e.virtualItem(QStringLiteral("Gate")));
    }

    // Deleting the last member deletes the device at Yes; a close without
    // Yes takes every mark back, and only those the editor set.
    void deleteMarks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes keeps the marks") << true;
        QTest::newRow("Cancel takes them back") << false;
    }
    void deleteMarks()
    {
        QFETCH(bool, yes);
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
        // One and Two share D1's first channel, so deleting it from One must leave it in Two.
        TQDevice* one = storeVirtual(QStringLiteral("One"), {{d1, 0}});
        TQDevice* two = storeVirtual(QStringLiteral("Two"), {{d1, 0}, {d1, 1}});
        QVERIFY(one && two);
        two->GetVirtualChInfo(1)->DelFlag = true; // marked before the editor: not the editor's to clear
        // Declared outside the block because the devices are checked after the editor is gone.
        QList<TQDevice*> handed;
        {
            Editor e;
            e.virt()->setCurrentItem(e.virtualItem(QStringLiteral("One"))->child(0));
            e.ui->m_pBtnDelete->click();
            QVERIFY(!e.virtualItem(QStringLiteral("One")));
            e.virt()->setCurrentItem(e.virtualItem(QStringLiteral("Two"))->child(0));
            e.ui->m_pBtnDelete->click();
            // The second member is still listed although its DelFlag was set before the editor
            // opened.
            QCOMPARE(e.members(QStringLiteral("Two")), QStringList{QStringLiteral("t1489(D1_2)")});
            // One lost its only member, so the device itself is marked. Two still has a row, so
            // only its channel is.
            QVERIFY(one->VirtualDelFlag);
            QVERIFY(two->GetVirtualChInfo(0)->DelFlag);
            QVERIFY(!two->VirtualDelFlag);
            if (yes) {
                QSignalSpy done(&e.widget, &Widget_DialogBase::doneRequest);
                e.ui->m_pBtnOk->click();
                // The result object is deleted at the end of this block; the pointers copied into
                // handed stay valid and are deleted at the end of the test.
                std::unique_ptr<QObject> result(done[0][1].value<QObject*>());
                handed = qobject_cast<VirtualDevicesResult*>(result.get())->devices;
            }
        }
        // Checked after the editor's destruction, which is where the marks are taken back if Yes
        // was not pressed.
        QCOMPARE(one->VirtualDelFlag, yes);
        QCOMPARE(two->GetVirtualChInfo(0)->DelFlag, yes);
        QVERIFY(two->GetVirtualChInfo(1)->DelFlag);
        // One is not handed over, its mark on the stored device stands for the deletion. The list
        // holds Two alone, with the one member left.
        QCOMPARE(handed.size(), yes ? 1 : 0);
        if (yes) {
            QCOMPARE(handed[0]->ID, two->ID);
            QCOMPARE(handed[0]->GetVirtualChsList().size(), 1);
        }
        qDeleteAll(handed);
    }

    // A member open in live view asks first; declined, it stays.
    void memberInUse()
    {
        // Declared first so that the hub outlives the environment and the editor.
        TQDevHubServices hub;
        TQSeamPart<LocatorServices> hubPart{&hub};
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        TQDevice* d1 = deviceNamed(QStringLiteral("D1"));
        TQDevice* v = storeVirtual(QStringLiteral("V"), {{d1, 0}, {d1, 1}});
        QVERIFY(v);
        TQGroupsModel* groups = Model_ServiceLocator::getGroups();
        QCOMPARE(groups->importDevice(v, groups->getDefaultIndex()), 1);
        // Rows are zero-based: V is expected at row 2 of the default group and its first member at
        // row 0 below it. The static_cast that follows is unchecked and holds only for a channel
        // row.
        const QModelIndex placed = groups->childIndex(groups->getDefaultIndex(), 2);
        auto* open = static_cast<TQGroupChannel*>(groups->childIndex(placed, 0).internalPointer());
        // Sets the open state directly, so no live view has to run.
        open->setPreviewStatus(TQGroupChannel::OpenOnline, false);

        Editor e;
        e.virt()->setCurrentItem(e.virtualItem(QStringLiteral("V"))->child(0));
        QString asked;
        {
            NextModal modal([&](Dialog_Base* f) {
                // The text is copied inside the handler, while the box still exists.
                asked = qobject_cast<Widget_ConfirmBox*>(f->getMainWidget())->messageLabel()->text();
                answerBox(f, false);
            });
            e.ui->m_pBtnDelete->click();
        }
        QCOMPARE(asked, QStringLiteral("t589"));
        QCOMPARE(e.members(QStringLiteral("V")).size(), 2);
        QVERIFY(!v->GetVirtualChInfo(0)->DelFlag);
        // The other member is not open: no question.
        e.virt()->setCurrentItem(e.virtualItem(QStringLiteral("V"))->child(1));
        // An empty title afterwards proves that no dialog came. Had one come, it would be answered
        // Yes and the title check would fail.
        NextModal none([](Dialog_Base* f) { answerBox(f, true); });
        e.ui->m_pBtnDelete->click();
        QVERIFY(none.title.isEmpty());
        QVERIFY(v->GetVirtualChInfo(1)->DelFlag);
    }

    // A member whose real device is gone is listed without a name.
    void memberWithoutRealDevice()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        TQDevice* v = storeVirtual(QStringLiteral("V"), {{deviceNamed(QStringLiteral("D1")), 1}});
        QVERIFY(v);
        // Cleared before the editor is built. The channel number comes from the member's own
        // record, so only the name is missing: index 1 gives _2.
        v->GetVirtualChInfo(0)->RealDevice = nullptr;
        Editor e;
        QCOMPARE(e.members(QStringLiteral("V")), QStringList{QStringLiteral("t1489(_2)")});
    }

    // With no virtual device left, Import names the missing target and
    // Import All says only that nothing was added.
    void nothingToImportInto()
    {
        UserRightsEnv env;
        NumberedTexts texts;
        QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
        Editor e;
        // The only row is the device the editor offered by itself; deleting it brings no
        // replacement.
        e.virt()->setCurrentItem(e.virt()->topLevelItem(0));
        e.ui->m_pBtnDelete->click();
        QCOMPARE(e.virt()->topLevelItemCount(), 0);
        // A channel is chosen on the left so that the missing target is the only obstacle; with
        // nothing chosen there, Import answers t531 instead.
        e.selectReal(QStringLiteral("D2"), 0);
        QCOMPARE(e.importAndTell(), QStringList{QStringLiteral("t590")});
        ToastCounter toasts;
        e.ui->m_pBtnImportAll->click();
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("t598")});
    }
};

// Supplies main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstVirtualEditor)
#include "tst_virtual_editor.moc"
