// The main window's menus by edition, the entries whose contents other
// subsystems provide, and the commands: the local player, switching user,
// the wizard, the manual's address; and the control panel by edition.
#include "ShellFakes.h"
#include "ShellTestStyle.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <GlobalArg.h>
#include <Model_ServiceLocator.h>
#include <PageCatalog.h>
#include <TQAppSettings.h>
#include <TQLogWriter.h>
#include <TQSeam.h>
#include <TQToolButton.h>
#include <TabBar.h>
#include <ToolButton.h>
#include <UrlOpener.h>
#include <Widget_ControlPanel.h>
#include <Window_Main.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Each flag is the result of a comparison, so choosing one edition also switches the others off,
// and an empty name clears them all. A test calls this before it makes its window or panel.
void setEdition(const QString& name)
{
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    s->bool_support_company_Qelu = name == "Qelu";
    s->bool_support_company_Tivok = name == "Tivok";
    s->bool_support_company_Brelvane = name == "Brelvane";
    s->bool_support_company_KQ = name == "KQ";
    s->bool_support_company_Tavol = name == "Tavol";
    s->bool_support_company_MUDREK = name == "MUDREK";
    s->company = name;
}

// The texts of a menu's entries as the operator sees them ("-" a separator).
QStringList shown(QMenu* menu)
{
    // Hidden entries are skipped, visible separators are kept. The result has the same form as
    // that of texts(), so the two lists can be compared directly.
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Turns language numbers into the list shown() should give. A negative number stands for a
// separator: {1330, -1} becomes the text of 1330 followed by "-".
QStringList texts(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out << (n < 0 ? QStringLiteral("-") : LoadStringFromID(n));
    return out;
}

// Takes the place of the real opener while a test runs: it notes the address and reports success,
// so no viewer starts.
class UrlRecorder : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

class FakeWizard : public ShellDialogs
{
public:
    bool offersWizard() const override { return true; }
    Widget_DialogBase* makeWizard() override
    {
        // The cast gives the null the type of a parent widget, and the dialog starts without one.
        made = new Widget_DialogBase(static_cast<QWidget*>(nullptr));
        return made;
    }
    // A QPointer turns null by itself when the dialog is destroyed, which is how the test sees the
    // deletion after the close.
    QPointer<Widget_DialogBase> made;
};

} // namespace

class TestMainMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void menusByEdition_data();
    void menusByEdition();
    void entriesFollowWhatIsOffered();
    void localPlayer();
    void switchUserWithoutAnotherUser();
    void manualUrl_data();
    void manualUrl();
    void manualOpensThroughTheOpener();
    void wizardOfBrelvaneIsNotModal();
    void controlPanelOfTivok();
    void equalCaptionsShowTheFirstDescription();
    void unavailableModulesLookDisabled();

private:
    QTemporaryDir m_dir;
    // Made once for all tests, so the settings it hands out are shared between them; cleanup()
    // therefore puts the edition back.
    std::unique_ptr<Model_ServiceLocator> m_locator;
};

void TestMainMenus::initTestCase()
{
    qputenv("HOME", m_dir.path().toUtf8());
    *GlobalArg::programName() = "TQCMS";
    *GlobalArg::settingConfigPath() = m_dir.filePath("tqcms.ini");
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    pinTabStyle();
    // The home folder and the settings path are redirected above before the locator starts, so
    // that it does not work on the user's own settings.
    m_locator = std::make_unique<Model_ServiceLocator>();
    m_locator->init();
}

// Undoes what tests leave in shared state: the edition, the page kinds added to the catalog and
// toasts still on the screen.
void TestMainMenus::cleanup()
{
    setEdition(QString());
    PageCatalog::clear();
    closeToasts();
}

void TestMainMenus::cleanupTestCase()
{
    TQLogWriter::instance()->flushAndStop();
    m_locator.reset();
}

