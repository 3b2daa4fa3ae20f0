/*
 * Runs a configuration page against a simulated device and checks the bytes it sends back. start()
 * brings up the simulator, logs a device object in and opens the dialog; show() then seeds the
 * simulator with generated records, has the page load them and keeps the expected bytes in
 * m_seeded. onlyChanged() and unchanged() compare the writes of a test's save with m_seeded, while
 * untouchedSave() makes the save itself. m_writesBefore, taken once the page has loaded, parts
 * those writes from earlier ones. The checks that return text give an empty string when they found
 * nothing wrong.
 */
#include "PageRoundTrip.h"

#include "BindingLayout.h"

#include <DeviceTestSupport.h>
#include <ModelTestDb.h>

#include <RemoteConfigDialogBase.h>
#include <RemotePageCatalog.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <SimulatorDevice.h>
#include <TQDevice.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <MaskCodec.h>
#include <RecScheduleBox.h>
#include <ScheduleBoard.h>
#include <TextCodec.h>

#include <algorithm>
#include <random>

namespace pagetest {

namespace {

constexpr int kLoginMs = 15000;
constexpr int kAnswerMs = 30000;

// Gives a number from 0 to below - 1. A bound of 0 gives 0 without a division and without taking a
// number from the generator. std::mt19937 yields the same sequence for the same seed, so a failing
// seed can be run again.
quint32 draw(std::mt19937& rng, quint32 below)
{
    return below == 0 ? 0 : quint32(rng() % below);
}

// Makes the fields of one record that the binding table reads valid for
// their controls, in table order, setting each control as it goes so that
// rules that fill a later control's list (from an earlier control's value)
// have run when that control's value is drawn.
void settle(const RecordBinder& binder, const ParamRecords* records, RecordBinder::Part part, int item,
            QByteArray& record, std::mt19937& rng)
{
    for (const RecordBinder::Binding& b : binder.bindings()) {
        const RecordBinder::Field& f = b.field;
        // A binding with a negative item number applies to each item of the record, one with a
        // number to that item alone. holds() is asked inside the loop, after the controls of
        // earlier bindings have been set.
        if (f.records != records || f.part != part || (f.item >= 0 && f.item != item) || !b.holds())
            continue;
        FieldBytes field(&record, f.layout(), record.size());
        FieldCodec* codec = b.codec.get();
        if (auto* choice = dynamic_cast<ChoiceCodec*>(codec)) {
            QComboBox* combo = choice->combo();
            if (combo->count() > 0) {
                const int i = int(draw(rng, quint32(combo->count())));
                const qint64 code = choice->codeAt(i);
                // An entry whose code is negative or above the field's top() is not used: the
                // bytes keep their pattern and the list keeps its entry, so the two are not set
                // apart from each other here.
                if (code >= 0 && code <= qint64(f.layout().top())) {
                    field.setValue(quint32(code));
                    combo->setCurrentIndex(i);
                }
            }
        } else if (auto* check = dynamic_cast<CheckCodec*>(codec)) {
            const bool on = draw(rng, 2) != 0;
            // The codec names the values for on and off, which need not be 1 and 0. The control is
            // set to the same state, so that rules depending on it see what the record says.
            field.setValue(on ? check->values().on : check->values().off);
            if (auto* box = qobject_cast<QGroupBox*>(check->control()))
                box->setChecked(on);
            else if (auto* button = qobject_cast<QAbstractButton*>(check->control()))
                button->setChecked(on);
        } else if (dynamic_cast<TextCodec*>(codec)) {
            if (f.offset < 0 || f.width < 1 || f.offset + f.width > record.size())
                continue;
            // Printable letters and their NUL; the field's bytes after the
            // NUL keep the pattern, as a device's leftovers would.
            const int length = int(draw(rng, quint32(f.width)));
            // The length drawn is at most the width less one, so the NUL still falls inside the
            // field. A width of 8 gives 0 to 7 letters, and the NUL lands at offset + 7 at the
            // latest.
            for (int i = 0; i < length; ++i)
                record[f.offset + i] = char('a' + draw(rng, 26));
            record[f.offset + length] = '\0';
        } else if (auto* number = dynamic_cast<NumberCodec*>(codec)) {
            const NumberCodec::Range range = number->range();
            // The range is in the control's values, while the bytes hold the value less base(). A
            // range of 1 to 10 with base 1 gives low 0 and high 9, and one of the ten values 0 to
            // 9 is stored. The limits are cut to 0 and to the field's top(); if nothing is left
            // between them, the pattern stays.
            const qint64 low = std::max<qint64>(range.low - number->base(), 0);
            const qint64 high = std::min<qint64>(range.high - number->base(), f.layout().top());
            if (high >= low)
                field.setValue(quint32(low + draw(rng, quint32(std::min<qint64>(high - low + 1, 0xFFFFFFFFLL)))));
        } else if (auto* mask = dynamic_cast<MaskCodec*>(codec)) {
            // Starts from the patterned bytes and flips, at random, bits that the mask holds. Bits
            // outside it keep their pattern, so that a page that clears them on a save is noticed.
            // Bit k is counted from the lowest bit of the first byte: k = 10 is bit 2 of byte 1.
            QByteArray bits = field.bytes();
            for (int k = 0; k < 8 * bits.size(); ++k)
                if (mask->holds(k) && draw(rng, 2))
                    bits[k / 8] = char(quint8(bits[k / 8]) ^ (1u << (k % 8)));
            field.setBytes(bits);
        } else if (auto* date = dynamic_cast<DateCodec*>(codec)) {
            const DateCodec::Parts& p = date->parts();
            const int top = int(std::min<quint32>(p.year.top(), 60));
            // The stored year counts from yearBase. With a base of 2000 and a field that can hold
            // 60, the start is 10 and the draw adds 0 to 19, which gives 2010 to 2029. Days stop
            // at 28 below, so that the date exists in each month.
            field.setValue(p.year, quint32(std::max(0, 2010 - p.yearBase)) + draw(rng, quint32(top > 20 ? 20 : top + 1)));
            field.setValue(p.month, 1 + draw(rng, 12));
            field.setValue(p.day, 1 + draw(rng, 28));
        } else if (auto* time = dynamic_cast<TimeCodec*>(codec)) {
            const TimeCodec::Parts& p = time->parts();
            field.setValue(p.hour, draw(rng, 24));
            field.setValue(p.minute, draw(rng, 60));
            if (p.second.width > 0)
                field.setValue(p.second, draw(rng, 60));
        }
        // Custom rows and the families' own codecs: the test's Fix knows
        // their encoding.
    }
}

} // namespace

QByteArray toBytes(const devsim::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

devsim::Bytes fromBytes(const QByteArray& b)
{
    return devsim::Bytes(b.begin(), b.end());
}

namespace {

// The toolkit's refusals and notices, and the factory defaults page's
// question and its report of a restore, carry what they name: their texts show their
// arguments, "t4850 <name> <low> <high>".
QMap<int, QString> kitTexts()
{
    QMap<int, QString> texts;
    // Each with as many arguments as its catalogue text takes.
    const std::pair<int, int> arguments[] = {{4850, 3}, {4851, 2}, {4852, 3}, {4853, 1}, {4854, 1},
                                             {4856, 3}, {4857, 4}, {4858, 4}, {4859, 1}, {4860, 1},
                                             {4861, 1}, {4862, 0}, {4863, 1}, {4864, 0}, {4865, 0}};
    for (const auto& [n, count] : arguments) {
        QString text = QStringLiteral("t%1").arg(n);
        // The placeholders are appended after arg() has put the number in, so that they stay open
        // for the code that uses the text: 4851 with 2 arguments becomes "t4851 %1 %2".
        for (int a = 1; a <= count; ++a)
            text += QStringLiteral(" %") + QString::number(a);
        texts[n] = text;
    }
    // The second arg() puts a literal %1 back in place of %2, so 4910 ends as "t4910 %1" with one
    // placeholder left to fill.
    for (int n = 4910; n <= 4911; ++n)
        texts[n] = QStringLiteral("t%1 %2").arg(n).arg(QStringLiteral("%1"));
    // A search's line and the report file it names.
    texts[4614] = QStringLiteral("%1 (report: %2)");
    return texts;
}

} // namespace

PageEnvironment::PageEnvironment()
    : m_db(std::make_unique<ModelTestDb>()),
      m_locator(std::make_unique<Model_ServiceLocator>()),
      m_texts(std::make_unique<NumberedTexts>(kitTexts())),
      m_hub(std::make_unique<RecordingHub>())
{
    // Runs in the body, when the database, the texts and the hub have all been made.
    m_locator->init();
}

PageEnvironment::~PageEnvironment() = default;

// The same size and seed give the same bytes. The first four bytes are then overwritten with the
// record's size, which is why the save checks treat a block of four bytes or fewer as carrying no
// data.
QByteArray patterned(int size, quint32 seed)
{
    std::mt19937 rng(seed);
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(rng() & 0xFF);
    RecordBytes::write(b, 0, 4, quint32(size));
    return b;
}

// Lists the bytes that differ outside the allowed ranges, as a decimal offset and two hex values,
// such as "12: 0a -> ff". A range is an offset and a width, so (8, 2) allows bytes 8 and 9.
// Records of different sizes are reported by size alone, since their bytes cannot be paired.
QString differences(const QByteArray& seeded, const QByteArray& written, const QVector<QPair<int, int>>& allowed)
{
    if (seeded.size() != written.size())
        return QStringLiteral("size %1, not %2").arg(written.size()).arg(seeded.size());
    QStringList bytes;
    for (int i = 0; i < seeded.size(); ++i) {
        if (seeded[i] == written[i])
            continue;
        bool inside = false;
        for (const auto& range : allowed)
            inside = inside || (i >= range.first && i < range.first + range.second);
        if (!inside)
            bytes << QStringLiteral("%1: %2 -> %3")
                         .arg(i)
                         .arg(quint8(seeded[i]), 2, 16, QLatin1Char('0'))
                         .arg(quint8(written[i]), 2, 16, QLatin1Char('0'));
    }
    return bytes.join(QStringLiteral(", "));
}

// configure runs after the preset and so can change what the preset set. Nothing is started here:
// the configuration is handed to the simulator in start().
PageRoundTrip::PageRoundTrip(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
    : m_config(devsim::MakeTestDevice("admin", "sim-pass", 4))
{
    devsim::ApplyPreset(preset.toStdString(), m_config);
    if (configure)
        configure(m_config);
}

// The order matters. The dialog holds a plain pointer to the device and goes first; the device
// then logs out while the simulator it talks to is still running, and the simulator goes last.
PageRoundTrip::~PageRoundTrip()
{
    m_dialog.reset();
    if (m_device)
        m_device->logout(false);
    m_device.reset();
    m_sim.reset();
}

// m_page and m_pages point at widgets of the dialog, so they are emptied before it is deleted. The
// device and the simulator stay, which lets reopenDialog() open a new dialog on the same login.
void PageRoundTrip::closeDialog()
{
    m_page = nullptr;
    m_pages.clear();
    m_dialog.reset();
}

// Needs the simulator that start() makes. body() differs in this: it returns null when there is no
// dialog.
devsim::SimDevice& PageRoundTrip::sim() const
{
    return m_sim->device(0);
}

RemoteSetWidget* PageRoundTrip::body() const
{
    return m_dialog ? m_dialog->body() : nullptr;
}

// Each step waits for the one before it: simulator, login, IP-channel records, the media-port page
// if the test asked for it, then the dialog. The first step that fails puts its reason in why and
// ends the start, and what was already made stays until the destructor.
bool PageRoundTrip::start(QString* why)
{
    m_sim = std::make_unique<devsim::DevSim>();
    m_sim->addDevice(m_config);
    std::string error;
    if (!m_sim->start(&error)) {
        *why = QString::fromStdString(error);
        return false;
    }
    // A shape chosen before start() was only remembered in m_shape. It is applied here, ahead of
    // the login, so that the answers to the login's own queries have it too.
    sim().faults().setRecordShape(m_shape);
    m_device = std::make_unique<TQDevice>();
    storeSimulatorDevice(*m_device, sim().port(), m_config.profile.channels);
    m_device->login();
    if (!QTest::qWaitFor([this] { return m_device->devStatus() == TQDevice::DEV_ONLINE; }, kLoginMs)) {
        *why = QStringLiteral("the device did not log in");
        return false;
    }
    // A recorder's IP-channel records come after the login: the dialog
    // checks its pages' abilities against them, as the operator's dialog
    // opened a moment later would.
    const auto ipChannelsCame = [this] {
        // The device has as many as its channels, whatever the preset listed.
        for (size_t k = 0; k < m_config.ipChannels.size() && k < m_config.profile.channels; ++k) {
            const DevChnInfo* info = m_device->channelInfo(int(k));
            // Only channels configured with state 2 are waited for, until the device object shows
            // 2 for them as well. A channel in another state does not hold up the start.
            if (m_config.ipChannels[k].state == 2 && (!info || info->bytes[DevChnInfo::ConnectState] != 2))
                return false;
        }
        return true;
    };
    if (!QTest::qWaitFor(ipChannelsCame, kLoginMs)) {
        *why = QStringLiteral("the device's IP-channel records did not come");
        return false;
    }
    if (m_waitForMediaPort
        && !QTest::qWaitFor([this] { return m_device->m_sdcardPageShow != -1 || m_device->m_langHasCHS; }, kAnswerMs)) {
        *why = QStringLiteral("the camera's media-port page did not come");
        return false;
    }
    return openDialog(why);
}

// Building the dialog sets off the query of its first page. Waiting for its end keeps that query
// apart from the one that show() or open() starts with its click.
bool PageRoundTrip::openDialog(QString* why)
{
    m_dialog = std::make_unique<RemoteConfigDialogBase>(m_device.get());
    if (!QTest::qWaitFor([this] { return !body()->waiting(); }, kAnswerMs)) {
        *why = QStringLiteral("the first page's query did not end");
        return false;
    }
    return true;
}

bool PageRoundTrip::reopenDialog(QString* why)
{
    closeDialog();
    return openDialog(why);
}

// Works before and after start(). The expected bytes in m_seeded get their shape in seed(), so
// they follow a new shape only from the next show() on.
void PageRoundTrip::setShape(Shape shape)
{
    m_shape = shape;
    if (m_sim)
        sim().faults().setRecordShape(shape);
}

QByteArray PageRoundTrip::shaped(const QByteArray& record, ParamType type, int item) const
{
    return toBytes(devsim::recordshape::shaped(fromBytes(record), m_shape, uint16_t(paramTypeNumber(type)), item));
}

// Fills the simulator's store with records for the page at index and keeps in m_seeded what the
// page should receive. It must run before the page's button is clicked, because the click starts
// the query. The settling reads the binding table of a page made for this purpose, so the dialog's
// own page is not touched.
bool PageRoundTrip::seed(int index, quint32 seed, QString* why, const Fix& fix)
{
    RemoteSetWidget* dialogBody = body();
    const QString pageClass = RemotePageCatalog::pageClass(index, dialogBody->facts());
    // A page of the class, prepared as the dialog prepares its pages, so
    // that its binding table and its controls' lists are there to seed by;
    // it goes again before the dialog makes its own.
    RemotePageContext context{dialogBody, dialogBody, dialogBody->serverInfo(), dialogBody->facts().channels,
                              m_device.get(), index};
    std::unique_ptr<ParamDlg> made(RemotePageRegistry::create(pageClass, context));
    if (!made) {
        *why = QStringLiteral("no page class serves index %1 (%2)").arg(index).arg(pageClass);
        return false;
    }
    dialogBody->pageWidgetInit(made.get(), index);
    const QVector<RecordPage*> probes = pagesOf(made.get());
    if (probes.isEmpty()) {
        *why = QStringLiteral("%1 is not a page on the toolkit").arg(pageClass);
        return false;
    }
    std::mt19937 rng(seed);
    for (RecordPage* probe : probes) {
        for (const ParamRecords& r : probe->recordSets()) {
            // A record the page does not ask for gets no seed and no entry in m_seeded, so the
            // comparisons after a save pass over it.
            if (!r.queried())
                continue;
            Seeded s;
            if (r.hasBlock()) {
                s.block = patterned(r.shape().blockSize, quint32(rng()));
                if (!m_randomBytes) {
                    // fix comes after the settling and has the last word on the bytes, which it
                    // needs for the encodings settle() does not know. With m_randomBytes both are
                    // skipped and the raw pattern is sent.
                    settle(probe->binder(), &r, RecordBinder::Part::Block, -1, s.block, rng);
                    if (fix)
                        fix(r.type(), RecordBinder::Part::Block, -1, s.block);
                }
            }
            if (r.hasItems()) {
                const auto listed = m_listCounts.find(r.type());
                // The first source that applies wins: the test's count for all lists, the capacity
                // of a record with fixed slots, the test's count for this type, and last the
                // device's channels. With 4 channels and a count of 6 for the type, a list without
                // fixed slots gets 6 items. A count of 0 for all lists is valid and leaves them
                // empty.
                const int count = m_allListsCount >= 0           ? m_allListsCount
                                  : r.fixedSlots()               ? r.capacity()
                                  : listed != m_listCounts.end() ? listed->second
                                                                 : dialogBody->facts().channels;
                // A count past the page's slots: the settling rules know
                // only the slots' rows.
                for (int n = 0; n < count; ++n) {
                    QByteArray item = patterned(r.shape().itemSize, quint32(rng()));
                    if (!m_randomBytes) {
                        settle(probe->binder(), &r, RecordBinder::Part::Item, n, item, rng);
                        if (fix)
                            fix(r.type(), RecordBinder::Part::Item, n, item);
                    }
                    s.items.push_back(item);
                }
            }
            devsim::ParamSeed p;
            p.paramType = uint16_t(paramTypeNumber(r.type()));
            p.block = fromBytes(s.block);
            for (const QByteArray& item : s.items)
                p.items.push_back(fromBytes(item));
            // The store takes the records as generated. m_seeded takes them after shaped(), which
            // applies the same m_shape that the simulator's faults were given, so it matches what
            // goes over the wire.
            sim().params().set(p);
            // What the page is sent, and what it must send back.
            if (!s.block.isEmpty())
                s.block = shaped(s.block, r.type(), -1);
            for (size_t n = 0; n < s.items.size(); ++n)
                s.items[n] = shaped(s.items[n], r.type(), int(n));
            m_seeded[r.type()] = s;
        }
    }
    return true;
}

// Seeds first, then clicks the page's button and waits for the query. On failure it returns null
// and leaves no current page, so that a later check says "no page shown" instead of judging an old
// one.
RecordPage* PageRoundTrip::show(int index, quint32 seed, QString* why, Fix fix)
{
    m_page = nullptr;
    m_pages.clear();
    m_seeded.clear();
    if (!body()) {
        *why = QStringLiteral("no dialog: start() first");
        return nullptr;
    }
    if (!this->seed(index, seed, why, fix))
        return nullptr;
    body()->pageButton(index)->click();
    if (!settled()) {
        *why = QStringLiteral("the page's query did not end");
        return nullptr;
    }
    m_pages = pagesOf(body()->page(index));
    m_page = m_pages.isEmpty() ? nullptr : m_pages.first();
    m_index = index;
    // The end of the query does not mean that it succeeded: a page that failed to load still needs
    // its query, and the status line then tells why.
    if (!m_page || body()->needsQuery(index)) {
        *why = QStringLiteral("page %1 did not load: %2").arg(index).arg(body()->statusLabel()->text());
        m_page = nullptr;
        m_pages.clear();
        return nullptr;
    }
    // Writes up to here belong to earlier saves. The comparisons start at this index of the
    // simulator's log.
    m_writesBefore = sim().params().writes().size();
    if (!tableHolds(why)) {
        m_page = nullptr;
        m_pages.clear();
        return nullptr;
    }
    return m_page;
}

// Loads the page twice, the second time over controls that already show the record, which brings
// out state that a first load leaves behind.
RecordPage* PageRoundTrip::showRefreshed(int index, quint32 seed, QString* why, Fix fix)
{
    RecordPage* p = show(index, seed, why, std::move(fix));
    return p && refresh(index, why) ? p : nullptr;
}

bool PageRoundTrip::refresh(int index, QString* why)
{
    body()->refreshButton()->click();
    if (!settled() || body()->needsQuery(index)) {
        *why = QStringLiteral("the refresh did not load: %1").arg(body()->statusLabel()->text());
        return false;
    }
    return true;
}

// Has the simulator refuse a refresh and checks that the status line ends with the refusal's text.
// The refusal is not withdrawn here: a test that wants a later refresh to load must first set it
// back to 0, as refusedRefreshWritesNothing() does.
QString PageRoundTrip::refuseRefresh()
{
    RemoteSetWidget* b = body();
    sim().faults().setRefusal(211, 1);
    b->refreshButton()->click();
    if (!settled())
        return QStringLiteral("the refused refresh did not end");
    if (!b->statusLabel()->text().endsWith(QStringLiteral("t4951")))
        return QStringLiteral("the refused refresh showed \"%1\"").arg(b->statusLabel()->text());
    return {};
}

QString PageRoundTrip::refusedRefreshDisables(const QWidget* page)
{
    const QString refused = refuseRefresh();
    if (!refused.isEmpty())
        return refused;
    return page->isEnabled() ? QStringLiteral("the page stayed enabled") : QString();
}

// After a refused refresh the page has no valid record to send, so neither Save All nor Save may
// add to the simulator's log. The log's length is taken before both clicks and compared after
// both. At the end the refusal is lifted and the page refreshed again.
QString PageRoundTrip::refusedRefreshWritesNothing()
{
    const QString refused = refuseRefresh();
    if (!refused.isEmpty())
        return refused;
    RemoteSetWidget* b = body();
    const size_t before = sim().params().writes().size();
    b->saveAllButton()->click();
    if (!settled())
        return QStringLiteral("Save All did not end");
    // Save All can be disabled for a moment after its run, so the check waits for the button
    // instead of reading it once.
    if (!QTest::qWaitFor([b] { return b->saveAllButton()->isEnabled(); }))
        return QStringLiteral("Save All is no longer offered");
    b->saveButton()->click();
    if (!settled())
        return QStringLiteral("Save did not end");
    if (sim().params().writes().size() != before)
        return QStringLiteral("the device took %1 writes after the refused refresh")
            .arg(sim().params().writes().size() - before);
    sim().faults().setRefusal(211, 0);
    b->refreshButton()->click();
    if (!settled())
        return QStringLiteral("the second refresh did not end");
    return {};
}

// Shows a page with whatever the simulator holds, without seeding. m_seeded stays empty, so the
// comparisons have no records to check after it; a test reads the written bytes itself through
// writtenBlock() and writtenItem().
RecordPage* PageRoundTrip::open(int index, QString* why)
{
    m_page = nullptr;
    m_pages.clear();
    m_seeded.clear();
    QPushButton* button = body() ? body()->pageButton(index) : nullptr;
    if (!button || button->isHidden()) {
        *why = QStringLiteral("the device has no button for page %1").arg(index);
        return nullptr;
    }
    button->click();
    if (!settled()) {
        *why = QStringLiteral("the page's query did not end");
        return nullptr;
    }
    m_pages = pagesOf(body()->page(index));
    m_page = m_pages.isEmpty() ? nullptr : m_pages.first();
    m_index = index;
    if (!m_page || body()->needsQuery(index)) {
        *why = QStringLiteral("page %1 did not load: %2").arg(index).arg(body()->statusLabel()->text());
        m_page = nullptr;
        m_pages.clear();
        return nullptr;
    }
    m_writesBefore = sim().params().writes().size();
    if (!tableHolds(why)) {
        m_page = nullptr;
        m_pages.clear();
        return nullptr;
    }
    return m_page;
}

// Runs both checks before it reports, so that one failure does not hide the other. It needs a
// current page, whose name goes into the message.
bool PageRoundTrip::tableHolds(QString* why) const
{
    QStringList problems;
    for (const QString& p : {BindingLayout::sharedBytes(m_pages), BindingLayout::againstDevice(m_pages, m_config)})
        if (!p.isEmpty())
            problems << p;
    if (problems.isEmpty())
        return true;
    *why = QStringLiteral("the binding table of page %1 does not hold: %2")
               .arg(m_page->pageName(), problems.join(QStringLiteral("; ")));
    return false;
}

QVector<RecordPage*> PageRoundTrip::pagesOf(ParamDlg* page)
{
    if (auto* own = qobject_cast<RecordPage*>(page))
        return {own};
    // A page that holds pages on the toolkit (a container): theirs, in the
    // order made.
    return page ? page->findChildren<RecordPage*>() : QVector<RecordPage*>();
}

bool PageRoundTrip::settled()
{
    return QTest::qWaitFor([this] { return !body()->waiting(); }, kAnswerMs);
}

bool PageRoundTrip::saveOffered()
{
    // The edit's PageEditedEvent, then the page's SaveEnableEvent.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    return body()->saveButton()->isEnabled();
}

// dragCells() works out its points from the cell sizes, which mean nothing until the window is
// laid out. Returns the same board once its cells are larger than one pixel, or null if that does
// not happen in time.
ScheduleBoard* PageRoundTrip::shownBoard(ScheduleBoard* board)
{
    m_dialog->show();
    if (!QTest::qWaitForWindowExposed(m_dialog.get()))
        return nullptr;
    return QTest::qWaitFor([board] { return board->cellWidth() > 1 && board->rowHeight() > 1; }, 5000) ? board
                                                                                                      : nullptr;
}

bool PageRoundTrip::save()
{
    QString why;
    const bool ok = save(&why);
    if (!ok)
        qWarning() << why;
    return ok;
}

bool PageRoundTrip::save(QString* why)
{
    if (!saveOffered()) {
        *why = QStringLiteral("Save is not offered: the edit did not mark the page edited");
        return false;
    }
    body()->saveButton()->click();
    if (!QTest::qWaitFor([&] { return !body()->waiting(); }, kAnswerMs)) {
        *why = QStringLiteral("the save did not end");
        return false;
    }
    // The status line is compared whole. A save that was refused or stopped early ends with
    // another text, which then goes into why. A page must have been shown before, as its name is
    // part of the expected text.
    const QString saved = QStringLiteral("t613 %1 t651, t652").arg(m_page->pageName());
    if (body()->statusLabel()->text() != saved) {
        *why = QStringLiteral("the save ended with \"%1\"").arg(body()->statusLabel()->text());
        return false;
    }
    return true;
}

QByteArray PageRoundTrip::seededBlock(ParamType type) const
{
    auto it = m_seeded.find(type);
    return it == m_seeded.end() ? QByteArray() : it->second.block;
}

// Takes the newest write in the log whatever its type, even one from before the page was shown.
// After a save that writes several types, this is the last of them.
QByteArray PageRoundTrip::writtenBlock() const
{
    const auto writes = sim().params().writes();
    return writes.empty() ? QByteArray() : toBytes(writes.back().block);
}

QByteArray PageRoundTrip::writtenItem(int n) const
{
    const auto writes = sim().params().writes();
    if (writes.empty() || n < 0 || size_t(n) >= writes.back().items.size())
        return {};
    return toBytes(writes.back().items[size_t(n)]);
}

QByteArray PageRoundTrip::seededItem(ParamType type, int n) const
{
    auto it = m_seeded.find(type);
    if (it == m_seeded.end() || n < 0 || n >= int(it->second.items.size()))
        return {};
    return it->second.items[size_t(n)];
}

// An empty list is refused because compare() would take it as a demand that nothing changed, and a
// null control would hide a mistake in the test.
QString PageRoundTrip::onlyChanged(const QVector<const QWidget*>& controls) const
{
    return controls.isEmpty() || controls.contains(nullptr) ? QStringLiteral("no control") : compare(controls);
}

QString PageRoundTrip::unchanged() const
{
    return compare({});
}

QString PageRoundTrip::notices() const
{
    QStringList all;
    for (const RecordPage* p : m_pages)
        if (!p->notice().isEmpty())
            all << p->notice();
    return all.join(QLatin1Char(' '));
}

// Collects the byte ranges that may differ although no control was touched: those of rules, and
// those the test listed as forced or rewritten. Item numbers are not looked at, so a range bound
// to one item is allowed in all items of the type.
QVector<QPair<int, int>> PageRoundTrip::ruleRanges(ParamType type, RecordBinder::Part part) const
{
    QVector<QPair<int, int>> ranges;
    for (const RecordPage* p : m_pages)
        for (const RecordBinder::Binding& b : p->binder().bindings())
            if (b.rule() && b.field.records && b.field.records->type() == type && b.field.part == part)
                ranges.append({b.field.offset, b.field.width});
    for (const std::vector<Forced>* list : {&m_forced, &m_rewritten})
        for (const Forced& f : *list)
            if (f.type == type && f.part == part)
                ranges.append({f.offset, int(f.bytes.size())});
    return ranges;
}

QString PageRoundTrip::untouchedSave()
{
    if (!m_page || m_index < 0)
        return QStringLiteral("no page shown");
    RemoteSetWidget* b = body();
    // Marks the page edited without changing a control, since Save is not offered otherwise.
    // postEvent() takes ownership of the event, which must therefore come from the heap.
    QCoreApplication::postEvent(b->page(m_index), new QEvent(DialogEdits::PageEditedEvent));
    if (!saveOffered())
        return QStringLiteral("Save is not offered after an edit");
    b->saveButton()->click();
    if (!settled())
        return QStringLiteral("the save did not end");
    m_saveStatus = b->statusLabel()->text();
    const std::vector<devsim::ParamStore::Write> writes = sim().params().writes();
    m_saveWrote = writes.size() > m_writesBefore;
    std::map<uint16_t, devsim::ParamStore::Write> last;
    // A later write of the same type replaces the earlier one, so the comparison sees the record
    // as the device ends up with it.
    for (size_t i = m_writesBefore; i < writes.size(); ++i)
        last[writes[i].paramType] = writes[i];
    // A type of which a page writes a record of its own making (one it
    // never reads) goes out as its rules make it.
    const auto ownMaking = [this](ParamType type) {
        for (const RecordPage* p : m_pages)
            for (const ParamRecords& r : p->recordSets())
                if (r.type() == type && r.written() && !r.queried())
                    return true;
        return false;
    };
    QStringList problems;
    for (const auto& [type, seeded] : m_seeded) {
        const QString name = QStringLiteral("type %1").arg(paramTypeNumber(type));
        const auto written = last.find(uint16_t(paramTypeNumber(type)));
        if (written == last.end() || ownMaking(type))
            continue;
        const bool blockCame = seeded.block.size() > 4;
        if (!blockCame && seeded.items.empty()) {
            problems << name + QStringLiteral(" was written, though the device sent nothing of it");
            continue;
        }
        const QByteArray block = toBytes(written->second.block);
        const bool withoutBlock = std::find(m_withoutBlock.begin(), m_withoutBlock.end(), type) != m_withoutBlock.end();
        if (blockCame && withoutBlock && block.size() <= 4) {
            // The page's writes of this type never carry the block.
        } else if (blockCame) {
            const QString d = differences(seeded.block, block, ruleRanges(type, RecordBinder::Part::Block));
            if (!d.isEmpty())
                problems << name + QStringLiteral(" block: ") + d;
        } else if (block.size() > 4) {
            problems << name + QStringLiteral(" block of %1 bytes written, %2 came").arg(block.size()).arg(seeded.block.size());
        }
        // A page that asks for some channels only (a channel mask in its
        // request) gets those: what came is what the device sent, the first
        // of its records.
        size_t came = seeded.items.size();
        for (const RecordPage* p : m_pages)
            for (const ParamRecords& r : p->recordSets())
                if (r.type() == type && r.queried() && r.loaded())
                    came = std::min(came, size_t(std::max(0, r.received())));
        if (written->second.items.size() != came) {
            problems << name + QStringLiteral(": %1 items written, %2 came")
                                   .arg(written->second.items.size())
                                   .arg(came);
            continue;
        }
        const QVector<QPair<int, int>> allowed = ruleRanges(type, RecordBinder::Part::Item);
        for (size_t n = 0; n < came; ++n) {
            const QString d = differences(seeded.items[n], toBytes(written->second.items[n]), allowed);
            if (!d.isEmpty())
                problems << name + QStringLiteral(" item %1: ").arg(n) + d;
        }
    }
    return problems.join(QStringLiteral("; "));
}

// Each byte written must equal the seeded one, except in the ranges bound to the given controls
// and where the test declared fixed values. With controls given, at least one byte in their ranges
// must also have changed, so a save that ignores the edit fails.
QString PageRoundTrip::compare(const QVector<const QWidget*>& controls) const
{
    if (!m_page)
        return QStringLiteral("no page shown");
    const std::vector<devsim::ParamStore::Write> writes = sim().params().writes();
    std::map<uint16_t, devsim::ParamStore::Write> last;
    for (size_t i = m_writesBefore; i < writes.size(); ++i)
        last[writes[i].paramType] = writes[i];
    // Each range with the channel its page shows.
    QVector<QPair<RecordBinder::Range, int>> ranges;
    // The first page that binds the control supplies its ranges and the channel shown. The channel
    // is kept with each range because a range with item -1 means the item of the channel on show.
    for (const QWidget* control : controls) {
        QVector<RecordBinder::Range> own;
        int shown = 0;
        for (RecordPage* p : m_pages) {
            own = p->binder().rangesOf(control);
            shown = p->shownChannel();
            if (!own.isEmpty())
                break;
        }
        if (own.isEmpty())
            return QStringLiteral("a control is in no binding");
        for (const RecordBinder::Range& r : own)
            ranges.append({r, shown});
    }
    // Item -1 asks for every range of the part, whichever item it names.
    auto allowedOf = [&](ParamType type, RecordBinder::Part part, int item = -1) {
        // With channel 2 shown, a range with item -1 is allowed in item 2 alone, one with item 0
        // in item 0, and one with EveryItem in each item. For a block the item number plays no
        // part.
        QVector<QPair<int, int>> allowed;
        for (const auto& [r, shown] : ranges)
            if (r.records && r.records->type() == type && r.part == part
                && (item < 0 || part == RecordBinder::Part::Block || r.item == item
                    || r.item == RecordBinder::EveryItem || (r.item == -1 && item == shown)))
                allowed.append({r.offset, r.width});
        return allowed;
    };
    // What the device should get where the page writes fixed values.
    auto expected = [&](ParamType type, RecordBinder::Part part, QByteArray seeded) {
        // The fixed values are laid over a copy of the seeded record, so the page must write
        // exactly these bytes there. One that would reach past the record's end is passed over.
        for (const Forced& f : m_forced)
            if (f.type == type && f.part == part && f.offset + f.bytes.size() <= seeded.size())
                seeded.replace(f.offset, f.bytes.size(), f.bytes);
        return seeded;
    };
    auto changedInside = [](const QByteArray& a, const QByteArray& b, const QVector<QPair<int, int>>& allowed) {
        for (const auto& range : allowed)
            for (int i = range.first; i < range.first + range.second && i < a.size() && i < b.size(); ++i)
                if (a[i] != b[i])
                    return true;
        return false;
    };

    QStringList problems;
    bool edited = false;
    for (const auto& [type, seeded] : m_seeded) {
        const auto written = last.find(uint16_t(paramTypeNumber(type)));
        const QString name = QStringLiteral("type %1").arg(paramTypeNumber(type));
        // A type that was not written is a problem only if one of the controls has bytes in it; a
        // page need not write its other types.
        if (written == last.end()) {
            if (!allowedOf(type, RecordBinder::Part::Block).isEmpty()
                || !allowedOf(type, RecordBinder::Part::Item).isEmpty())
                problems << name + QStringLiteral(" was not written");
            continue;
        }
        if (!seeded.block.isEmpty()) {
            const QByteArray block = toBytes(written->second.block);
            const auto allowed = allowedOf(type, RecordBinder::Part::Block);
            const QString d = differences(expected(type, RecordBinder::Part::Block, seeded.block), block, allowed);
            if (!d.isEmpty())
                problems << name + QStringLiteral(" block: ") + d;
            // One changed byte in one of the types is enough. The comparison is with the seeded
            // bytes, not with those that carry the fixed values.
            edited = edited || changedInside(seeded.block, block, allowed);
        }
        // The count must equal the seeded one here, while untouchedSave() also accepts a page that
        // received fewer. Without equal counts the items cannot be paired, so their bytes are not
        // compared.
        if (written->second.items.size() != seeded.items.size()) {
            problems << name + QStringLiteral(": %1 items written, %2 seeded")
                                   .arg(written->second.items.size())
                                   .arg(seeded.items.size());
            continue;
        }
        for (size_t n = 0; n < seeded.items.size(); ++n) {
            const QByteArray item = toBytes(written->second.items[n]);
            const auto allowed = allowedOf(type, RecordBinder::Part::Item, int(n));
            const QString d = differences(expected(type, RecordBinder::Part::Item, seeded.items[n]), item, allowed);
            if (!d.isEmpty())
                problems << name + QStringLiteral(" item %1: ").arg(n) + d;
            edited = edited || changedInside(seeded.items[n], item, allowed);
        }
    }
    // Added only when nothing else was found, since another problem already explains the failure
    // better.
    if (!controls.isEmpty() && !edited && problems.isEmpty())
        problems << QStringLiteral("the control's bytes were written unchanged");
    return problems.join(QStringLiteral("; "));
}

} // namespace pagetest
