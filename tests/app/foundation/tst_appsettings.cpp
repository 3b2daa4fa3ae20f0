// Settings items, the edition switch and the language choice.
#include "GlobalArg.h"
#include "LanguageFile.h"
#include "TQAppSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Runs TQAppSettings against an ini file and a home folder inside a temporary directory, so the
// user's own settings stay untouched. initTestCase() sets these paths before the first settings
// object exists, and init() empties the store before every row. Tests write raw values straight
// into the shared store and read them through the settings items, or the other way round;
// InitCampany() applies an edition on top. The language tests then look at which file follows from
// edition and language value.
class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void editionFlags_data();
    void editionFlags();
    void editionStoresNameVersionAndAlarmSound();
    void editionOverwritesSettingsAtEveryStart_data();
    void editionOverwritesSettingsAtEveryStart();
    void unconvertibleValueReadsEmptyNotDefault();
    void defaultsOfMissingKeys();
    void freshInstallFolders();
    void languageChoice_data();
    void languageChoice();
    void languageFallsBackToEnglishFile();

private:
    // Deleted together with the test object, so it must live as long as the settings file inside
    // it is in use.
    QTemporaryDir m_home;
    QString m_userData;
};

// The order matters: constructing TQAppSettings already creates folders below the user data path,
// so HOME, program name and ini path have to be in place first.
void TestAppSettings::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toLocal8Bit());
    *GlobalArg::programName() = "tqtest";
    *GlobalArg::settingConfigPath() = m_home.path() + "/tqtest.ini";
    m_userData = m_home.path() + "/tqtest";
}

// Runs before each row, so a value forced by one edition is not taken for a stored choice in the
// next.
void TestAppSettings::init()
{
    TQAppSettingItemBase::settings()->clear();
}

void TestAppSettings::editionFlags_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("flags");
    // flags: every flag that must be set; all others must be clear.
    QTest::newRow("own flag only") << "Tavol" << QStringList{"Tavol"};
    QTest::newRow("own and neutral") << "FOZMAR" << QStringList{"FOZMAR", "neutral"};
    // The name ends in "YVCMS", another edition's name, yet that edition's flag must stay clear:
    // names are matched whole.
    QTest::newRow("two flags of its own") << "ZYVCMS" << QStringList{"ZYVCMS", "JZ_device", "neutral"};
    QTest::newRow("neutral edition") << "Quenlot" << QStringList{"neutral"};
    QTest::newRow("neutral edition WOQ") << "WOQ" << QStringList{"neutral"};
    // Matching minds the case: "tivok" does not set the flag of Tivok and is treated like an
    // unknown name.
    QTest::newRow("lower-case code") << "tivok" << QStringList{"neutral"};
    QTest::newRow("code as a prefix") << "Tivok2" << QStringList{"neutral"};
    QTest::newRow("unknown name") << "acme" << QStringList{"neutral"};
    QTest::newRow("empty name") << "" << QStringList{"neutral"};
    QTest::newRow("last row") << "WKCMS" << QStringList{"WKCMS", "neutral"};
    QTest::newRow("lower-case code of the table") << "pekro" << QStringList{"pekro", "neutral"};
    QTest::newRow("VUPO is not VUPOLM") << "VUPO" << QStringList{"VUPO", "neutral"};
}

void TestAppSettings::editionFlags()
{
    QFETCH(QString, company);
    QFETCH(QStringList, flags);
    TQAppSettings s;
    // Set beforehand so that the check at the end proves InitCampany() clears it and does not just
    // leave a default.
    s.bool_support_128_channel = true;
    s.InitCampany(company, "1.0.0", false);

    // A flag named in a row but missing here would never be checked, so a new flag belongs in this
    // map as well as in the table.
    const QMap<QString, bool> all = {
        {"Tavol", s.bool_support_company_Tavol},   {"FOZMAR", s.bool_support_company_FOZMAR},
        {"ZYVCMS", s.bool_support_company_ZYVCMS}, {"JZ_device", s.bool_support_JZ_device},
        {"neutral", s.bool_support_company_neutral}, {"WKCMS", s.bool_support_company_WKCMS},
        {"pekro", s.bool_support_company_pekro},   {"VUPO", s.bool_support_company_VUPO},
        {"VUPOLM", s.bool_support_company_VUPOLM}, {"Tivok", s.bool_support_company_Tivok},
        {"YVCMS", s.bool_support_company_YVCMS},
    };
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QVERIFY2(it.value() == flags.contains(it.key()), qPrintable(it.key()));
    QVERIFY(!s.bool_support_128_channel);
    QVERIFY(!s.bool_support_record_type);
}

