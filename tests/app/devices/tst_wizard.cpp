// The first-run wizard over a real database (the device page fixture): its
// steps with their buttons, step pictures and help entries, the welcome
// texts, Brelvane's texts, Cancel keeping what the import page stored, and
// the wizard the shell opens.
#include "DevicePageSupport.h"
#include "UserRightsEnv.h"

#include "ui_Widget_Wizard.h"
#include "ui_Widget_Wizard_First.h"
#include "ui_Widget_Wizard_Info.h"
#include "ui_Widget_Wizard_Step.h"
#include "ui_Widget_Wizard_ImportGroup.h"

#include <DevicesPages.h>
#include <PageCatalog.h>
#include <ShellDialogs.h>
#include <Widget_Wizard.h>
#include <Widget_Wizard_1234.h>
#include <Widget_Wizard_First.h>
#include <Widget_Wizard_ImportGroup.h>
#include <Widget_Wizard_Info.h>
#include <Widget_Wizard_Step.h>
#include <Window_Main.h>
#include <WizardClosing.h>

#include <QStackedWidget>
#include <QTest>

namespace {

// The visible state of the wizard in one line: "page|previous next|cancel
// text|numeral 1, numeral 2, arrow|help title".
QString state(Widget_Wizard& w)
{
    // Any page other than the welcome page is told apart by the index of the inner stack: 0 reads
    // as import, every other index as completed.
    Ui_Widget_Wizard* ui = w.form();
    QString page;
    if (ui->m_pMainContent->currentWidget() == w.welcome())
        page = QStringLiteral("welcome");
    else
        page = w.steps()->pages()->currentIndex() == 0 ? QStringLiteral("import") : QStringLiteral("completed");
    Ui_Widget_Wizard_Step* step = w.steps()->stepBar()->form();
    // isVisibleTo asks whether a button would show if the wizard itself were shown. The tests
    // never show the wizard, so isVisible would be false for both buttons on every page.
    return QStringList{page,
                       QString(ui->m_pBtnPrevious->isVisibleTo(&w) ? "P" : "-")
                           + (ui->m_pBtnNext->isVisibleTo(&w) ? "N" : "-"),
                       ui->m_pBtnCancel->text(),
                       QStringList{step->m_pLabel2->property("icon").toString(),
                                   step->m_pLabel4->property("icon").toString(),
                                   step->m_pArrow2->property("icon").toString()}
                           .join(','),
                       w.steps()->info()->form()->m_pTitle->text()}
        .join('|');
}

} // namespace

// The closingWords and programName slots work on plain values. The other slots build a
// UserRightsEnv first, and each one has its own, so no slot depends on rows stored by another.
class TestWizard : public QObject
{
    Q_OBJECT
private slots:
    void steps();
    void closingWords_data();
    void closingWords();
    void programName_data();
    void programName();
    void brelvaneTexts();
    void cancelKeepsTheDevices();
    void shellOpensIt();
};

void TestWizard::steps()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Widget_Wizard w;
    const QString cancel = LoadStringFromID(1496);
    // These are the last two fields of state(). They come from the steps widget even while the
    // welcome page is in front, so the welcome state already carries the import page's numerals
    // and title.
    const QString atImport = "1-w,2-b,arrow-b|" + LoadStringFromID(1216);
    const QString atEnd = "1-w,2-w,arrow-w|" + LoadStringFromID(1217);
    QCOMPARE(w.windowTitle(), LoadStringFromID(1193));
    QCOMPARE(state(w), "welcome|-N|" + cancel + "|" + atImport);
    w.form()->m_pBtnNext->click();
    QCOMPARE(state(w), "import|-N|" + cancel + "|" + atImport);
    QCOMPARE(w.step(), 1);
    // The second Next reaches the last page: Next gives way to Previous, the Cancel button takes
    // text 1196, and the second numeral and the arrow change from b to w.
    w.form()->m_pBtnNext->click();
    QCOMPARE(state(w), "completed|P-|" + LoadStringFromID(1196) + "|" + atEnd);
    // The fixture's devices never log in: the page names them instead of
    // saying that the devices are set up.
    QCOMPARE(w.steps()->info()->form()->m_pInfo->text(),
             LoadStringFromID(4616) + "\nD1: Connecting\nD2: Connecting\nD3: Connecting\n" + LoadStringFromID(4617));
    QCOMPARE(w.steps()->info()->form()->m_pIcon->property("icon").toString(), QStringLiteral("device"));
    // Going back must undo everything the completed page wrote, because both steps share one info
    // widget: title, text and icon are all checked again.
    w.form()->m_pBtnPrevious->click();
    QCOMPARE(state(w), "import|-N|" + cancel + "|" + atImport);
    QCOMPARE(w.step(), 1);
    QCOMPARE(w.steps()->info()->form()->m_pInfo->text(), LoadStringFromID(1218) + LoadStringFromID(1219));
    QCOMPARE(w.steps()->info()->form()->m_pIcon->property("icon").toString(), QStringLiteral("importgroup"));
    // All three buttons carry the same object name, so a lookup by name cannot tell them apart.
    // Reach them through form().
    for (QPushButton* b : {w.form()->m_pBtnPrevious, w.form()->m_pBtnNext, w.form()->m_pBtnCancel})
        QCOMPARE(b->objectName(), QStringLiteral("pushbutton"));

    // The welcome line names the program.
    const QString name = Widget_Wizard_First::programName(QCoreApplication::applicationFilePath());
    QCOMPARE(w.welcome()->form()->label->text(),
             "<html><head/><body><p>" + LoadStringFromID(1197).arg(name) + "</p></body></html>");
}

