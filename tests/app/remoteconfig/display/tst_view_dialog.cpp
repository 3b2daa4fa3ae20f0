// The display, alarm and analysis pages as the operator meets them in the
// configuration dialog of simulated recorders and cameras, with the
// program's own texts: every page's heading stands where the others' do, so
// that a page does not jump when the operator steps through the sections;
// two headings that named other pages read as their buttons; and an event
// switched off greys everything it holds.
#include "FakePreviewAdapter.h"

#include <AlarmPages.h>
#include <AnalysisPages.h>
#include <DisplayPages.h>
#include <EventsPage.h>

#include <CXmlLanguage.h>
#include <ListTreeWidget.h>
#include <PageRoundTrip.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include <memory>

namespace {

// The pages of the three families by their index in the dialog.
const QVector<int> kViewPages{0, 2, 3, 4, 35, 36, 48, 49, 50, 52, 53, 15, 16, 28, 41, 31, 33, 55, 56, 57};

// The device of a preset as the demo devices have it: the analysis pages
// offered, two alarm outputs.
void asTheDemoDevices(devsim::DeviceConfig& c)
{
    c.profile.pokes[416] = 0x08;
    c.profile.pokes[169] = 2;
}

} // namespace

class TestViewDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void headingsStandTogether_data();
    void headingsStandTogether();
    void headingsReadAsTheirButtons_data();
    void headingsReadAsTheirButtons();
    void eventSwitchedOffGreysAllItHolds();

private:
    // Opens the dialog on a device of the preset, shown as the operator
    // sees it; null, with a warning, when it does not open.
    RemoteSetWidget* open(const QString& preset);
    // Clicks page index's button and waits for its query; the page, or null.
    ParamDlg* show(int index);

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<FakePreviewAdapter> m_preview;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestViewDialog::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    // The texts the operator reads, not the numbered stand-ins.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/Language/ENU.xml"));
    QVERIFY(LoadStringFromID(640) != QStringLiteral("t640"));
    DisplayPages::install();
    AlarmPages::install();
    AnalysisPages::install();
}

void TestViewDialog::cleanup()
{
    m_trip.reset();
    if (m_preview)
        QCOMPARE(m_preview->live, 0);
    m_preview.reset();
}

RemoteSetWidget* TestViewDialog::open(const QString& preset)
{
    m_preview = std::make_unique<FakePreviewAdapter>();
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, asTheDemoDevices);
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    m_trip->dialog()->show();
    if (!QTest::qWaitForWindowExposed(m_trip->dialog()))
        return nullptr;
    return m_trip->body();
}

ParamDlg* TestViewDialog::show(int index)
{
    QPushButton* button = m_trip->body()->pageButton(index);
    if (!button || button->isHidden())
        return nullptr;
    // A closed section opens with a click on its header.
    ListTreeWidget* tree = m_trip->body()->listTree();
    for (int s = 0; s < ListTreeWidget::Sections && !button->isVisible(); ++s)
        if (tree->sectionLists[s] == button->parentWidget())
            QTest::mouseClick(tree->sectionButtons[s], Qt::LeftButton);
    if (!button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    if (!m_trip->settled())
        return nullptr;
    ParamDlg* page = m_trip->body()->page(index);
    if (page && !QTest::qWaitFor([page] { return page->isVisible(); }, 5000))
        return nullptr;
    return page;
}

void TestViewDialog::headingsStandTogether_data()
{
    QTest::addColumn<QString>("preset");
    for (const char* preset : {"dvr", "nvr", "hybrid", "camera", "ipc"})
        QTest::newRow(preset) << QString::fromLatin1(preset);
}

void TestViewDialog::headingsStandTogether()
{
    // Each page of the three families the device offers, opened from its
    // button (its section opened first, as the operator does).
    QFETCH(QString, preset);
    RemoteSetWidget* body = open(preset);
    QVERIFY(body);
    int reference = -1;
    int shown = 0;
    QPoint first;
    QStringList apart;
    for (int index : kViewPages) {
        QPushButton* button = body->pageButton(index);
        if (!button || button->isHidden())
            continue;
        ParamDlg* page = show(index);
        QVERIFY2(page, qPrintable(QStringLiteral("page %1 did not show").arg(index)));
        ++shown;
        const QPoint at = page->infoLabel->mapTo(body, QPoint(0, 0));
        if (reference < 0) {
            reference = index;
            first = at;
        } else if (at != first) {
            apart << QStringLiteral("page %1 at (%2, %3)").arg(index).arg(at.x()).arg(at.y());
        }
    }
    QVERIFY2(shown >= 4, qPrintable(QStringLiteral("%1 pages shown").arg(shown)));
    QVERIFY2(apart.isEmpty(), qPrintable(QStringLiteral("page %1's heading at (%2, %3); %4")
                                             .arg(reference)
                                             .arg(first.x())
                                             .arg(first.y())
                                             .arg(apart.join(QStringLiteral(", ")))));
}

void TestViewDialog::headingsReadAsTheirButtons_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("page");
    QTest::newRow("events") << "nvr" << 28;
    QTest::newRow("snapshot settings") << "hybrid" << 49;
}

void TestViewDialog::headingsReadAsTheirButtons()
{
    QFETCH(QString, preset);
    QFETCH(int, page);
    RemoteSetWidget* body = open(preset);
    QVERIFY(body);
    ParamDlg* shown = show(page);
    QVERIFY(shown);
    QCOMPARE(shown->infoLabel->text(), body->pageButton(page)->text());
}

void TestViewDialog::eventSwitchedOffGreysAllItHolds()
{
    // The recorder has two alarm outputs: the delay is offered whatever the
    // output buttons hold, while the event is switched on.
    QVERIFY(open("nvr"));
    auto* page = qobject_cast<EventsPage*>(show(28));
    QVERIFY(page);
    QGroupBox* box = page->enable;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox;
    option.text = box->title();
    option.lineWidth = 1;
    option.features = QStyleOptionFrame::None;
    const QPoint checkBox =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box).center();
    if (!box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, checkBox);
    QVERIFY(box->isChecked());
    QVERIFY(page->delay->isVisible() && page->delay->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, checkBox);
    QVERIFY(!box->isChecked());
    QStringList editable;
    for (QWidget* w : box->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled())
            editable << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    QCOMPARE(editable, QStringList());
}

QTEST_MAIN(TestViewDialog)
#include "tst_view_dialog.moc"
