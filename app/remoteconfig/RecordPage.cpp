/*
 * Carries parameter records from the device into a page's controls and back. Reads and Saves
 * become lists of steps, which runSteps() turns into one batch of requests and whose replies it
 * matches to the records before its continuation goes on. m_shown ties the rest together: the
 * binder shows, checks, stores and copies bytes for that row, so the controls have to be stored
 * before m_shown moves and shown again afterwards.
 */
#include "RecordPage.h"

#include "ChangeControls.h"
#include "PageExchange.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQDevice.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <QtEndian>

RecordPage::RecordPage(QWidget* parent) : ParamDlg(parent) {}

RecordPage::~RecordPage() = default;

ParamRecords& RecordPage::addRecords(ParamType type, ParamRecords::Shape shape)
{
    // A deque keeps references to its elements valid while more are added at the end, so a page
    // can hold the returned reference and a step its pointer; a vector would move the records as
    // it grows.
    m_records.emplace_back(type, shape);
    return m_records.back();
}

// ---- the device operations ------------------------------------------------

void RecordPage::startQuery(Done done)
{
    QVector<Step> steps;
    for (ParamRecords& r : m_records)
        if (r.queried())
            steps.append({&r, Step::Query});
    // True makes the read all or nothing: if one of three types fails, none of the three replies
    // is taken.
    runSteps(steps, true, [this, done](PageResult result) { queried(result, false, done); });
}

void RecordPage::startQueryDefault(Done done)
{
    if (!offersDefaults()) {
        done(PageResult::Done);
        return;
    }
    QVector<Step> steps;
    for (ParamRecords& r : m_records)
        if (r.queried())
            steps.append({&r, Step::QueryDefault});
    runSteps(steps, true, [this, done](PageResult result) { queried(result, true, done); });
}

// Common end of a query and of a Default. A failure returns before rows or controls are touched;
// as a Default comes through here too, its failure also disables the page while m_disableOnFailure
// is set.
void RecordPage::queried(PageResult result, bool defaults, const Done& done)
{
    m_notice.clear();
    if (result != PageResult::Done) {
        if (m_disableOnFailure)
            setEnabled(false);
        done(result);
        return;
    }
    // The rows come before the controls, because the rebuild may move m_shown and showRecords()
    // reads it.
    if (!defaults || m_rebuildOnDefault)
        rebuildChannelRows();
    showRecords();
    m_notice = sizeNotice();
    listenToEdits();
    setEnabled(true);
    if (defaults && m_defaultsEdit)
        postEdited();
    done(PageResult::Done);
}

void RecordPage::saveStarts()
{
    m_notice.clear();
    m_wrote = false;
}

void RecordPage::startSave(Done done)
{
    saveStarts();
    if (refused()) {
        // The message names the field; the focus is already on it.
        Msg() << m_notice;
        done(PageResult::Failed);
        return;
    }
    // Runs before the controls are stored, so the records do not yet hold the operator's input for
    // the shown row.
    const PageResult check = checkBeforeSave();
    if (check != PageResult::Done) {
        done(check);
        return;
    }
    // Clears the notice, as writeRecords() does again, so words that checkBeforeSave() or
    // recordsStored() set while letting the Save go on do not last.
    storeShown();
    recordsStored();
    writeRecords(std::move(done));
}

void RecordPage::writeRecords(Done done)
{
    saveStarts();
    // This loop just gathers steps: a refusal at the third type leaves the first two unsent as
    // well, and ends in done() without a call of saved().
    QVector<Step> steps;
    for (ParamRecords& r : m_records) {
        if (!r.written())
            continue;
        // Controls that never showed the device's records hold nothing of
        // it: writing them would overwrite the device with blanks. A record
        // the page never reads is its own making and goes as it is.
        if (r.queried() && !r.loaded()) {
            m_notice = LoadStringFromID(4862);
            done(PageResult::Failed);
            return;
        }
        steps.append({&r, Step::Write});
    }
    runSteps(steps, false, [this, done, steps](PageResult result) {
        QStringList unsent;
        for (const Step& s : steps)
            if (m_skipped.contains(s.records))
                unsent << QString::number(paramTypeNumber(s.records->type()));
        // Replaces what runSteps() counted. With three types and one skipped, 1 < 3 counts as
        // written and text 4859 names the skipped one; with all three skipped, 3 < 3 does not, and
        // text 4861 is taken. Without a step, 0 < 0 is false although the result is Done.
        m_wrote = result == PageResult::Done && unsent.size() < steps.size();
        // A type the device sent nothing of went nowhere: a Save that sent
        // nothing at all never counts as saved.
        if (steps.isEmpty())
            m_notice = LoadStringFromID(4865);
        else if (!unsent.isEmpty())
            m_notice = LoadStringFromID(m_wrote ? 4859 : 4861).arg(unsent.join(QStringLiteral(", ")));
        // Called once m_wrote and the notice are set, so the hook can read both or put its own
        // words in with setNotice().
        saved(result);
        done(result);
    });
}

