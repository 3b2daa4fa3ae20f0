// The byte round trip every page test makes: the page's records are seeded
// on a simulated device with a random pattern of a fixed seed (the fields
// its binding table reads made valid for their controls), the page is shown
// in the device's configuration dialog and queried through the real adapter,
// the test changes one control as the operator would, Save writes, and the
// check says whether the writes differ from the seeds in that control's
// bytes (of the shown channel) and nowhere else. Since a control's bytes
// come from the page's own binding table, show() first holds that table
// against itself and the simulator's layout of the records
// (BindingLayout.h), so that a binding on its neighbour's bytes fails too.
//
//   pagetest::PageEnvironment environment;          // once, in initTestCase
//   pagetest::PageRoundTrip trip("dvr");
//   QString why;
//   QVERIFY2(trip.start(&why), qPrintable(why));
//   auto* page = trip.show<NetworkPage>(6, 7u, &why);
//   QVERIFY2(page, qPrintable(why));
//   pagetest::choose(page->dhcp, 1);
//   QVERIFY2(trip.save(&why), qPrintable(why));
//   QCOMPARE(trip.onlyChanged(page->dhcp), QString());
//
// Fields that the page's rules read but no plain binding shows (custom
// bindings, values a rule must find in a table) are made valid by a Fix.
// The page class is the one the catalogue names for the index on the
// device, as its family registered it.
#pragma once

#include "OperatorHands.h"

#include <DevSim.h>
#include <RecordBinder.h>
#include <RecordPage.h>

#include <QByteArray>
#include <QDebug>
#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

class Model_ServiceLocator;
class ModelTestDb;
class NumberedTexts;
class RecordingHub;
class RemoteConfigDialogBase;
class RemoteSetWidget;
class ScheduleBoard;
class TQDevice;

namespace pagetest {

// What a page needs to be made and shown: a database, the service locator,
// texts that read "t<n>" and a device hub. One per test program.
class PageEnvironment
{
public:
    PageEnvironment();
    ~PageEnvironment();

    // The device hub the sessions report to; a test that needs the real
    // hub's forwarding puts its own in the seam's place for a while.
    RecordingHub& hub() const { return *m_hub; }

private:
    std::unique_ptr<ModelTestDb> m_db;
    std::unique_ptr<Model_ServiceLocator> m_locator;
    std::unique_ptr<NumberedTexts> m_texts;
    std::unique_ptr<RecordingHub> m_hub;
};

// A record as the simulator holds it, and back.
QByteArray toBytes(const devsim::Bytes& b);
devsim::Bytes fromBytes(const QByteArray& b);

// size bytes of a pattern from seed, the first four its size word.
QByteArray patterned(int size, quint32 seed);

// The bytes where written differs from seeded, except those inside the
// allowed ranges (offset, width); "" when none does.
QString differences(const QByteArray& seeded, const QByteArray& written, const QVector<QPair<int, int>>& allowed);

class PageRoundTrip
{
public:
    // Changes the seed of a record after the table's fields were settled:
    // part Block (item -1) or Item (item n).
    using Fix = std::function<void(ParamType type, RecordBinder::Part part, int item, QByteArray& record)>;

    // A device of a simulator preset; configure may change its settings
    // (channels, IP-channel states, the login reply's bytes) before it starts.
    explicit PageRoundTrip(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {});
    ~PageRoundTrip();

    // Starts the device, logs in through the adapter and opens the dialog.
    bool start(QString* why);
    // An IP camera's media-port page (its SD card and languages) arrives
    // after the login; with this set, start() opens the dialog once it has,
    // as the operator's dialog opened a moment later would.
    void setWaitForMediaPort(bool on) { m_waitForMediaPort = on; }

    // Items of a list type (default: one per channel).
    void setListCount(ParamType type, int count) { m_listCounts[type] = count; }
    // Items of every type with items, lists and fixed slots alike: the
    // device sends that many whatever the page has room for (-1: as above).
    void setAllListsCount(int count) { m_allListsCount = count; }