void TestMainMenus::menusByEdition_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<QStringList>("help");

    // The view menu begins with the same three entries and a separator in each row. After them
    // Qelu lacks 1315, 1314 and 1335. In the help menu 1339 appears for Qelu and Tavol, and 2093
    // for KQ.
    const QStringList sizes = texts({1293, 1294, 1295, -1});
    QTest::newRow("neutral") << "" << sizes + texts({1319, 1305, 1307, 1315, 1314, 1335}) << texts({1338, 1340});
    QTest::newRow("Qelu") << "Qelu" << sizes + texts({1319, 1305, 1307}) << texts({1338, 1339, 1340});
    QTest::newRow("KQ") << "KQ" << sizes + texts({1319, 1305, 1307, 1315, 1314, 1335})
                        << texts({1338, 1340, 2093});
    QTest::newRow("Tavol") << "Tavol" << sizes + texts({1319, 1305, 1307, 1315, 1314, 1335})
                           << texts({1338, 1339, 1340});
    QTest::newRow("MUDREK") << "MUDREK" << sizes + texts({1319, 1305, 1307, 1315, 1314, 1335})
                            << texts({1338, 1340});
}

void TestMainMenus::menusByEdition()
{
    QFETCH(QString, edition);
    QFETCH(QStringList, view);
    QFETCH(QStringList, help);
    setEdition(edition);
    Window_Main main;
    const QList<QMenu*> menus = main.menus();
    QCOMPARE(menus.size(), 5);
    QStringList titles;
    for (QAction* a : main.menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, texts({1312, 1320, 1321, 1322, 1323}));
    QCOMPARE(shown(menus[0]), texts({1324, 1325, 1327}));
    // The last -1 is a separator with no visible entry after it, and shown() counts it all the
    // same.
    QCOMPARE(shown(menus[1]), texts({1328, 1329, -1, 1330, -1}));
    QCOMPARE(shown(menus[2]), view);
    QCOMPARE(shown(menus[3]), texts({1336, 1337}));
    QCOMPARE(shown(menus[4]), help);

    // The four hidden entries sit in their menus.
    QStringList hidden;
    for (QMenu* menu : menus)
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->isVisible())
                hidden << a->text();
    // Collected menu by menu, so the order matters too. The list is the same for every edition in
    // the table.
    QCOMPARE(hidden, texts({1326, 1331, 1332, 1333}));
}

void TestMainMenus::entriesFollowWhatIsOffered()
{
    // Looks an entry up by its text, hidden or not. The callers use the result without a check, so
    // a number passed here must belong to that menu.
    auto entry = [](Window_Main& main, int menu, int text) -> QAction* {
        for (QAction* a : main.menus()[menu]->actions())
            if (a->text() == LoadStringFromID(text))
                return a;
        return nullptr;
    };
    {
        Window_Main main;
        // With no dialogs offered and an empty catalog, these entries are there but disabled. The
        // pairs below them need neither and stay enabled.
        for (const auto& [menu, text] : {std::pair{0, 1324}, {0, 1325}, {1, 1330}, {2, 1305}, {3, 1336}, {4, 1338}})
            QVERIFY2(!entry(main, menu, text)->isEnabled(), qPrintable(LoadStringFromID(text)));
        for (const auto& [menu, text] : {std::pair{0, 1327}, {1, 1329}, {2, 1319}, {4, 1340}})
            QVERIFY2(entry(main, menu, text)->isEnabled(), qPrintable(LoadStringFromID(text)));
    }
    FakeViewers viewers;
    // Offers the fake for as long as this object lives. The order of declaration matters: the
    // window goes first at the end of the test, then the offer, then the fake it points to.
    TQSeamPart<ShellDialogs> part(&viewers);
    PageCatalog::Entry accounts;
    accounts.objectName = "account";
    accounts.create = [](QWidget* parent) { return new QWidget(parent); };
    PageCatalog::add(accounts);
    // A second window, made after the dialogs and the page kind are in place, shows the enabled
    // state.
    Window_Main main;
    QVERIFY(entry(main, 0, 1324)->isEnabled());
    QVERIFY(entry(main, 0, 1325)->isEnabled());
    QVERIFY(entry(main, 3, 1336)->isEnabled());
    // Just "account" was added to the catalog, so the neighbouring entry must stay disabled.
    QVERIFY(!entry(main, 3, 1337)->isEnabled());
    entry(main, 3, 1336)->trigger();
    // The control panel's tab and the new account page.
    QCOMPARE(main.tabBar()->count(), 2);
    entry(main, 0, 1324)->trigger();
    QVERIFY(main.pictureDialog()->isVisible());
    QCOMPARE(main.pictureDialog()->size(), QSize(800, 600));
}