void RecordPage::exchange(const QVector<Step>& steps, std::function<void(PageResult result)> then)
{
    runSteps(steps, false, std::move(then));
}

// Makes one request per step and matches the replies by position: reply i belongs to step i. With
// an empty list, no device or a refused list, then() runs before this method returns.
void RecordPage::runSteps(const QVector<Step>& steps, bool allOrNothing, std::function<void(PageResult result)> then)
{
    m_skipped.clear();
    // Tested before the exchange, so an empty list succeeds even without a device.
    if (steps.isEmpty()) {
        then(PageResult::Done);
        return;
    }
    PageExchange* ex = pServerInfo ? pServerInfo->exchange : nullptr;
    if (!ex) {
        then(PageResult::Failed); // no device to ask
        return;
    }
    QVector<ParamRequest> requests;
    for (const Step& s : steps) {
        requests.append(s.op == Step::Write ? s.records->write() : s.records->query(s.op == Step::QueryDefault));
        // One list carries items of one size: the device's records of
        // unlike sizes cannot go back as they came. Only what goes out is
        // judged: slots the device never filled do not.
        const QVector<QByteArray>& items = requests.last().items;
        // Each item is compared with the first: sizes 80, 80, 76 are refused. The batch starts
        // after this loop, so the types before this one have not gone out either.
        if (s.op == Step::Write)
            for (const QByteArray& item : items)
                if (item.size() != items.first().size()) {
                    m_notice = LoadStringFromID(4860).arg(paramTypeNumber(s.records->type()));
                    then(PageResult::Failed);
                    return;
                }
    }
    // The steps are captured by value, since the caller's list may be gone when the replies come;
    // the record pointers in them stay good as long as the page.
    ex->run(this, requests, [this, steps, allOrNothing, then](const PageExchange::Replies& replies) {
        PageResult result = PageResult::Done;
        for (const ParamReply& reply : replies)
            if (reply.result != 0) {
                result = PageResult::Failed;
                break;
            }
        // A skipped type is noted and not counted as written. The count in m_wrote serves pages
        // that save through exchange().
        for (int i = 0; i < steps.size() && i < replies.size(); ++i) {
            if (replies[i].skipped)
                m_skipped.append(steps[i].records);
            else if (steps[i].op == Step::Write && replies[i].result == 0)
                m_wrote = true;
        }
        // exchange() passes false, so there one failed step does not keep the other replies from
        // their records.
        if (!allOrNothing || result == PageResult::Done)
            for (int i = 0; i < steps.size(); ++i)
                if (steps[i].op != Step::Write)
                    steps[i].records->take(replies[i]);
        then(result);
    });
}

// ---- showing and storing ---------------------------------------------------

void RecordPage::showRecords()
{
    m_binder.setControls(m_shown);
    disableUnreached();
    if (m_choice) {
        // A row the device sent no record for shows nothing of it and takes
        // no edit.
        for (const RecordBinder::Binding& b : m_binder.bindings()) {
            // Item -1 stands for the shown row. Bindings to a fixed item do not follow the choice
            // and are left alone.
            if (b.field.part != RecordBinder::Part::Item || b.field.item != -1 || !b.field.records)
                continue;
            const bool held = b.field.records->holds(m_shown);
            // Already disabled because its field is out of reach; setEnabled(held) below would
            // switch it on again when the row has a record.
            if (m_unreached.contains(b.control))
                continue;
            const QVector<QWidget*> controls = b.codec ? b.codec->controls() : QVector<QWidget*>{b.control};
            for (QWidget* c : controls)
                if (c)
                    c->setEnabled(held);
        }
    }
    recordsShown();
    m_binder.snapshot();
}

