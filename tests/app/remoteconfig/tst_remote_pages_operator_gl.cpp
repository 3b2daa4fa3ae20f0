// Configuration pages of the demo devices as the operator meets them in the
// client: an analysis rule switched on with nothing drawn for it is saved
// with a word that it never raises an alarm, not as a plain success; the
// recorder's events page is headed as its button and an event switched off
// offers none of its fields; the alarm pages put their heading where the
// motion page has it, so stepping through the section does not move it.
#include <OperatorClient.h>

#include <ParamDlg.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QtTest>

namespace {

constexpr int kAnswerMs = 30000;

// The page of the dialog on the screen now.
ParamDlg* shownPage(QWidget* dialog)
{
    for (ParamDlg* page : dialog->findChildren<ParamDlg*>())
        if (page->isVisible())
            return page;
    return nullptr;
}

// A widget the pointer reaches where it is drawn.
bool reached(QWidget* w)
{
    if (!w->isVisible())
        return false;
    QWidget* hit = QApplication::widgetAt(w->mapToGlobal(w->rect().center()));
    return hit == w || w->isAncestorOf(hit);
}

} // namespace

class TestRemotePagesOperatorGl : public QObject
{
    Q_OBJECT
    tqtest::OperatorClient& op = tqtest::OperatorClient::get();

    // Shows a page by its button, opening its section first; the page is
    // shown once its heading reads `heading` and its query has ended.
    ParamDlg* showPage(QWidget* dialog, const QString& section, const QString& page, const QString& heading);
    // The page's button that the pointer reaches, of a push button's text.
    QPushButton* button(const QString& text) const;
    // Chooses `entry` in a combo box by its drop-down list.
    // Clicks the check of a checkable group box, as the operator ticks it.
    bool toggle(QGroupBox* box);
    // The combo box of the row captioned `caption` on the page.
    QComboBox* comboOf(ParamDlg* page, const QString& caption) const;
    // Switches rule 1 of an analysis rule page on, clears what is drawn
    // for it and saves; the status line's words after the Save.
    QString saveUndrawnRule(const QString& device, const QString& pageButton, const QString& heading);

private slots:
    void initTestCase();
    void undrawnRulesAreNotPlainSuccesses_data();
    void undrawnRulesAreNotPlainSuccesses();
    void switchedOffEventOffersNoField();
    void alarmPagesKeepTheHeadingInPlace();
};

QPushButton* TestRemotePagesOperatorGl::button(const QString& text) const
{
    for (QWidget* w : op.widgetsWithText(text))
        if (qobject_cast<QPushButton*>(w) && reached(w))
            return static_cast<QPushButton*>(w);
    return nullptr;
}

ParamDlg* TestRemotePagesOperatorGl::showPage(QWidget* dialog, const QString& section, const QString& page,
                                              const QString& heading)
{
    QPushButton* pageButton = nullptr;
    bool opened = false;
    op.waitUntil(
        [&] {
            if ((pageButton = button(page)) != nullptr)
                return true;
            if (!opened)
                if (QPushButton* header = button(section))
                    opened = op.click(header);
            return false;
        },
        kAnswerMs);
    if (!pageButton) {
        qWarning() << "no page" << page << "in" << section;
        return nullptr;
    }
    // The dialog takes no page change while it waits for the device.
    if (!op.waitUntil([pageButton] { return pageButton->isEnabled(); }, kAnswerMs) || !op.click(pageButton))
        return nullptr;
    ParamDlg* shown = nullptr;
    op.waitUntil(
        [&] {
            shown = shownPage(dialog);
            return shown && shown->infoLabel->text() == heading && pageButton->isEnabled();
        },
        kAnswerMs);
    if (!shown || shown->infoLabel->text() != heading)
        qWarning() << "page" << page << "shows" << (shown ? shown->infoLabel->text() : QString());
    return shown && shown->infoLabel->text() == heading ? shown : nullptr;
}

bool TestRemotePagesOperatorGl::toggle(QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.text = box->title();
    option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    const QRect check = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    const bool was = box->isChecked();
    return op.click(box, check.center()) && op.waitUntil([box, was] { return box->isChecked() != was; }, 5000);
}

QComboBox* TestRemotePagesOperatorGl::comboOf(ParamDlg* page, const QString& caption) const
{
    // The caption and its list share a row of the page.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == caption) {
            const int y = label->mapToGlobal(label->rect().center()).y();
            for (QComboBox* box : page->findChildren<QComboBox*>())
                if (box->isVisible() && qAbs(box->mapToGlobal(box->rect().center()).y() - y) <= 4)
                    return box;
        }
    return nullptr;
}

