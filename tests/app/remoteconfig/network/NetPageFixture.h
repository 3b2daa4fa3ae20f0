// What the network pages' tests share: a simulated device with a page shown
// on it, its last write of a type, the question a refused Save asked, and a
// device-side test whose answer the device holds back.
#pragma once

#include <AnsweringQuestions.h>
#include <PageExchange.h>
#include <PageRoundTrip.h>
#include <RemoteSetWidget.h>
#include <RemoteTestRole.h>

#include <CommandSession.h>
#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>

#include <ConfigLoader.h>
#include <Dialog_Base.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace nettest {

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(RecordPage*)>;

inline QByteArray toBytes(const std::vector<uint8_t>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

inline void next(QComboBox* box)
{
    pagetest::choose(box, (box->currentIndex() + 1) % box->count());
}

// The last write of a type since `from`.
inline std::optional<devsim::ParamStore::Write> lastWrite(devsim::SimDevice& sim, int type, size_t from = 0)
{
    const auto writes = sim.params().writes();
    for (size_t i = writes.size(); i-- > from;)
        if (writes[i].paramType == type)
            return writes[i];
    return std::nullopt;
}

// The one question a page asked (answered Yes), as the operator read it.
struct BoxAnswer
{
    bool ran = false;
    QString text;
    QString title;
};

// What answers says was asked: ran when exactly one question was.
inline void noteAnswer(const AnsweringQuestions& answers, BoxAnswer* answer)
{
    answer->ran = answers.questions().size() == 1;
    if (answers.questions().isEmpty())
        return;
    answer->text = answers.questions().front().text;
    answer->title = answers.questions().front().title;
}

class Fixture
{
public:
    std::unique_ptr<pagetest::PageRoundTrip> trip;

    bool begin(const QString& preset, Configure configure = {})
    {
        trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
        // A camera's GB28181 button waits for its languages.
        trip->setWaitForMediaPort(preset == "camera" || preset == "ipc");
        QString why;
        if (!trip->start(&why)) {
            qWarning() << why;
            return false;
        }
        return true;
    }
    // A demo device of scripts/run (its devsim file and name), with its
    // profile, records, test answers and IP channels.
    bool beginDemo(const char* file, const QString& name)
    {
        devsim::SimFile sims;
        std::string error;
        if (!devsim::ConfigLoader::loadFile(file, sims, &error)) {
            qWarning() << error.c_str();
            return false;
        }
        for (const devsim::DeviceConfig& d : sims.devices)
            if (QString::fromStdString(d.profile.name) == name)
                return begin(QString::fromStdString(d.preset), [d](devsim::DeviceConfig& c) {
                    c.profile = d.profile;
                    c.params = d.params;
                    c.replies = d.replies;
                    c.ipChannels = d.ipChannels;
                });
        qWarning() << "no demo device" << name;
        return false;
    }
    RecordPage* start(const QString& preset, int index, quint32 seed, Configure configure = {},
                      pagetest::PageRoundTrip::Fix fix = {})
    {
        if (!begin(preset, std::move(configure)))
            return nullptr;
        QString why;
        RecordPage* page = trip->show(index, seed, &why, std::move(fix));
        if (!page)
            qWarning() << why;
        return page;
    }
    RecordPage* open(int index)
    {
        QString why;
        RecordPage* page = trip->open(index, &why);
        if (!page)
            qWarning() << why;
        return page;
    }
    bool save()
    {
        QString why;
        const bool ok = trip->save(&why);
        if (!ok)
            qWarning() << why;
        return ok;
    }
    // Save refused by the page: one question answered, nothing written.
    bool refusedSave(BoxAnswer* answer)
    {
        const size_t writes = trip->sim().params().writes().size();
        AnsweredPages answered(trip->body());
        QString why;
        const bool saved = trip->save(&why);
        noteAnswer(answered.answers, answer);
        return !saved && answer->ran && trip->sim().params().writes().size() == writes;
    }
    size_t writes() const { return trip->sim().params().writes().size(); }
};

// A device-side test the device answers only when the test says so, as a
// device still busy with it would: the request is logged and kept, and
// release() sends the answer on the session the request came on. The
// device's connection must still be up then.
class HeldAnswer
{
public:
    HeldAnswer(devsim::SimDevice& sim, int type, const QByteArray& answer) : m_state(std::make_shared<State>())
    {
        m_state->answer.assign(answer.begin(), answer.end());
        auto state = m_state;
        sim.setCommandHandler(uint16_t(type), [state](devsim::CommandSession& session, const devsim::Message& m) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->session = &session;
            state->request = m;
        });
    }
    bool held() const
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->session != nullptr;
    }
    // False when no request is held.
    bool release()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (!m_state->session)
            return false;
        m_state->session->reply(m_state->request, 0, m_state->answer);
        m_state->session = nullptr;
        return true;
    }

