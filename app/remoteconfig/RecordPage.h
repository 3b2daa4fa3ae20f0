// The base of a configuration page on the toolkit. A page declares its
// records (ParamRecords), binds its controls to their bytes (RecordBinder),
// names its channel choice and the form of its rows (ChannelRows), and adds
// only its Part's rules; the base does every exchange with the device and
// the common steps around it:
//
//   Query    the records of every queried type, in the order declared, on
//            the dialog's worker; on success the channel rows are built
//            again (the channel shown before stays shown while it is still
//            in the channel set, else the first row), the shown row's bytes
//            are shown, the operator's edits are listened to and the page
//            enabled; a failure keeps the records as they were and disables
//            the page.
//   Default  the same with the device's factory records, the rows kept; on
//            success the page marks itself edited (PageEditedEvent), unless
//            its Part says otherwise (setDefaultsMarkEdited).
//   Save     a changed control whose input its field refuses (a number
//            outside its range, a text too long, a field the device's record
//            does not reach) refuses the Save: the focus goes to it and
//            notice() names it, nothing is written. Then checkBeforeSave();
//            the shown row's controls are stored; every written type goes
//            out in order, each record at the size it came. Queried records
//            that never arrived are not written, nor a list whose items (of
//            those that go out) are not all of one size: the Save fails and
//            notice() says why. A type the device answered with nothing (no
//            block, no items) and that the page gave none is not written,
//            and notice() says so; a Save that wrote no type at all is no
//            saved one (lastSaveWrote()).
//   Channel  choosing a row stores the shown row's controls and shows the
//            chosen row's bytes; a row outside the channel set is refused
//            with a toast (text 1487, its number, text 1754), and so is
//            leaving a row whose input its fields refuse (notice() says
//            why). A row whose record the device did not send (fewer records
//            than rows) shows its controls disabled and stores nothing.
//   Sizes    a control whose field lies beyond what the device sent of its
//            record (a record shorter than the layout) is disabled; after a
//            read notice() names records of a size the page does not know.
//   Copy     openCopy() opens the copy dialog; its OK stores the shown row,
//            copies the bytes of the copied bindings to every checked
//            channel the records hold and marks the page edited.
//
// A small page:
//
//   class RtspPage : public RecordPage
//   {
//   public:
//       explicit RtspPage(QWidget* parent)
//           : RecordPage(parent), m_rtsp(addRecords(ParamType::Rtsp, ParamRecords::blockOnly(RtspRecord::Size)))
//       {
//           infoLabel->setText(LoadStringFromID(646));
//           m_service = new ComboBox(this);
//           m_port = new LineEdit(this, 5);
//           binder().choice(m_service, RecordBinder::block(m_rtsp, RtspRecord::Service));
//           binder().number(m_port, RecordBinder::block(m_rtsp, RtspRecord::Port));
//       }
//       void OnInitDlg() override { m_service->addItems({LoadStringFromID(1493), LoadStringFromID(1494)}); }
//
//   private:
//       ParamRecords& m_rtsp;
//       ComboBox* m_service;
//       LineEdit* m_port;
//   };
//
// A page whose Part differs overrides the hooks below, or runs its own
// steps with exchange() (a two-stage exchange: the second step started from
// the first one's continuation). It never calls the adapter's parameter
// functions itself, and never blocks the GUI thread on its device.
//
// A page that holds others (a container, the stream tabs) overrides the
// start forms and runs its inner pages' start forms one after another from
// their continuations; an inner page gets the dialog's record with
// SetServerInfo() (the record carries the exchange), and one that has an
// index of its own is made with PageHost::createHeldPage().
//
// Its family registers it in its install():
//
//   RemotePageRegistry::add("RTSPPage", [](const RemotePageContext& c) { return new RtspPage(c.body); });
//
// and its tests make the byte round trip of tests/app/remoteconfig/support
// (PageRoundTrip.h) against the simulator.
#pragma once

#include "ChannelRows.h"
#include "PageCopy.h"
#include "ParamDlg.h"
#include "ParamRecords.h"
#include "RecordBinder.h"

#include <deque>
#include <functional>

class QComboBox;

class RecordPage : public ParamDlg
{
    Q_OBJECT
public:
    explicit RecordPage(QWidget* parent);
    ~RecordPage() override;

    void startQuery(Done done) override;
    void startQueryDefault(Done done) override;
    void startSave(Done done) override;

    // What the page has to say after its last operation (a read, a Save, a
    // channel change) beyond its result, for the dialog's status line; ""
    // when nothing.
    QString notice() const override { return m_notice; }
    // The last Save sent at least one record to the device.
    bool lastSaveWrote() const override { return m_wrote; }

    RecordBinder& binder() { return m_binder; }
    const RecordBinder& binder() const { return m_binder; }
    // The page's records, in the order declared.
    const std::deque<ParamRecords>& recordSets() const { return m_records; }
    // The channel (or entry) whose bytes the controls show; 0 for a page
    // without a channel choice.
    int shownChannel() const { return m_shown; }
    QComboBox* channelChoice() const { return m_choice; }
    const QVector<ChannelRow>& channelRowsShown() const { return m_rows; }
    PageCopy& copyDialog() { return m_copy; }

    // One exchange step with the device.
    struct Step
    {
        enum Op { Query, QueryDefault, Write };
        ParamRecords* records;
        Op op;
    };

protected:
    // A type the page reads and writes; kept for the page's life.
    ParamRecords& addRecords(ParamType type, ParamRecords::Shape shape);