void TestAppSettings::editionStoresNameVersionAndAlarmSound()
{
    TQAppSettings s;
    s.InitCampany("nobody", "2.3.4", true);
    QCOMPARE(s.company, QString("nobody"));
    QCOMPARE(s.version, QString("2.3.4"));
    QCOMPARE(s.alarmSound.value(), true);
    // The second call on the same object replaces the value of the first, so true does not stick.
    s.InitCampany("nobody", "2.3.4", false);
    QCOMPARE(s.alarmSound.value(), false);
}

// operatorValue is what the user stored, forced what must be in the store after InitCampany(). The
// row for Tavol is the counterpart: the same key keeps its 2 where MUDREK turns it into 1.
void TestAppSettings::editionOverwritesSettingsAtEveryStart_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("operatorValue");
    QTest::addColumn<QVariant>("forced");
    // Already the temporary home, because initTestCase() has run before any data slot is called.
    const QString downloads = QDir::homePath() + "/Downloads";
    QTest::newRow("VUPO live view status") << "VUPO" << "gen/liveviewstatus" << QVariant(true) << QVariant(false);
    QTest::newRow("Brelvane multi sound") << "Brelvane" << "gen/enablemultisound" << QVariant(false) << QVariant(true);
    QTest::newRow("MUDREK record type") << "MUDREK" << "file/RecordType" << QVariant(2) << QVariant(1);
    QTest::newRow("MUDREK video folder") << "MUDREK" << "file/video" << QVariant("/elsewhere")
                                         << QVariant(downloads + "/video");
    QTest::newRow("MUDREK picture folder") << "MUDREK" << "file/picture" << QVariant("/elsewhere")
                                           << QVariant(downloads + "/capture");
    QTest::newRow("other editions keep it") << "Tavol" << "file/RecordType" << QVariant(2) << QVariant(2);
}

void TestAppSettings::editionOverwritesSettingsAtEveryStart()
{
    QFETCH(QString, company);
    QFETCH(QString, key);
    QFETCH(QVariant, operatorValue);
    QFETCH(QVariant, forced);
    QDir().mkpath(QDir::homePath() + "/Downloads");
    // The operator's value is written again before the second start, which shows that the edition
    // overrides it each time and not just on the first run.
    for (int start = 0; start < 2; ++start) {
        TQAppSettingItemBase::settings()->setValue(key, operatorValue);
        TQAppSettings s;
        s.InitCampany(company, "1.0.0", false);
        // Compared as text, so that a bool and the word "true" read from an ini file count as
        // equal.
        QCOMPARE(TQAppSettingItemBase::settings()->value(key).toString(), forced.toString());
    }
}

// The default applies to a missing key only. A stored "abc" counts as present and converts to the
// type's empty value: 0 and not 600, an invalid QSize and not 1024 x 768. The items read the store
// on each call, so the object made earlier sees the change.
void TestAppSettings::unconvertibleValueReadsEmptyNotDefault()
{
    TQAppSettings s;
    QCOMPARE(s.diskFree.value(), 600);
    TQAppSettingItemBase::settings()->setValue("file/DiskFree", "abc");
    QCOMPARE(s.diskFree.value(), 0);
    TQAppSettingItemBase::settings()->setValue("mainwindow/size", "abc");
    QVERIFY(!s.mainWindowSize.value().isValid());
    s.mainWindowSize.setValue(QSize(1280, 1024));
    QCOMPARE(s.mainWindowSize.value(), QSize(1280, 1024));
}

void TestAppSettings::defaultsOfMissingKeys()
{
    TQAppSettings s;
    QCOMPARE(s.mainWindowSize.value(), QSize(1024, 768));
    QCOMPARE(s.liveViewStatus.value(), true);
    QCOMPARE(s.screenAutoSwitchInterval.value(), 1);
    QCOMPARE(s.localRecordDurationDays.value(), 30);
    QCOMPARE(s.languageCurrent.value(), 0u);
    QCOMPARE(s.filePicture.value(), m_userData + "/picture");
    QCOMPARE(s.fileReport.value(), m_userData + "/report");
    QVERIFY(s.soundAlarmInput.value().endsWith("/Alarm.WAV"));
    QVERIFY(s.alarmSubscribedDevices.value().isEmpty());
    // 5000000000 is above 4294967295, the largest 32-bit number, so an id cut to 32 bits on its
    // way through the store would show.
    s.alarmSubscribedDevices.setValue({QVariant(qint64(5000000000LL)), QVariant(qint64(7))});
    TQAppSettingItemBase::settings()->sync();
    QSettings reread(*GlobalArg::settingConfigPath(), QSettings::IniFormat);
    // The stored key reads alarmSubscribedDevice, without the final s of the member; renaming it
    // would lose lists already saved.
    const QVariantList ids = reread.value("alarmSubscribedDevice/values").toList();
    QCOMPARE(ids.size(), 2);
    QCOMPARE(ids.at(0).toLongLong(), 5000000000LL);
}