void RecordPage::disableUnreached()
{
    // Reach is judged per row: a field missing from one short record may be there in the next. So
    // the controls disabled at the last showing are enabled first, then judged anew.
    for (QWidget* c : std::as_const(m_unreached))
        c->setEnabled(true);
    m_unreached.clear();
    for (const RecordBinder::Binding& b : m_binder.bindings()) {
        if (b.rule() || !b.holds() || !b.field.records || !b.field.records->loaded() || m_binder.reaches(b, m_shown)
            || (b.codec && !b.codec->holdsInput()))
            continue;
        // A row without its record is the channel rule's (below), not this.
        if (b.field.part == RecordBinder::Part::Item
            && (b.field.item == RecordBinder::EveryItem || !b.field.records->item(b.field.item >= 0 ? b.field.item : m_shown)))
            continue;
        const QVector<QWidget*> controls = b.codec ? b.codec->controls() : QVector<QWidget*>{b.control};
        // Bindings may share a control: it is listed once, and one field out of reach is enough to
        // disable it.
        for (QWidget* c : controls)
            if (c && !m_unreached.contains(c)) {
                c->setEnabled(false);
                m_unreached.append(c);
            }
    }
}

// For one type with one note, a record that came with 76 bytes for a layout of 80 gives text 4856
// with 76 and 80; one of 84 bytes gives text 4857 with 84, 80 and the surplus 4.
QString RecordPage::sizeNotice() const
{
    QStringList notes;
    QStringList types;
    for (const ParamRecords& r : m_records) {
        const QVector<ParamRecords::SizeNote>& n = r.sizeNotes();
        if (n.isEmpty())
            continue;
        const quint32 type = paramTypeNumber(r.type());
        types << QString::number(type);
        if (n.size() > 1) {
            notes << LoadStringFromID(4858).arg(n.size()).arg(type).arg(n[0].layout).arg(n[0].came);
            continue;
        }
        if (n[0].came < n[0].layout)
            notes << LoadStringFromID(4856).arg(type).arg(n[0].came).arg(n[0].layout);
        else
            notes << LoadStringFromID(4857).arg(type).arg(n[0].came).arg(n[0].layout).arg(n[0].came - n[0].layout);
    }
    // Several types in one line would not fit the status line: they are
    // named together.
    if (types.size() > 1)
        return LoadStringFromID(4863).arg(types.join(QStringLiteral(", ")));
    return notes.join(QLatin1Char(' '));
}

// While no record is loaded nothing is refused here; a Save then goes on to writeRecords(), which
// turns down a queried type that never arrived.
bool RecordPage::refused()
{
    bool loaded = false;
    for (const ParamRecords& r : m_records)
        loaded = loaded || r.loaded();
    if (!loaded)
        return false;
    const RecordBinder::Refusal refusal = m_binder.refusal(m_shown);
    if (!refusal)
        return false;
    m_notice = refusal.message;
    refusal.control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool RecordPage::storeShown()
{
    m_notice.clear();
    if (refused()) {
        Msg() << m_notice;
        return false;
    }
    m_binder.store(m_shown);
    return true;
}

// Posted, not sent: the event is handled from the event loop later, after the running operation
// has gone on. Qt owns and deletes it.
void RecordPage::postEdited()
{
    QCoreApplication::postEvent(this, new QEvent(DialogEdits::PageEditedEvent));
}

// ---- the channel choice ----------------------------------------------------

void RecordPage::setChannelChoice(QComboBox* choice, ChannelRows::Form form, quint32 ability,
                                  ChannelRows::Options options)
{
    // Just notes the choice and its form; the list is filled by rebuildChannelRows(), first after
    // a successful query.
    m_choice = choice;
    // Choosing what the page shows changes nothing on the device.
    if (auto* reporting = qobject_cast<ComboBox*>(choice))
        reporting->setReportsEdits(false);
    m_form = form;
    m_ability = ability;
    m_rowOptions = options;
    connect(choice, qOverload<int>(&QComboBox::currentIndexChanged), this, &RecordPage::onChannelChosen);
}

ChannelRows::Input RecordPage::channelInput() const
{
    const RemoteDeviceFacts f = facts();
    ChannelRows::Input in;
    in.channels = channelCount;
    in.analog = f.analog;
    in.hybrid = f.hybrid;
    in.ability = m_ability;
    in.channelWord = LoadStringFromID(1487);
    in.ipWord = LoadStringFromID(527);
    // Without IP channels the states stay empty. Otherwise one is appended per channel, a default
    // one where there is no info, so that entry k remains channel k.
    if (ipChannelCount() > 0) {
        for (int k = 0; k < channelCount; ++k) {
            const DevChnInfo* info = ipChannel(k);
            ChannelRows::Channel c;
            if (info) {
                c.state = info->bytes[DevChnInfo::ConnectState];
                c.ability = qFromLittleEndian<quint32>(info->bytes + DevChnInfo::Capability);
            }
            in.states.append(c);
        }
    }
    return in;
}

QVector<ChannelRow> RecordPage::channelRows() const
{
    return ChannelRows::rows(m_form, channelInput(), m_rowOptions);
}

void RecordPage::rebuildChannelRows()
{
    if (!m_choice)
        return;
    m_rows = channelRows();
    const int position = rowAfterRebuild(m_rows);
    {
        // Filling an empty combo box selects its first item and signals it. Unblocked, that would
        // reach onChannelChosen(), which could store the old controls into the records just read.
        QSignalBlocker block(m_choice);
        m_choice->clear();
        for (const ChannelRow& r : m_rows)
            m_choice->addItem(r.text, r.channel);
        m_choice->setCurrentIndex(position);
    }
    setChannelMask(ChannelRows::channelMask(m_rows));
    // m_shown follows the selected row. With nothing selected it becomes -1, except when the list
    // is empty and firstInSet is off: then it keeps its value.
    if (position >= 0)
        m_shown = m_rows[position].channel;
    else if (m_rowOptions.firstInSet || !m_rows.isEmpty())
        m_shown = -1;
}

// With channel 2 shown and still in the set, its row is kept. If it left the set, row 0 is taken
// even when that is outside the set; under firstInSet it is the first row inside, or -1 when there
// is none.
int RecordPage::rowAfterRebuild(const QVector<ChannelRow>& rows) const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].channel == m_shown && rows[i].inSet)
            return i;
    if (m_rowOptions.firstInSet) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].inSet)
                return i;
        return -1;
    }
    return rows.isEmpty() ? -1 : 0;
}