void TestMainMenus::localPlayer()
{
    QVERIFY(!Window_Main::localVideoPlayer()); // nobody offers one
    // Without a player the call must return quietly, as there is nothing that could take the file.
    Window_Main::openVideo("/v/a.mp4", 5); // and nothing happens

    FakeViewers viewers;
    TQSeamPart<ShellDialogs> part(&viewers);
    Window_Main main;
    // Nothing of the player is made with the window: it is made when first
    // opened.
    QVERIFY(!viewers.player);
    QAction* openVideo = main.menus()[0]->actions()[1];
    openVideo->trigger();
    QVERIFY(viewers.player);
    QVERIFY(Window_Main::localVideoPlayer()->isVisible());
    // Opening from the menu brings up the player with no file in it; files arrive through
    // openVideo alone.
    QVERIFY(viewers.player->loaded.isEmpty());

    Window_Main::openVideo("/v/a.mp4", 1000000);
    Window_Main::openVideo("/v/b.mp4", 2000000);
    // Both calls reach the same player, in order and with their numbers unchanged. The earlier
    // call with 5 is not in the list, so it was not kept for later.
    QCOMPARE(viewers.player->loaded,
             (QList<QPair<QString, quint64>>{{"/v/a.mp4", 1000000}, {"/v/b.mp4", 2000000}}));
    // One player for every caller.
    QCOMPARE(Window_Main::localVideoPlayer()->getMainWidget(), viewers.player.data());
    Window_Main::localVideoPlayer()->closeDialog(-1);
    // Closing the dialog must stop the playing, and do so exactly once.
    QCOMPARE(viewers.player->stops, 1);
}

void TestMainMenus::switchUserWithoutAnotherUser()
{
    Window_Main main;
    main.switchUserResponse();
    QCOMPARE(toastTexts(), QStringList{LoadStringFromID(1344)});
    // The toast replaces the dialog: widgets of other types may be open, but no Dialog_Base may be
    // visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<Dialog_Base*>(w) || !w->isVisible());
}

// The last part of the program path is replaced by the manual's name: "/opt/tq/TQCMS" gives a file
// in "/opt/tq". Tavol is told by its flag and Quenlot by its company name, for which the address
// is empty.
void TestMainMenus::manualUrl_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("url");

    QTest::newRow("Tavol") << "Tavol" << true << "/opt/tq/TQCMS" << "file:///opt/tq/ZX_CMS-Surveillance_client.pdf";
    QTest::newRow("other editions") << "Qelu" << false << "/opt/tq/TQCMS" << "file:///opt/tq/USER_MANUAL_EN.pdf";
    QTest::newRow("Quenlot ships none") << "Quenlot" << false << "/opt/tq/TQCMS" << "";
    QTest::newRow("backslashes") << "Qelu" << false << "/opt/a\\b/TQCMS" << "file:///opt/a/b/USER_MANUAL_EN.pdf";
    QTest::newRow("blank in the folder") << "Qelu" << false << "/opt/my tq/TQCMS"
                                         << "file:///opt/my%20tq/USER_MANUAL_EN.pdf";
}

void TestMainMenus::manualUrl()
{
    QFETCH(QString, company);
    QFETCH(bool, tavol);
    QFETCH(QString, program);
    QFETCH(QString, url);
    // Fully encoded, so that a blank is compared as %20. An empty address gives an empty string.
    QCOMPARE(Window_Main::manualUrl(company, tavol, program).toString(QUrl::FullyEncoded), url);
}