void TestAppSettings::freshInstallFolders()
{
    // Settings objects of earlier tests have made these folders already, so they are removed to
    // show that the constructor creates them.
    QDir(m_userData).removeRecursively();
    TQAppSettings s;
    for (const char* sub : {"picture", "video", "config", "log", "alarmConfig"})
        QVERIFY2(QFileInfo(m_userData + "/" + sub).isDir(), sub);
    // The report folder is the default of fileReport, but the constructor does not create it.
    QVERIFY(!QFileInfo::exists(m_userData + "/report"));
}

// Each language is one bit of the value, for example 8 for German and 256 for French. The edition
// then selects among the variants of that language, and a value that matches no language leads to
// the English file.
void TestAppSettings::languageChoice_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("qm");
    QTest::newRow("none chosen") << "acme" << 0u << "/Language/ENU.xml" << "";
    // 3 is 1 + 2, so two bits are set; it is not read as English although that bit is among them.
    QTest::newRow("two bits") << "acme" << 3u << "/Language/ENU.xml" << "";
    QTest::newRow("English") << "acme" << 1u << "/Language/ENU.xml" << "";
    QTest::newRow("English variant") << "WUJELA" << 1u << "/Language/ENU_WUJ.xml" << "";
    QTest::newRow("German default") << "acme" << 8u << "/Language/GER_VUNEK.xml" << "/qt_de.qm";
    QTest::newRow("German of QJ") << "QJ" << 8u << "/Language/GER_QJ.xml" << "/qt_de.qm";
    QTest::newRow("French of Tavol") << "Tavol" << 256u << "/Language/FRE.xml" << "/qt_fr.qm";
    QTest::newRow("Portuguese of SOVIMEL") << "SOVIMEL" << 16384u << "/Language/PURTUGAL_SOV.xml" << "";
    QTest::newRow("Portuguese elsewhere") << "acme" << 16384u << "/Language/PURTUGAL_SOV.xml" << "";
    QTest::newRow("Russian without variant") << "acme" << 4u << "/Language/RUS.xml" << "/qt_ru.qm";
    // Ukrainian has its own texts but shares the Russian file for Qt's own strings.
    QTest::newRow("Ukrainian") << "acme" << 16u << "/Language/UKR.xml" << "/qt_ru.qm";
    QTest::newRow("Bulgarian") << "acme" << 262144u << "/Language/BUL.xml" << "";
}

void TestAppSettings::languageChoice()
{
    QFETCH(QString, company);
    QFETCH(uint, value);
    QFETCH(QString, xml);
    QFETCH(QString, qm);
    TQAppSettings s;
    // Has to come before choose(), which takes the edition from the settings object.
    s.InitCampany(company, "1.0.0", false);
    const LanguageFile chosen = LanguageFile::choose(value, s);
    QCOMPARE(chosen.xml, xml);
    QCOMPARE(chosen.qm, qm);
}

// resolve() goes by what exists in the Language folder: first just the English file is there and
// replaces the German one, then the German file is added and the same call returns it. Empty files
// are enough, as the contents play no part.
void TestAppSettings::languageFallsBackToEnglishFile()
{
    QTemporaryDir app;
    QDir(app.path()).mkdir("Language");
    QFile english(app.path() + "/Language/ENU.xml");
    QVERIFY(english.open(QIODevice::WriteOnly));
    english.close();
    const LanguageFile german{"/Language/GER_VUNEK.xml", "/qt_de.qm"};
    QCOMPARE(LanguageFile::resolve(app.path(), german), app.path() + "/Language/ENU.xml");
    QFile germanFile(app.path() + "/Language/GER_VUNEK.xml");
    QVERIFY(germanFile.open(QIODevice::WriteOnly));
    germanFile.close();
    QCOMPARE(LanguageFile::resolve(app.path(), german), app.path() + "/Language/GER_VUNEK.xml");
}

// Settings and files need the core application object but no display.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