bool RecordPage::refuseChannel(const ChannelRow& row)
{
    if (row.inSet)
        return false;
    // Channels count from 0 and are named from 1: channel 0 reads as 1.
    Msg() << (LoadStringFromID(1487) + QString::number(row.channel + 1) + QLatin1Char(' ') + LoadStringFromID(1754));
    return true;
}

void RecordPage::onChannelChosen(int position)
{
    if (position < 0 || !m_choice)
        return;
    const int channel = m_choice->itemData(position).toInt();
    if (channel == m_shown)
        return;
    // A list may hold more items than m_rows; such an item counts as in the set, so the default
    // refuseChannel() lets it pass.
    const ChannelRow row = position < m_rows.size() ? m_rows[position]
                                                    : ChannelRow{m_choice->itemText(position), channel, true};
    if (refuseChannel(row)) {
        // The box already displays the refused row and is set back without a signal. If no row
        // carries m_shown, findData() gives -1 and nothing stays selected.
        QSignalBlocker block(m_choice);
        m_choice->setCurrentIndex(m_choice->findData(m_shown));
        return;
    }
    bool loaded = false;
    for (const ParamRecords& r : m_records)
        loaded = loaded || r.loaded();
    // The shown row's input must fit before the row is left: a value that
    // does not would be lost, or stored as another.
    m_notice.clear();
    if (refused()) {
        QSignalBlocker block(m_choice);
        m_choice->setCurrentIndex(m_choice->findData(m_shown));
        Msg() << m_notice;
        return;
    }
    // m_shown must still name the old row here: the controls hold its input, and leavingChannel()
    // works on the bytes just stored. Before the first read there is nothing to store or show.
    if (loaded) {
        storeShown();
        leavingChannel(m_shown);
    }
    m_shown = channel;
    if (loaded)
        showRecords();
}

// ---- copy ------------------------------------------------------------------

void RecordPage::openCopy(QWidget* anchor, PageCopy::Corner corner, int count, bool allItems)
{
    const int items = count < 0 ? channelCount : count;
    // All bits set offers every item; otherwise the page's channel mask limits the offer.
    const quint64 offered = allItems || !m_choice ? ~quint64(0) : channelMask;
    m_copy.open(anchor, corner, items, offered, m_shown,
                [this](const QVector<int>& checked) { copyShownTo(checked); });
}

void RecordPage::copyShownTo(const QVector<int>& targets)
{
    m_notice.clear();
    if (refused()) {
        Msg() << m_notice;
        return;
    }
    // The copy takes bytes from the records, not from the controls, so the shown input has to be
    // stored first.
    storeShown();
    bool any = false;
    for (int t : targets) {
        if (t == m_shown)
            continue;
        any = true;
        // One record set that holds the target is enough, as a page's types may have unlike
        // numbers of items.
        bool held = false;
        for (const ParamRecords& r : m_records)
            held = held || r.holds(t);
        if (!held)
            continue; // no record of the device's to copy into
        m_binder.copy(m_shown, t);
        copiedTo(t);
    }
    if (any)
        postEdited();
}