private:
    struct State
    {
        mutable std::mutex mutex;
        devsim::Bytes answer;
        devsim::CommandSession* session = nullptr;
        devsim::Message request;
    };
    std::shared_ptr<State> m_state;
};

// A device-side test of the probe's own that the device answers at once:
// answers come in the order the device sent them, so once the probe's has
// arrived, every answer sent before it has been handled and posted.
class AnswerProbe : public QObject
{
public:
    static constexpr quint16 Type = 710;

    explicit AnswerProbe(devsim::SimDevice& sim)
    {
        sim.setCommandHandler(Type, [](devsim::CommandSession& session, const devsim::Message& m) {
            session.reply(m, 0, devsim::Bytes{1, 0, 0, 0});
        });
    }
    // Sends the probe on the connection and waits for its answer.
    bool roundTrip(void* handle)
    {
        m_arrived = false;
        QTQNetRemoteTestParam p{Type, nullptr, 0, 0, this, this};
        return QTQAdapterRemoteTest(handle, &p) == 0 && QTest::qWaitFor([this] { return m_arrived; }, 10000);
    }

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == QTQEvent::RemoteTest)
            m_arrived = true;
    }

private:
    bool m_arrived = false;
};

// The page's role, or its holder's (a container hands out its inner pages'
// roles).
inline RemoteTestRole* testRole(QWidget* page, RemoteTestKind kind)
{
    for (QWidget* w = page; w; w = w->parentWidget())
        if (auto* carrier = dynamic_cast<RemoteTestPage*>(w))
            if (RemoteTestRole* role = carrier->remoteTest(kind))
                return role;
    return nullptr;
}

// A test started on page `index` (start() clicks its button), the dialog
// closed while the device holds the answer, and then:
//  - reopened first: the new page comes up disabled, waiting for that
//    answer, and shows it (`shown` on the status line) once it comes;
//  - answered first: the answer reaches neither the closed dialog's page,
//    which withdrew itself as the dialog closed, nor, once the dialog has
//    gone, anything else (under the sanitizer a post to the freed page would
//    be a use after free); the reopened page waits for nothing.
inline void checkTestLife(Fixture& f, int index, RemoteTestKind kind, HeldAnswer& held,
                          const std::function<void(RecordPage*)>& start, bool reopenFirst, const QString& shown)
{
    RecordPage* page = f.open(index);
    QVERIFY(page);
    start(page);
    QTRY_VERIFY(held.held());
    RemoteTestRole* role = testRole(page, kind);
    QVERIFY(role);
    QVERIFY(role->answer().pending && role->answer().running);
    QString why;
    if (reopenFirst) {
        QVERIFY2(f.trip->reopenDialog(&why), qPrintable(why));
        page = f.open(index);
        QVERIFY(page);
        role = testRole(page, kind);
        QVERIFY(role);
        QVERIFY(!page->isEnabled());
        QVERIFY(role->answer().pending && role->answer().running);
        QVERIFY(held.release());
        QTRY_COMPARE(f.trip->body()->statusLabel()->text(), shown);
        QVERIFY(page->isEnabled());
        QVERIFY(!role->answer().pending && !role->answer().running);
        return;
    }
    // Closed as the operator closes it; the page is still there until the
    // dialog goes, and must get nothing meanwhile.
    void* handle = page->pServerInfo->handle;
    AnswerProbe probe(f.trip->sim());
    f.trip->dialog()->done(0);
    QVERIFY(!role->answer().running);
    QVERIFY(held.release());
    QVERIFY(probe.roundTrip(handle));
    QCoreApplication::sendPostedEvents();
    QVERIFY(role->answer().none());
    QVERIFY2(f.trip->reopenDialog(&why), qPrintable(why));
    page = f.open(index);
    QVERIFY(page);
    QCoreApplication::sendPostedEvents();
    role = testRole(page, kind);
    QVERIFY(role);
    QVERIFY(page->isEnabled());
    QVERIFY(!role->answer().pending && !role->answer().running);
    QVERIFY(f.trip->body()->statusLabel()->text() != shown);
}