    // The channel choice (its item data is each row's channel number), the
    // form of its rows and the ability bits a listed IP channel needs to be
    // in the channel set. Choosing a channel is no edit, whatever list the
    // page gives (a change-signalling ComboBox stops reporting).
    void setChannelChoice(QComboBox* choice, ChannelRows::Form form, quint32 ability = 0,
                          ChannelRows::Options options = {});
    // The rows of the choice; by default ChannelRows over the device's counts
    // and IP-channel states.
    virtual QVector<ChannelRow> channelRows() const;
    ChannelRows::Input channelInput() const;
    // Builds the rows again, keeping the shown channel while it is in the set.
    void rebuildChannelRows();
    // The row a rebuild selects: by default the shown channel's while it is
    // in the set, else the first. A page whose Part picks otherwise answers
    // its own; -1 (with rows) selects none and shows no record.
    virtual int rowAfterRebuild(const QVector<ChannelRow>& rows) const;
    // A chosen row the page refuses: by default one outside the channel set,
    // with the toast text 1487, its number and text 1754.
    virtual bool refuseChannel(const ChannelRow& row);

    // Rules that read the shown bytes; they run after the controls were set
    // (and those of a row without its record disabled) and before the binder
    // notes what the controls show. A rule that disables controls of the
    // shown row applies itself here.
    virtual void recordsShown() {}
    // A channel change stored the controls into the row of `channel`, which
    // is left next: for a rule that writes further bytes then (and only
    // then, not on Save).
    virtual void leavingChannel(int channel) { Q_UNUSED(channel); }
    // A copy took the copied bytes from the shown row to `target`: for a rule
    // that writes further bytes of a copy's target.
    virtual void copiedTo(int target) { Q_UNUSED(target); }
    // Before a Save writes: Done goes on; Failed refuses (the page said
    // why); Stopped the page handled the Save itself.
    virtual PageResult checkBeforeSave() { return PageResult::Done; }
    // After a Save stored the controls and before it writes: a page whose
    // record goes out rebuilt (bytes it does not own cleared) does so here.
    virtual void recordsStored() {}
    // After a Save's writes ended, with their result.
    virtual void saved(PageResult result) { Q_UNUSED(result); }
    // Pages whose Part offers no factory records answer false: Default then
    // does nothing and succeeds.
    virtual bool offersDefaults() const { return true; }
    // Whether a failed query disables the page (most Parts) or leaves it.
    void setDisabledOnFailedQuery(bool on) { m_disableOnFailure = on; }
    // Whether the factory records build the channel rows again.
    void setRowsRebuiltOnDefault(bool on) { m_rebuildOnDefault = on; }
    // Whether shown factory records count as an edit (most Parts).
    void setDefaultsMarkEdited(bool on) { m_defaultsEdit = on; }

    void showRecords();
    // Stores the shown row's controls, as a page does before it shows
    // another row of its own choosing; false, with the refusal shown as a
    // toast and in notice(), when an input does not fit its field (nothing
    // of the row is stored then).
    bool storeShown();
    // A page that chooses its rows with a list of its own: the row its
    // controls stand for, shown at once or at the next showing.
    void showRow(int row)
    {
        m_shown = row;
        showRecords();
    }
    void setShownRow(int row) { m_shown = row; }
    // PageEditedEvent to the page itself.
    void postEdited();

    // The copy dialog for the device's channels (count < 0) or count items,
    // offering the channel set or, with allItems, every item; its OK copies
    // the shown row to the checked ones.
    void openCopy(QWidget* anchor, PageCopy::Corner corner, int count = -1, bool allItems = false);
    // What the copy dialog's OK does: the shown row stored and its copied
    // bytes copied to each target; marks the page edited when any was.
    void copyShownTo(const QVector<int>& targets);

    // Runs steps in order with the device on the dialog's worker, then
    // then(result): Failed when a step failed, else Done; the query replies
    // are taken into their records. Never calls then once the page is gone.
    void exchange(const QVector<Step>& steps, std::function<void(PageResult result)> then);
    // Why the page refused its Save (or a row change) by a rule of its own,
    // for the status line.
    void setNotice(const QString& why) { m_notice = why; }
    // A page whose Save does not run through startSave() calls this first:
    // the words and the writes of its last Save start anew (its writes
    // through exchange() count).
    void saveStarts();
    // The writes of a Save, the records as they are now (nothing stored
    // from the controls, no rule run): for a page that sends back what it
    // read again. Refused, with notice(), for records the page never read
    // and for a list whose items are not of one size.
    void writeRecords(Done done);

private:
    void onChannelChosen(int position);
    // Refuses input its fields do not take: focus and notice; true when so.
    bool refused();
    // The controls of fields the shown records do not reach, disabled.
    void disableUnreached();
    QString sizeNotice() const;
    void runSteps(const QVector<Step>& steps, bool allOrNothing, std::function<void(PageResult result)> then);
    void queried(PageResult result, bool defaults, const Done& done);

    std::deque<ParamRecords> m_records;
    RecordBinder m_binder;
    PageCopy m_copy;
    QComboBox* m_choice = nullptr;
    ChannelRows::Form m_form = ChannelRows::Form::Numbered;
    ChannelRows::Options m_rowOptions;
    quint32 m_ability = 0;
    QVector<ChannelRow> m_rows;
    int m_shown = 0;
    bool m_disableOnFailure = true;
    bool m_rebuildOnDefault = false;
    bool m_defaultsEdit = true;
    QString m_notice;
    bool m_wrote = false; // the last Save sent a record
    // The written types of the last exchange that had nothing to send.
    QVector<const ParamRecords*> m_skipped;
    QVector<QWidget*> m_unreached; // controls the toolkit disabled
};
