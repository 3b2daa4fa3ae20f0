// The About boxes by edition, and the contact box by language.
#include "About.h"
#include "About_MUDREK.h"
#include "ContactUs.h"
#include "CXmlLanguage.h"
#include "Model_IconProvider.h"
#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"

#include <QLabel>
#include <QtTest>

#include <memory>

// Builds the real boxes and reads their labels back by object name. The edition flags, the version
// and the language come from the settings object of Model_ServiceLocator and from the loaded
// language file, which outlive a single test. Each test therefore sets what it needs before it
// builds a box, and cleanup() puts the flags, version and texts back after every row.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void byEdition_data();
    void byEdition();
    void withoutLanguageFile();
    void programFileName_data();
    void programFileName();
    void contactPicture_data();
    void contactPicture();

private:
    // A missing label yields a text such as "<no A_vision>", so a comparison fails with the name
    // in its message and does not crash on a null pointer.
    static QString labelText(const QWidget& w, const char* name)
    {
        auto* l = w.findChild<QLabel*>(name);
        return l ? l->text() : QString("<no %1>").arg(name);
    }
};

// Runs after a failed row too, so an edition flag cannot leak into the next one. Unloading the
// texts matters to withoutLanguageFile(), which expects none.
void TestAbout::cleanup()
{
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    s->bool_support_company_TRIVEL = false;
    s->bool_support_company_TosVark = false;
    s->bool_support_company_MUDREK = false;
    s->version.clear();
    UnInitXmlLanguage();
}

void TestAbout::byEdition_data()
{
    QTest::addColumn<QString>("edition");
    QTest::newRow("default") << "";
    QTest::newRow("TRIVEL") << "TRIVEL";
    QTest::newRow("TosVark") << "TosVark";
    QTest::newRow("MUDREK") << "MUDREK";
}

void TestAbout::byEdition()
{
    QFETCH(QString, edition);
    // TQ_BUILD_DIR must be set in the environment when the test runs; the language file is looked
    // up below it.
    InitXmlLanguage(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/Language/ENU.xml");
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    s->version = "1.0.0";
    s->bool_support_company_TRIVEL = edition == "TRIVEL";
    s->bool_support_company_TosVark = edition == "TosVark";
    s->bool_support_company_MUDREK = edition == "MUDREK";
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString nameLine = LoadStringFromID(0) + " : " + program;
    const QString versionLine = LoadStringFromID(1) + "1.0.0";
    // With the texts missing, the expected line and the label would both lack them and still
    // agree, so this stops the row first.
    QVERIFY(!LoadStringFromID(1).isEmpty());

    // This edition has a class of its own, whose version label is called A_vision, where About
    // uses A_version.
    if (edition == "MUDREK") {
        About_MUDREK box;
        QCOMPARE(box.objectName(), QString("AboutInfo"));
        QCOMPARE(box.size(), QSize(477, 300));
        QCOMPARE(labelText(box, "A_campany"), nameLine);
        QCOMPARE(labelText(box, "A_vision"), versionLine);
        QCOMPARE(box.findChild<QLabel*>("A_vision")->styleSheet(), QString("color:white"));
        return;
    }
    About box;
    // isVisible() is true for a child only once its window is shown, so the e-mail check below
    // needs this.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.objectName(), QString("AboutInfo"));
    QCOMPARE(box.size(), QSize(400, 150));
    QCOMPARE(box.findChild<QLabel*>("A_ICON")->size(), QSize(48, 48));
    if (edition == "TRIVEL") {
        QVERIFY(!labelText(box, "A_campany").contains(program));
        QVERIFY(!labelText(box, "A_campany").isEmpty());
    } else {
        QCOMPARE(labelText(box, "A_campany"), nameLine);
    }
    QCOMPARE(labelText(box, "A_version"), versionLine);
    auto* email = box.findChild<QLabel*>("A_Email");
    QCOMPARE(email->isVisible(), edition == "TosVark");
    if (edition == "TosVark")
        QCOMPARE(email->text(), LoadStringFromID(1755));
}

void TestAbout::withoutLanguageFile()
{
    Model_ServiceLocator::getSettings()->version = "2.3";
    About box;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Without a language file the texts are empty and only the fixed separator and the program
    // name remain.
    QCOMPARE(labelText(box, "A_campany"), " : " + program);
    QCOMPARE(labelText(box, "A_version"), QString("2.3"));
    // No picture beside the test program: the icon stays empty.
    QVERIFY(box.findChild<QLabel*>("A_ICON")->pixmap().isNull());
}

void TestAbout::programFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "/opt/client/TQCMS" << "TQCMS";
    QTest::newRow("suffix") << "C:/Program Files/client/TQCMS.exe" << "TQCMS";
    // ".exe" is taken out wherever it stands, not just at the end: my.exe.tool.exe becomes
    // my.tool.
    QTest::newRow("every occurrence") << "/a/my.exe.tool.exe" << "my.tool";
    QTest::newRow("no folder") << "TQCMS" << "TQCMS";
}

void TestAbout::programFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(About::programFileName(path), name);
}

void TestAbout::contactPicture_data()
{
    QTest::addColumn<uint>("language");
    QTest::addColumn<QString>("picture");
    QTest::newRow("English") << 1u << "contact_us";
    // Here 0 does not count as English: of these rows just the value 1 gets contact_us.
    QTest::newRow("none stored") << 0u << "contact_us_fre";
    QTest::newRow("another language") << 2u << "contact_us_fre";
}

void TestAbout::contactPicture()
{
    QFETCH(uint, language);
    QFETCH(QString, picture);
    TQAppSettings* s = Model_ServiceLocator::getSettings();
    const unsigned before = s->languageCurrent.value();
    s->languageCurrent.setValue(language);
    ContactUs box;
    // Put back before the first check, because a failing QCOMPARE leaves the function at once. The
    // box must have picked its picture in its constructor by then.
    s->languageCurrent.setValue(before);
    QCOMPARE(box.size(), QSize(800, 600));
    auto* label = box.findChild<QLabel*>("label");
    QVERIFY(label);
    const QImage expected(Model_IconProvider::GetByName(picture));
    QCOMPARE(expected.size(), QSize(780, 580));
    // QImage compares unequal when the formats differ, so the label's picture is converted to the
    // format of the expected one.
    QCOMPARE(label->pixmap().toImage().convertToFormat(expected.format()), expected);
    // The two sheets differ, so the rule shows.
    QVERIFY(QImage(Model_IconProvider::GetByName("contact_us")) != QImage(Model_IconProvider::GetByName("contact_us_fre")));
}

// The boxes are widgets and need the full application object that this macro creates.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