// A test started on page `index` (start() clicks its button), the dialog
// closed while the device holds the answer, the page opened again, and the
// answer released while the reopened page's read is still out (the device
// holds the read's answer until the test's has been taken): once the read is
// back the status line shows the test's answer (`shown`), not the read's
// words over it, and the page takes input again.
// `record` is the parameter type the page reads first.
inline void checkAnswerDuringRead(Fixture& f, int index, RemoteTestKind kind, ParamType record, HeldAnswer& held,
                                  const std::function<void(RecordPage*)>& start, const QString& shown)
{
    constexpr quint16 ParamQuery = 211;
    RecordPage* page = f.open(index);
    QVERIFY(page);
    start(page);
    QTRY_VERIFY(held.held());
    QString why;
    QVERIFY2(f.trip->reopenDialog(&why), qPrintable(why));
    devsim::SimDevice& sim = f.trip->sim();
    const auto queries = [&sim, record] {
        return sim.log().count(devsim::RequestLog::ofType(ParamQuery, paramTypeNumber(record)));
    };
    const size_t before = queries();
    sim.faults().holdReplies(ParamQuery, true, int(paramTypeNumber(record)));
    f.trip->body()->pageButton(index)->click();
    // The take-over goes to the dialog's worker before the page's read: once
    // the device has that read, the reopened page is the answer's receiver.
    QTRY_VERIFY(queries() > before);
    ParamDlg* reopened = f.trip->body()->page(index);
    QVERIFY(reopened);
    RemoteTestRole* role = testRole(reopened, kind);
    QVERIFY(role);
    QVERIFY(held.release());
    QTRY_VERIFY(!role->answer().running);
    QVERIFY(f.trip->body()->waiting());
    sim.faults().holdReplies(ParamQuery, false, int(paramTypeNumber(record)));
    QTRY_VERIFY(!f.trip->body()->waiting());
    QTRY_COMPARE(f.trip->body()->statusLabel()->text(), shown);
    QVERIFY(reopened->isEnabled());
    QVERIFY(!role->answer().pending && !role->answer().running);
}

// A test started on page `index`, then the dialog's worker held up by a
// read of page `other` (whose first record is `otherRecord`) that the device
// does not answer yet, and the dialog closed: its withdrawal of the page
// from the test waits behind that read. A dialog opened again takes the test
// over on its own worker; the closed dialog's withdrawal, once it runs, must
// not take the test from the page that took it over, which shows the answer
// (`shown`) when it comes.
inline void checkLateWithdrawal(Fixture& f, int index, RemoteTestKind kind, HeldAnswer& held,
                                const std::function<void(RecordPage*)>& start, int other, ParamType otherRecord,
                                const QString& shown)
{
    constexpr quint16 ParamQuery = 211;
    const int record = int(paramTypeNumber(otherRecord));
    RecordPage* page = f.open(index);
    QVERIFY(page);
    start(page);
    QTRY_VERIFY(held.held());
    devsim::SimDevice& sim = f.trip->sim();
    const auto reads = [&sim, record] {
        return sim.log().count(devsim::RequestLog::ofType(ParamQuery, record));
    };
    const size_t before = reads();
    sim.faults().holdReplies(ParamQuery, true, record);
    f.trip->body()->pageButton(other)->click();
    QTRY_VERIFY(reads() > before);
    QString why;
    QVERIFY2(f.trip->reopenDialog(&why), qPrintable(why));
    page = f.open(index);
    QVERIFY(page);
    RemoteTestRole* role = testRole(page, kind);
    QVERIFY(role);
    QVERIFY(!page->isEnabled());
    QVERIFY(role->answer().running);
    // The closed dialog's worker ends once its read is answered and its
    // withdrawal has run.
    sim.faults().holdReplies(ParamQuery, false, record);
    QTRY_COMPARE(PageExchange::runningWorkers(), 1);
    QVERIFY(held.release());
    QTRY_COMPARE(f.trip->body()->statusLabel()->text(), shown);
    QVERIFY(page->isEnabled());
}

} // namespace nettest

Q_DECLARE_METATYPE(nettest::Configure)
Q_DECLARE_METATYPE(nettest::Edit)