void TestWizard::closingWords_data()
{
    using D = WizardClosing::Device;
    QTest::addColumn<QList<D>>("devices");
    QTest::addColumn<QString>("said");
    const QString setUp = LoadStringFromID(1220);
    QTest::newRow("no device") << QList<D>{} << setUp;
    // Gate's "Connecting" must not appear in the result: once the flag is true, the device's words
    // are ignored.
    QTest::newRow("every device online") << QList<D>{{"Gate", true, "Connecting"}, {"Yard", true, ""}} << setUp;
    // Gate is online and left out. The two others follow in list order, one line each as "name:
    // words", between texts 4616 and 4617.
    QTest::newRow("one refused, one unreached")
        << QList<D>{{"Gate", true, ""},
                    {"Yard", false, "could not log in: wrong password"},
                    {"Hall", false, "could not log in: the device could not be reached"}}
        << LoadStringFromID(4616) + "\nYard: could not log in: wrong password\n"
               + "Hall: could not log in: the device could not be reached\n" + LoadStringFromID(4617);
}

void TestWizard::closingWords()
{
    QFETCH(QList<WizardClosing::Device>, devices);
    QFETCH(QString, said);
    // The texts are looked up through a function passed in, so the wording can be checked without
    // a wizard or a database.
    QCOMPARE(WizardClosing::text(devices, [](int n) { return LoadStringFromID(n); }), said);
}

void TestWizard::programName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "/opt/client/bin/client" << "client";
    QTest::newRow(".exe removed") << "C:/Program Files/client.exe" << "client";
    // The suffix is matched by case: "client.exe" becomes "client", but "client.EXE" stays whole.
    QTest::newRow(".EXE kept") << "/x/client.EXE" << "client.EXE";
    QTest::newRow("no folder") << "client" << "client";
}

void TestWizard::programName()
{
    QFETCH(QString, path);
    QTEST(Widget_Wizard_First::programName(path), "name");
}

void TestWizard::brelvaneTexts()
{
    UserRightsEnv env;
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    // The setting is on only while the wizard is constructed, so the texts must be picked there.
    // It goes off before the first check because a failing QVERIFY leaves the slot at once and
    // would keep it on.
    s->bool_support_company_Brelvane = true;
    Widget_Wizard w;
    s->bool_support_company_Brelvane = false;
    QVERIFY(w.welcome()->form()->label->text().contains("font:20px"));
    QCOMPARE(w.welcome()->form()->label_2->text(),
             QStringLiteral("<html><head><body style='font:20px;'><p>Please select <b>Next</b> to start the setup "
                            "wizard. </p></body></html>"));
    Ui_Widget_Wizard_Info* info = w.steps()->info()->form();
    QCOMPARE(info->m_pTitle->text(), LoadStringFromID(1216) + " Device");
    QVERIFY(info->m_pInfo->text().startsWith("<html><head><body><p>Step 1 - Select <b>Add Device</b> to add a new "
                                             "DVR\n</p></body></html><html><head><body><p>Step 2 - "));
    QVERIFY(info->m_pInfo->text().endsWith("click <b>Import All</b> then <b>Next</b></p></body></html>"));
    // Each of the four instructions is an HTML document of its own, and the documents are simply
    // joined.
    QCOMPARE(info->m_pInfo->text().count("<html>"), 4);
}

void TestWizard::cancelKeepsTheDevices()
{
    UserRightsEnv env;
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    auto* w = new Widget_Wizard;
    Dialog_Base frame(w, LoadStringFromID(1345));
    Widget_Wizard_ImportGroup* page = w->steps()->importPage();
    // exec() blocks until the dialog closes, so the clicks are queued first and run inside its
    // event loop. The locals captured by reference live until exec() returns.
    QTimer::singleShot(0, w, [&] {
        w->form()->m_pBtnNext->click();
        // The answer has to be armed before the click, since the click opens the add dialog as
        // another modal one.
        NextModal add([](Dialog_Base* f) { fillAndAdd(f, {"W1", "127.0.0.21", "6021", "admin", "pw"}); });
        page->form()->Add_dev_Btn->click();
        w->form()->m_pBtnCancel->click();
    });
    QCOMPARE(frame.exec(), int(ResultCancel));
    TQDevice* added = deviceNamed("W1");
    QVERIFY(added);
    // An ID above 0 shows that the device in memory was stored, and the query below that it was
    // stored exactly once, although the wizard ended with Cancel.
    QVERIFY(added->ID > 0);
    QCOMPARE(env.scalar("SELECT COUNT(*) FROM TDevice WHERE Name = 'W1'").toInt(), 1);
}

void TestWizard::shellOpensIt()
{
    UserRightsEnv env;
    // The import page stands for the whole set: the pages are installed only when it is not yet in
    // the catalogue.
    if (!PageCatalog::find(QStringLiteral("import")))
        DevicesPages::install();
    QVERIFY(UserRightsEnv::login(QStringLiteral("super")));
    Window_Main main;
    bool wizard = false;
    // Armed before showWizard() opens the dialog. If none opens, or it holds another widget, the
    // flag stays false and the check below fails.
    NextModal look([&](Dialog_Base* frame) {
        wizard = qobject_cast<Widget_Wizard*>(frame->getMainWidget()) != nullptr;
        frame->closeDialog(-1);
    });
    // What the start-up runs after a super user's first login.
    main.showWizard();
    QVERIFY(wizard);
    QCOMPARE(look.title, LoadStringFromID(1345));
}

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