void TestMainMenus::manualOpensThroughTheOpener()
{
    // The neutral help menu has no 1339, so an edition that shows the manual is needed.
    setEdition("Qelu");
    UrlRecorder opener;
    TQSeamPart<UrlOpener> part(&opener);
    Window_Main main;
    QAction* manual = main.menus()[4]->actions()[1];
    QCOMPARE(manual->text(), LoadStringFromID(1339));
    manual->trigger();
    // The expected path starts from the running test program's own folder, since the menu takes
    // the real program path and not one from the table.
    QCOMPARE(opener.opened,
             QList<QUrl>{QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/USER_MANUAL_EN.pdf")});
}

void TestMainMenus::wizardOfBrelvaneIsNotModal()
{
    setEdition("Brelvane");
    FakeWizard wizard;
    TQSeamPart<ShellDialogs> part(&wizard);
    Window_Main main;
    main.showWizard();
    QVERIFY(wizard.made);
    // The dialog sits inside a frame, and the flags and the close belong to that top-level window,
    // not to the dialog itself.
    QWidget* frame = wizard.made->window();
    QVERIFY(frame->isVisible());
    QVERIFY(frame->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!(frame->windowFlags() & Qt::WindowStaysOnTopHint));
    frame->close();
    // Qt deletes a window with WA_DeleteOnClose later, from the event loop, so the check is
    // repeated while events run. The dialog must go with its frame.
    QTRY_VERIFY(!wizard.made);
}

void TestMainMenus::controlPanelOfTivok()
{
    setEdition("Tivok");
    Widget_ControlPanel panel;
    panel.show();
    QStringList visible;
    // Asks whether the button would show inside the panel, so the answer rests on its own hidden
    // state and not on the panel being on the screen.
    for (TQToolButton* b : panel.buttons())
        if (b->isVisibleTo(&panel))
            visible << b->button()->text();
    QCOMPARE(visible, texts({910, 911, 912, 913, 915, 916, 917}));
    // Row 2 holds only hidden buttons.
    for (TQToolButton* b : panel.buttons().mid(9))
        QVERIFY(!b->isVisibleTo(&panel));
}

void TestMainMenus::equalCaptionsShowTheFirstDescription()
{
    // A language file whose 910 and 911 say the same.
    QFile file(m_dir.filePath("same.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
    // The strings carry no number of their own, so their position is the number. Counting from 0
    // without a gap puts "Video" at 910 and 911, and each other text names its own position.
    for (int n = 0; n <= 935; ++n) {
        const QByteArray text = n == 910 || n == 911 ? QByteArray("Video") : "text " + QByteArray::number(n);
        xml += "<string>" + text + "</string>\n";
    }
    xml += "</language>\n";
    file.write(xml);
    file.close();
    InitXmlLanguage(file.fileName());
    // The lookup goes by caption and not by number. The caption of 911 equals that of 910, so the
    // first match wins and gives 910's description, string 923.
    const QString first = Widget_ControlPanel::descriptionFor(LoadStringFromID(911), "/opt/tq/TQCMS");
    // The real language file is loaded again before the comparison, because a failing QCOMPARE
    // leaves the function and later tests need the usual texts.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    QCOMPARE(first, QString("text 923"));
}

namespace {

// The lightest grey of a picture, weighed by its opacity: the glyph of an
// icon on a transparent ground.
int lightest(const QImage& image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A grey of 200 at alpha 128 counts as 200 * 128 / 255 = 100, and a fully transparent
            // pixel as 0 whatever its colour. An empty picture gives 0.
            best = qMax(best, c.lightness() * c.alpha() / 255);
        }
    }
    return best;
}

} // namespace

// Under the application's style sheet a button of a module that is not
// available is plainly darker, caption and glyph, than one that is.
void TestMainMenus::unavailableModulesLookDisabled()
{
    // Kept to be put back at the end. The inner block destroys the panel before that, so it lives
    // under the application's sheet alone.
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(AppStartup::styleSheet());
    QVERIFY(!qApp->styleSheet().isEmpty());
    {
        Widget_ControlPanel panel;
        panel.show();
        TQToolButton* on = panel.buttons().at(0);
        TQToolButton* off = panel.buttons().at(1);
        // The states are set by hand, so the result does not depend on which modules are in the
        // catalog.
        on->setEnabled(true);
        off->setEnabled(false);
        // A label draws its text in the colour group of its state.
        auto caption = [](TQToolButton* b) {
            const QLabel* label = b->findChild<QLabel*>();
            return label->palette()
                .color(label->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText)
                .lightness();
        };
        auto glyph = [](TQToolButton* b) {
            const QIcon icon = b->button()->icon();
            const QSize size = b->button()->iconSize();
            // The icon does not know the button's state, so the mode is chosen here, as is the
            // size at which the button draws it.
            return lightest(icon.pixmap(size, b->isEnabled() ? QIcon::Normal : QIcon::Disabled).toImage());
        };
        // Lightness runs from 0 to 255. A caption of 200 against 140 just passes, 200 against 141
        // does not; the glyphs below must keep the same distance.
        QVERIFY2(caption(on) - caption(off) >= 60,
                 qPrintable(QStringLiteral("captions %1 and %2").arg(caption(on)).arg(caption(off))));
        QVERIFY2(glyph(on) - glyph(off) >= 60,
                 qPrintable(QStringLiteral("glyphs %1 and %2").arg(glyph(on)).arg(glyph(off))));
    }
    qApp->setStyleSheet(sheet);
}

QTEST_MAIN(TestMainMenus)
#include "tst_main_menus.moc"