QString TestRemotePagesOperatorGl::saveUndrawnRule(const QString& device, const QString& pageButton,
                                                   const QString& heading)
{
    QString status;
    const bool opened = op.inConfiguration(device, [&](QWidget* dialog) {
        ParamDlg* page = showPage(dialog, QStringLiteral("Intelligent analysis"), pageButton, heading);
        QVERIFY(page);
        // The channel's analysis on: the box titled On holds the whole rule.
        QGroupBox* analysis = nullptr;
        for (QGroupBox* box : page->findChildren<QGroupBox*>())
            if (box->isVisible() && box->isCheckable() && box->title() == QLatin1String("On"))
                analysis = box;
        QVERIFY(analysis);
        if (!analysis->isChecked())
            QVERIFY(toggle(analysis));
        QPushButton* rules = button(QStringLiteral("Rule settings"));
        QVERIFY(rules);
        QVERIFY(op.click(rules));
        QComboBox* number = nullptr;
        QVERIFY(op.waitUntil([&] { return (number = comboOf(page, QStringLiteral("Rule number"))) != nullptr; }, 5000));
        QVERIFY(op.chooseEntry(number, QStringLiteral("1")));
        QVERIFY(op.chooseEntry(comboOf(page, QStringLiteral("Rule switch")), QStringLiteral("On")));
        // Whatever the device held for rule 1 is cleared away.
        QPushButton* clear = button(QStringLiteral("Clear"));
        QVERIFY(clear);
        QVERIFY(op.click(clear));
        QPushButton* save = button(QStringLiteral("Save"));
        QVERIFY(save);
        QVERIFY(op.waitUntil([save] { return save->isEnabled(); }, kAnswerMs));
        QVERIFY(op.click(save));
        // The status line tells the outcome once the device answered.
        QVERIFY(op.waitUntil(
            [&] {
                for (QLabel* label : dialog->findChildren<QLabel*>())
                    if (label->isVisible()
                        && (label->text().startsWith(QLatin1String("Saved, but"))
                            || label->text() == QLatin1String("Save succeeded.")))
                        status = label->text();
                return !status.isEmpty();
            },
            kAnswerMs));
    });
    if (!opened)
        return QStringLiteral("(the dialog did not open)");
    return status;
}

void TestRemotePagesOperatorGl::initTestCase()
{
    QVERIFY(op.showDeviceTree());
}

void TestRemotePagesOperatorGl::undrawnRulesAreNotPlainSuccesses_data()
{
    QTest::addColumn<QString>("pageButton");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("words");
    QTest::newRow("stationary object, area cleared")
        << QStringLiteral("Stationary object") << QStringLiteral("Stationary object")
        << QStringLiteral("Saved, but switched-on rules without an area never raise an alarm: ");
    QTest::newRow("line crossing, no line")
        << QStringLiteral("Line crossing") << QStringLiteral("Line crossing")
        << QStringLiteral("Saved, but switched-on rules without a line never raise an alarm: ");
}

// A rule switched on whose area or line is cleared is stored by the device
// but can never raise an alarm: the status line says so instead of a plain
// success, and names rule 1 among such rules (the demo's other rules may be
// switched on with nothing drawn too).
void TestRemotePagesOperatorGl::undrawnRulesAreNotPlainSuccesses()
{
    QFETCH(QString, pageButton);
    QFETCH(QString, heading);
    QFETCH(QString, words);
    const QString status = saveUndrawnRule(QStringLiteral("Demo DVR"), pageButton, heading);
    QVERIFY2(status.startsWith(words) && status.endsWith(QLatin1Char('.')), qPrintable(status));
    const QStringList rules = status.mid(words.size()).chopped(1).split(QStringLiteral(", "));
    QVERIFY2(rules.contains(QStringLiteral("1")), qPrintable(status));
}

// The recorder's events page is headed as its button; an event switched off
// greys every field it holds, the alarm delay too.
void TestRemotePagesOperatorGl::switchedOffEventOffersNoField()
{
    QStringList offered;
    bool someFields = false;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo NVR"), [&](QWidget* dialog) {
        ParamDlg* page = showPage(dialog, QStringLiteral("Advanced"), QStringLiteral("Events"), QStringLiteral("Events"));
        QVERIFY(page);
        QVERIFY(op.findText(QStringLiteral("Exceptions"), 0) == nullptr);
        QGroupBox* event = nullptr;
        for (QGroupBox* box : page->findChildren<QGroupBox*>())
            if (box->isVisible() && box->isCheckable())
                event = box;
        QVERIFY(event);
        // Switched on first where it came off, so that the click below is
        // the one that switches it off.
        if (!event->isChecked())
            QVERIFY(toggle(event));
        QVERIFY(toggle(event));
        QVERIFY(!event->isChecked());
        for (QWidget* field : event->findChildren<QWidget*>()) {
            if (!field->isVisible())
                continue;
            if (qobject_cast<QComboBox*>(field) || qobject_cast<QAbstractButton*>(field)
                || qobject_cast<QLineEdit*>(field)) {
                someFields = true;
                if (field->isEnabled())
                    offered << field->metaObject()->className()
                                   + QStringLiteral(" near ")
                                   + QString::number(field->mapTo(event, QPoint(0, 0)).y());
            }
        }
    }));
    QVERIFY(someFields);
    QCOMPARE(offered, QStringList());
}

// Stepping from the motion page to the alarm block and alarm input pages
// leaves the heading where it was.
void TestRemotePagesOperatorGl::alarmPagesKeepTheHeadingInPlace()
{
    QPoint motion, block, input;
    QVERIFY(op.inConfiguration(QStringLiteral("Demo Camera"), [&](QWidget* dialog) {
        const struct
        {
            QString button;
            QString heading;
            QPoint* at;
        } pages[] = {
            {QStringLiteral("Motion detection"), QStringLiteral("Motion detection"), &motion},
            {QStringLiteral("Alarm block"), QStringLiteral("Alarm block"), &block},
            {QStringLiteral("Alarm inputs"), QStringLiteral("Alarm input"), &input},
        };
        for (const auto& p : pages) {
            ParamDlg* page = showPage(dialog, QStringLiteral("Alarm"), p.button, p.heading);
            QVERIFY2(page, qPrintable(p.button));
            QVERIFY(op.waitUntil([&] { return reached(page->infoLabel); }, 5000));
            *p.at = page->infoLabel->mapToGlobal(QPoint(0, 0));
        }
    }));
    QCOMPARE(block, motion);
    QCOMPARE(input, motion);
}

int main(int argc, char** argv)
{
    tqtest::OperatorSetup setup;
    // The dialogs are placed where they are shown.
    setup.windowManager = false;
    return tqtest::runOperatorTest<TestRemotePagesOperatorGl>(argc, argv, setup);
}
#include "tst_remote_pages_operator_gl.moc"
