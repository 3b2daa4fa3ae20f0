// Records of nothing but random bytes, as a faulty or foreign device may
// send them, on every page of every demo device: the page opens, the operator
// changes nothing and clicks Save. Nothing may crash or overflow (the
// sanitizer build runs this). Of records of the page's layout, every byte the
// device gets back is the one it sent, but for those the page's own rules
// write on every store; each page takes several seeds. The device then sends
// its records as another firmware does (cut to half, to their size word,
// grown, lists of unlike items; one seed each): no page refuses a Save of
// records all of one size, no Save that wrote nothing says it saved, and a
// failed Save says why. What such records write back byte by byte is the
// business of the pages' own tests.
#include "PageRoundTrip.h"

#include <AlarmPages.h>
#include <AnalysisPages.h>
#include <DevicePages.h>
#include <DisplayPages.h>
#include <GeneralPage.h>
#include <RemoteNetworkPages.h>
#include <StreamPages.h>

#include <RemoteConfigDialogBase.h>
#include <RemotePageCatalog.h>
#include <RemoteSetWidget.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <utility>

namespace {

using Shape = pagetest::PageRoundTrip::Shape;

// Answers any modal box a page puts up with its cancel.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// What the status line said of an untouched Save, held against what the
// device took: "" when it holds, else the fault.
QString saidWhatItDid(const pagetest::PageRoundTrip& trip, Shape shape, const QString& page)
{
    const QString status = trip.saveStatus();
    const QString said = page + QStringLiteral(": the status line says \"%1\"").arg(status);
    // "Save ... sent, waiting for the device", or "... succeeded."
    const bool saved = status.contains(QStringLiteral("t651")) || status.contains(QStringLiteral("t649"));
    if (!trip.saveWrote() && saved)
        return said + QStringLiteral(", but nothing was written");
    if (status == QStringLiteral("t613 t650"))
        return said + QStringLiteral(": a failure that does not say why");
    // Records of unlike sizes are refused, saying so; records all of one
    // size never are.
    if (shape != Shape::Unlike && status.contains(QStringLiteral("t4860")))
        return said + QStringLiteral(", of records all of one size");
    return {};
}

} // namespace

Q_DECLARE_METATYPE(pagetest::PageRoundTrip::Shape)

class TestRemoteRandom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void untouchedSaveOfRandomRecords_data();
    void untouchedSaveOfRandomRecords();

private:
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
};

void TestRemoteRandom::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    // The date and time page's clock ticks once a second on its own, and a
    // tick between the read and the Save is a new time to write: the clock
    // stands still here, as the page's own tests have it.
    GeneralPage::ticking = false;
    AlarmPages::install();
    AnalysisPages::install();
    DevicePages::install();
    DisplayPages::install();
    RemoteNetworkPages::install();
    StreamPages::install();
}

void TestRemoteRandom::cleanupTestCase()
{
    m_environment.reset();
}

void TestRemoteRandom::untouchedSaveOfRandomRecords_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("seeds");
    const struct
    {
        const char* name;
        Shape shape;
        int seeds;
    } shapes[] = {
        {"as laid out", Shape::AsStored, 3},
        {"half", Shape::Half, 1},
        {"size word only", Shape::SizeWordOnly, 1},
        {"grown", Shape::Grown, 1},
        {"unlike items", Shape::Unlike, 1},
    };
    for (const char* preset : {"dvr", "nvr", "hybrid", "camera", "ipc", "class1"})
        for (const auto& s : shapes)
            QTest::addRow("%s, %s", preset, s.name) << QString::fromLatin1(preset) << s.shape << s.seeds;
}

void TestRemoteRandom::untouchedSaveOfRandomRecords()
{
    QFETCH(QString, preset);
    QFETCH(Shape, shape);
    QFETCH(int, seeds);
    ModalAnswerer answerer;
    pagetest::PageRoundTrip trip(preset);
    trip.setRandomBytes(true);
    trip.setShape(shape);
    // Bytes the pages write whatever came: the date and time record's unused
    // bytes go back as zero, and the certificate page's install and delete
    // orders are ended by every read, so that a Save never repeats one.
    const QByteArray zero(8, '\0');
    const std::pair<int, int> unused[] = {{68, 4}, {75, 1}, {78, 1}, {81, 1}, {83, 5}, {152, 8}};
    for (const auto& [offset, width] : unused)
        trip.force(ParamType::General, RecordBinder::Part::Block, offset, zero.left(width));
    trip.force(ParamType::Ieee8021x, RecordBinder::Part::Block, 73, zero.left(2));
    // The users page sends its accounts without their block and at most the
    // seven it lists; their passwords go back as they came.
    trip.sentWithoutBlock(ParamType::UserInfo);
    trip.setListCount(ParamType::UserInfo, 7);
    // The IP filter writes each entry's row bit, and its switch as 1 or 0.
    trip.rewrites(ParamType::IpFilter, RecordBinder::Part::Item, 4, 4);
    trip.rewrites(ParamType::IpFilter, RecordBinder::Part::Item, 12, 1);
    QString why;
    QVERIFY2(trip.start(&why), qPrintable(why));
    trip.dialog()->show();
    QVERIFY(QTest::qWaitForWindowActive(trip.dialog()));

    QStringList faults;
    int saved = 0;
    for (int index = 0; index < RemotePageCatalog::PageCount; ++index) {
        QPushButton* button = trip.body()->pageButton(index);
        if (!button || button->isHidden())
            continue;
        for (int k = 0; k < seeds; ++k) {
            const quint32 seed = 0x5EED0000u + quint32(index) * 16u + quint32(k);
            if (!trip.showRefreshed(index, seed, &why))
                break; // not on the toolkit, or it did not load: the page tests say why
            const QString page = QStringLiteral("%1 (page %2, seed %3)")
                                     .arg(QString::fromLatin1(trip.page()->metaObject()->className()))
                                     .arg(index)
                                     .arg(seed, 0, 16);
            const QString differs = trip.untouchedSave();
            const bool offered = !differs.startsWith(QStringLiteral("Save is not offered"));
            const bool ended = offered && !differs.startsWith(QStringLiteral("the save did not end"));
            if (!differs.isEmpty() && (shape == Shape::AsStored || !ended))
                faults << page + QStringLiteral(": ") + differs;
            if (ended)
                faults << saidWhatItDid(trip, shape, page);
            ++saved;
        }
    }
    qInfo().noquote() << QTest::currentDataTag() << ":" << saved << "untouched saves";
    faults.removeAll(QString());
    QVERIFY2(saved > 0, "no page loaded");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestRemoteRandom)
#include "tst_remote_random.moc"