    // Records as a device of another firmware sends them (the simulator's
    // fault switch, RecordShapes.h): cut to half, cut to their size word,
    // grown by 64 bytes, or lists whose odd items are grown; the seeds are
    // then what the device sends.
    using Shape = devsim::RecordShape;
    void setShape(Shape shape);
    // Records of nothing but random bytes (their size words right): no
    // field made valid for its control, no Fix.
    void setRandomBytes(bool on) { m_randomBytes = on; }
    // Bytes the page writes whatever the device sent (a Part's fixed values),
    // in the block or in every item: the writes must hold them, and differ
    // from the seeds there too.
    void force(ParamType type, RecordBinder::Part part, int offset, const QByteArray& bytes)
    {
        m_forced.push_back({type, part, offset, bytes});
    }

    // Bytes the page's rules write from what its controls show on every
    // store (a text field written back NUL-padded): an untouched Save may
    // change them.
    void rewrites(ParamType type, RecordBinder::Part part, int offset, int width)
    {
        m_rewritten.push_back({type, part, offset, QByteArray(width, '\0')});
    }
    // A type whose writes go without the parameter block the device sent.
    void sentWithoutBlock(ParamType type) { m_withoutBlock.push_back(type); }

    // Seeds the page's records, shows page index and waits for its query;
    // null, with why, when it cannot.
    RecordPage* show(int index, quint32 seed, QString* why, Fix fix = {});
    template <class Page>
    Page* show(int index, quint32 seed, QString* why, Fix fix = {})
    {
        RecordPage* p = show(index, seed, why, std::move(fix));
        auto* typed = qobject_cast<Page*>(p);
        if (p && !typed && why)
            *why = QStringLiteral("page %1 is a %2").arg(index).arg(QString::fromLatin1(p->metaObject()->className()));
        return typed;
    }

    // show(), then Refresh as the operator's click does, for a page the
    // dialog may have opened on before the seeds were laid; null, with why,
    // when the refresh does not load.
    RecordPage* showRefreshed(int index, quint32 seed, QString* why, Fix fix = {});
    template <class Page>
    Page* showRefreshed(int index, quint32 seed, QString* why, Fix fix = {})
    {
        Page* p = show<Page>(index, seed, why, std::move(fix));
        return p && refresh(index, why) ? p : nullptr;
    }
    // start(), then show() or showRefreshed(): how most page tests begin.
    // Null, with the reason as a warning, when either fails.
    template <class Page>
    Page* startAndShow(int index, quint32 seed, Fix fix = {})
    {
        return startAnd<Page>(false, index, seed, std::move(fix));
    }
    template <class Page>
    Page* startAndShowRefreshed(int index, quint32 seed, Fix fix = {})
    {
        return startAnd<Page>(true, index, seed, std::move(fix));
    }
    // Clicks Refresh and waits until page index has loaded again; false,
    // with why, when it has not.
    bool refresh(int index, QString* why);
    // With an edit pending, a Refresh the device refuses (status 650):
    // neither Save All nor Save then writes anything, and Save All stays
    // offered; then a Refresh the device answers. "" when all of that
    // holds, else what did not.
    QString refusedRefreshWritesNothing();

    // With the device refusing its next query (status 650), a click on
    // Refresh: "" when the status line says so and the page is disabled,
    // else what is not so.
    QString refusedRefreshDisables(const QWidget* page);

    // Shows page index with the device's own records, as the operator's
    // click on its button does, and waits for its query; null, with why,
    // when it does not load.
    RecordPage* open(int index, QString* why);
    // Waits for the dialog's exchange with the device to end.
    bool settled();

    // Clicks Save (offered only after the edit marked the page) and waits
    // for the device's answer; false, with why, when Save was not offered or
    // not acknowledged.
    bool save(QString* why);
    // save(), with the reason as a warning when it fails.
    bool save();
    // Whether Save is offered once the events an edit posts have arrived.
    bool saveOffered();

    // Shows the dialog and waits until the week board has the size of its
    // cells, which it takes from its place in the shown dialog; null when
    // it does not.
    ScheduleBoard* shownBoard(ScheduleBoard* board);

    // "" when the page's writes since show() differ from the seeds only in
    // bytes that the controls' bindings hold (on the shown channel), and in
    // at least one of them; else what is wrong. A control whose change a
    // rule answers by changing another names both.
    QString onlyChanged(const QWidget* control) const { return onlyChanged(QVector<const QWidget*>{control}); }
    QString onlyChanged(const QVector<const QWidget*>& controls) const;
    // "" when the writes equal the seeds byte for byte.
    QString unchanged() const;
    // Marks the shown page edited, as any control's edit does, without
    // changing a control, clicks Save and waits for the device: "" when
    // every record the device took back is the one it sent, at its size and
    // byte for byte but for the bytes the page's rules write on every store
    // (rows without a control, and the forced bytes), and no type came back
    // that the device had sent nothing of; else what differs. A Save the
    // page refuses writes nothing, which holds.
    QString untouchedSave();
    // What the page said after its read (RecordPage::notice) of each page
    // shown, joined.
    QString notices() const;
    // What the status line said as the last untouchedSave() ended, and
    // whether the device took a write from it.
    QString saveStatus() const { return m_saveStatus; }
    bool saveWrote() const { return m_saveWrote; }

    // The last write the device took: its block, and its n-th item; empty
    // when there is none.
    QByteArray writtenBlock() const;
    QByteArray writtenItem(int n) const;

    // The seed of a type: its block, and its items.
    QByteArray seededBlock(ParamType type) const;
    QByteArray seededItem(ParamType type, int n) const;

    // Destroys the dialog (the page goes with it).
    void closeDialog();
    // Closes the dialog and opens a new one on the same connection, as the
    // operator does; false, with why, when its first page does not load.
    bool reopenDialog(QString* why);

    TQDevice* device() const { return m_device.get(); }
    devsim::SimDevice& sim() const;
    RemoteConfigDialogBase* dialog() const { return m_dialog.get(); }
    RemoteSetWidget* body() const;
    // The page shown; of a page that holds pages on the toolkit (a
    // container), the first of those, and all of them.
    RecordPage* page() const { return m_page; }
    const QVector<RecordPage*>& pages() const { return m_pages; }

private:
    template <class Page>
    Page* startAnd(bool refreshed, int index, quint32 seed, Fix fix)
    {
        QString why;
        Page* p = nullptr;
        if (start(&why))
            p = refreshed ? showRefreshed<Page>(index, seed, &why, std::move(fix))
                          : show<Page>(index, seed, &why, std::move(fix));
        if (!p)
            qWarning() << why;
        return p;
    }

    struct Seeded
    {
        QByteArray block;
        std::vector<QByteArray> items;
    };
    bool seed(int index, quint32 seed, QString* why, const Fix& fix);
    // A record as the device sends it: a block (item -1) or an item.
    QByteArray shaped(const QByteArray& record, ParamType type, int item) const;
    // The device refuses the next query and Refresh is clicked: "" when the
    // status line says so.
    QString refuseRefresh();
    QString compare(const QVector<const QWidget*>& controls) const;
    // The byte ranges the pages' rules write on every store, of a type's
    // part.
    QVector<QPair<int, int>> ruleRanges(ParamType type, RecordBinder::Part part) const;
    static QVector<RecordPage*> pagesOf(ParamDlg* page);
    // The shown pages' binding tables hold against themselves and the
    // device's layout (BindingLayout); false, with why, when they do not.
    bool tableHolds(QString* why) const;
    bool openDialog(QString* why);

    devsim::DeviceConfig m_config;
    std::unique_ptr<devsim::DevSim> m_sim;
    std::unique_ptr<TQDevice> m_device;
    std::unique_ptr<RemoteConfigDialogBase> m_dialog;
    RecordPage* m_page = nullptr;
    QVector<RecordPage*> m_pages;
    int m_index = -1;
    std::map<ParamType, int> m_listCounts;
    int m_allListsCount = -1;
    Shape m_shape = Shape::AsStored;
    QString m_saveStatus;
    bool m_saveWrote = false;
    bool m_randomBytes = false;
    struct Forced
    {
        ParamType type;
        RecordBinder::Part part;
        int offset;
        QByteArray bytes;
    };
    std::vector<Forced> m_forced;
    std::vector<Forced> m_rewritten;
    std::vector<ParamType> m_withoutBlock;
    std::map<ParamType, Seeded> m_seeded;
    size_t m_writesBefore = 0;
    bool m_waitForMediaPort = false;
};

} // namespace pagetest
