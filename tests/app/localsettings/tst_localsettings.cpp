// The local settings dialog and its pages, offscreen, over a real settings
// file and database: what Save stores and refuses, what the pages show for
// stored values and editions, the threshold checks, the folder choices and
// the test sounds.
#include "LocalSettingsEnv.h"

#include <TQAutoLoginToken.h>
#include <TQDataBase.h>
#include <Widget_Config.h>
#include <Widget_Config_File.h>
#include <Widget_Config_General.h>
#include <widget_config_alarmsound.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolTip>
#include <QtTest>

#include <TqFileComboBox.h>

#include <memory>

namespace {

// Searches all levels below the parent, so a widget on any page can be found from the dialog.
// Callers use the result at once, so the warning is what names a widget that was renamed or
// removed.
template <class T>
T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// A folder chosen in a chooser, as its file dialog hands it over.
void choose(TqFileComboBox* box, const QString& path)
{
    // Inserting at the top moves the entry that was current down by one, so setting index 0 is a
    // real change even if index 0 was current before. The signal without an argument is not the
    // one QComboBox declares, so the helper emits it itself.
    box->insertItem(0, path);
    box->setCurrentIndex(0);
    emit box->currentTextChanged();
}

// Goes through the real button, so the checks that can refuse a save run too. The click is
// delivered before the call returns, and callers can look at the results right away.
void save(Widget_Config& dialog)
{
    child<QPushButton>(&dialog, "configsaveButton")->click();
}

// The row is also the index of the page in the stack: 0 general, 1 files, 2 alarm sounds.
void showRow(Widget_Config& dialog, int row)
{
    child<QListWidget>(&dialog, "configlistWidget")->setCurrentRow(row);
}

// Counts the whole table, whoever wrote the rows. The database is not emptied between tests, so a
// caller has to know what is already in it.
int logRows(const ModelTestDb& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TSystemLog")).toInt();
}

} // namespace

class TestLocalSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void saveStoresEveryPage();
    void autoLoginFollowsTheStoredName_data();
    void autoLoginFollowsTheStoredName();
    void recordTypeStored_data();
    void recordTypeStored();
    void lowThresholdRefusesTheWholeSave_data();
    void lowThresholdRefusesTheWholeSave();
    void multiSoundOffClosesSoundsAtEverySave();
    void headersFollowTheRows();
    void defaultResetsOnlyThePageShownAndStoresNothing();

    void languageEntries_data();
    void languageEntries();
    void shippedLanguageFiles_data();
    void shippedLanguageFiles();
    void editionSwitches_data();
    void editionSwitches();

    void thresholdTips_data();
    void thresholdTips();
    void uncheckingTheAlarmPutsBack500();
    void choosingAFolderSwitchesTheAlarmOn();
    void recordingsFolderStaysWhileLocalPlaybackIsOpen();
    void folderOnAFullVolumeWarns_data();
    void folderOnAFullVolumeWarns();

    void emptyStoredSoundShowsTheDefault();
    void testSounds_data();
    void testSounds();

private:
    std::unique_ptr<LocalSettingsEnv> m_env;
};

void TestLocalSettings::initTestCase()
{
    // Qt Test runs this before any of the data functions, and some of those call LoadStringFromID,
    // which needs the texts loaded by the environment.
    m_env = std::make_unique<LocalSettingsEnv>();
}

// Runs before each data row as well as each plain test, so no row sees the settings, edition
// flags, toasts or playback flag of the one before.
void TestLocalSettings::init()
{
    m_env->resetSettings();
    // The tooltip belongs to the whole application; a text left over from an earlier test could
    // satisfy or spoil a later check.
    QToolTip::hideText();
}

void TestLocalSettings::saveStoresEveryPage()
{
    TQAppSettings* s = m_env->settings();
    // 0x5 offers the languages with the values 1 and 4. The stored one is 1, so choosing index 1
    // below has to put 4 into the file.
    s->languageMask.setValue(0x5);
    s->languageCurrent.setValue(1);
    s->logKeepingTime.setValue(2);
    s->autoOpenSound.setValue(true); // no visible box, yet stored again
    // The report folder is hidden in this edition, yet Save must write the stored path back and
    // not lose it.
    s->fileReport.setValue(m_env->db().dir() + "/reports");
    const QString motion = m_env->db().dir() + "/motion.wav";
    const QString video = m_env->db().dir() + "/video.wav";
    const QString alarm = m_env->db().dir() + "/alarm.wav";
    // A log row far past any keeping time, and one of today.
    RawSql sql;
    QVERIFY(sql.exec("INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content) VALUES(NULL, '2001-01-01 10:00:00', 1, '1')"));
    // The time is taken when the test runs, so this row lies within any keeping time whatever the
    // date.
    QVERIFY(sql.exec("INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content) VALUES(NULL, ?, 1, '1')",
                     {QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss")}));
    // Both spies exist before the dialog does, so signals sent while it opens would be counted as
    // well.
    QSignalSpy closes(Model_ServiceLocator::msgDistributor(), &DevMsgDistributor::closeSoundRequest);
    QSignalSpy rebuilds(LocalSettingsEnv::tree(), &QAbstractItemModel::modelReset);

    Widget_Config dialog;
    auto* language = child<QComboBox>(&dialog, "languagecomboBox");
    auto* keeping = child<QComboBox>(&dialog, "logKTimecomboBox");
    QCOMPARE(keeping->currentText(), LoadStringFromID(909));
    language->setCurrentIndex(1);
    keeping->setCurrentIndex(1);
    child<QCheckBox>(&dialog, "mEnMultiSound")->setChecked(true);
    child<QCheckBox>(&dialog, "logincheckBox")->setChecked(true);
    child<QCheckBox>(&dialog, "statuecheckBox")->setChecked(false);
    child<QCheckBox>(&dialog, "autoLivecheckBox")->setChecked(true);
    showRow(dialog, 1);
    // The box of the free space alarm is not touched here: it is on by default, and choosing a
    // folder switches it on too. That is why IsSetDiskFree is expected to be true.
    choose(child<TqFileComboBox>(&dialog, "configfilevideoBox"), m_env->db().dir() + "/video");
    choose(child<TqFileComboBox>(&dialog, "configfilepictureBox"), m_env->db().dir() + "/pictures");
    child<QLineEdit>(&dialog, "lineEdit")->setText("750");
    showRow(dialog, 2);
    choose(child<TqFileComboBox>(&dialog, "configsoundmotionBox"), motion);
    choose(child<TqFileComboBox>(&dialog, "configsoundvideoBox"), video);
    choose(child<TqFileComboBox>(&dialog, "configsoundalarmBox"), alarm);

    // Choosing the recordings folder can raise a warning about free space, depending on the
    // volume. Clearing the toasts leaves only the one from Save for the check below.
    LocalSettingsEnv::closeToasts();
    save(dialog);

    // The login name comes from the user logged in by the environment, and the record type 0 from
    // the single entry of the box; neither is typed in here.
    const QList<QPair<QString, QVariant>> expected{
        {"function-customize/LanguageCurrent", 4u},
        {"gen/logkeepingtime", 1},
        {"autoLogin/username", "operator"},
        {"file/RecordType", 0},
        {"gen/enablemultisound", true},
        {"gen/autoopensound", true},
        {"gen/liveviewstatus", false},
        {"gen/autolive", true},
        {"file/video", m_env->db().dir() + "/video"},
        {"file/DiskFree", 750},
        {"file/IsSetDiskFree", true},
        {"file/picture", m_env->db().dir() + "/pictures"},
        {"file/report", m_env->db().dir() + "/reports"},
        {"sound/motiondetection", motion},
        {"sound/videoexception", video},
        {"sound/alarminput", alarm},
    };
    // An INI file read afresh gives its values back as text, so both sides are compared as
    // strings: 4u and the stored 4 both become "4", and true becomes "true".
    for (const auto& [key, value] : expected)
        QVERIFY2(m_env->stored(key).toString() == value.toString(),
                 qPrintable(key + " = " + m_env->stored(key).toString()));
    // The dialog stays open and says so; nothing it has no control for.
    QCOMPARE(LocalSettingsEnv::toasts(), QStringList{LoadStringFromID(874)});
    QVERIFY(!m_env->stored("gen/autologin").isValid());
    QVERIFY(!m_env->stored("sound/deviceexception").isValid());
    // Several sounds at once were allowed above, so Save has no reason to ask for sounds to be
    // closed. The tree is rebuilt once for the whole save, not once for each changed setting.
    QCOMPARE(closes.count(), 0);
    QCOMPARE(rebuilds.count(), 1);
    // The clean-up ran with 15 days.
    QCOMPARE(logRows(m_env->db()), 1);
    QVERIFY(Model_ServiceLocator::getTimer()->timer()->isActive());
}

void TestLocalSettings::autoLoginFollowsTheStoredName_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("name");
    QTest::newRow("checked stores the user") << true << "operator";
    QTest::newRow("unchecked stores nothing") << false << "";
}

// Covers both directions of the login box, starting each time from the opposite state so that Save
// has something to change.
void TestLocalSettings::autoLoginFollowsTheStoredName()
{
    QFETCH(bool, checked);
    QFETCH(QString, name);
    // The older switch says the opposite; the stored name decides.
    m_env->settings()->autoLogin.setValue(!checked);
    // Before the save, switch and name agree on the opposite of the wanted state. Save changes
    // only the name, so for checked = true the old switch still says false while the name is
    // "operator", and the reopened dialog must follow the name.
    m_env->settings()->autoLoginUserName.setValue(checked ? "" : "someone");
    {
        // The block destroys this dialog before the second one is built, so the state shown there
        // can only come from what was stored.
        Widget_Config dialog;
        QCOMPARE(dialog.generalPage()->autologin(), !checked);
        dialog.generalPage()->setAutologin(checked);
        save(dialog);
    }
    QCOMPARE(m_env->stored("autoLogin/username").toString(), name);
    // Only the token lets the next start log in by itself.
    QCOMPARE(TQAutoLoginToken::matches("operator"), checked);
    Widget_Config reopened;
    QCOMPARE(reopened.generalPage()->autologin(), checked);
}

// The stored type is what the file holds when the dialog opens, the saved one what it holds after
// Save with the box left alone.
void TestLocalSettings::recordTypeStored_data()
{
    QTest::addColumn<bool>("mudrek");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("saved");
    QTest::newRow("private format") << false << 0 << 0;
    QTest::newRow("type without entry is kept") << false << 3 << 3;
    // This edition writes 1 on Save whether the box starts on its entry, as with 0, or on none, as
    // with 1 in the next row.
    QTest::newRow("MUDREK from 0") << true << 0 << 1;
    QTest::newRow("MUDREK from 1") << true << 1 << 1;
}

void TestLocalSettings::recordTypeStored()
{
    QFETCH(bool, mudrek);
    QFETCH(int, stored);
    QFETCH(int, saved);
    m_env->settings()->bool_support_company_MUDREK = mudrek;
    m_env->settings()->recordType.setValue(stored);
    Widget_Config dialog;
    auto* types = child<QComboBox>(&dialog, "RecordTypeCombox");
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), QString("rf"));
    // Only type 0 has an entry. Any other stored type leaves the box without a selection, and in
    // the edition without MUDREK such a type, here 3, must survive the save.
    QCOMPARE(types->currentIndex(), stored == 0 ? 0 : -1);
    save(dialog);
    QCOMPARE(m_env->stored("file/RecordType").toInt(), saved);
}

// The page shown varies from row to row because the threshold has to be checked even when its
// field is out of sight. 499 is the highest whole number that is refused.
void TestLocalSettings::lowThresholdRefusesTheWholeSave_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<int>("shownRow");
    QTest::newRow("499 on the file page") << "499" << 1;
    QTest::newRow("499 from the sound page") << "499" << 2;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("empty") << "" << 2;
}

void TestLocalSettings::lowThresholdRefusesTheWholeSave()
{
    QFETCH(QString, threshold);
    QFETCH(int, shownRow);
    m_env->settings()->logKeepingTime.setValue(0);
    // Taken after the keeping time of 0 is stored. Index 2 chosen below would change the file, so
    // equal digests prove that not even the valid settings of another page were written.
    const QByteArray before = m_env->fileDigest();
    QSignalSpy closes(Model_ServiceLocator::msgDistributor(), &DevMsgDistributor::closeSoundRequest);
    QSignalSpy rebuilds(LocalSettingsEnv::tree(), &QAbstractItemModel::modelReset);

    Widget_Config dialog;
    // The refusal is read from a tooltip, so the dialog has to be on screen before Save is
    // pressed.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QComboBox>(&dialog, "logKTimecomboBox")->setCurrentIndex(2);
    child<QLineEdit>(&dialog, "lineEdit")->setText(threshold);
    showRow(dialog, shownRow);
    save(dialog);

    QCOMPARE(m_env->fileDigest(), before);
    // The refused text is replaced by the lowest accepted value, so pressing Save again would pass
    // this check.
    QCOMPARE(child<QLineEdit>(&dialog, "lineEdit")->text(), QString("500"));
    QCOMPARE(QToolTip::text(), LoadStringFromID(894));
    QCOMPARE(child<QStackedWidget>(&dialog, "configstackedWidget")->currentIndex(), shownRow);
    QVERIFY(LocalSettingsEnv::toasts().isEmpty());
    // Several sounds are off by default, and a successful save would then ask for sounds to be
    // closed. No request shows that the refusal comes before any side effect.
    QCOMPARE(closes.count(), 0);
    QCOMPARE(rebuilds.count(), 0);
}

// The request follows the state of the box and not a change of it: nothing is altered between the
// two saves, yet each one sends it.
void TestLocalSettings::multiSoundOffClosesSoundsAtEverySave()
{
    QSignalSpy closes(Model_ServiceLocator::msgDistributor(), &DevMsgDistributor::closeSoundRequest);
    Widget_Config dialog;
    QVERIFY(!dialog.generalPage()->enableMultiSound());
    save(dialog);
    QCOMPARE(closes.count(), 1);
    save(dialog);
    QCOMPARE(closes.count(), 2);
}

void TestLocalSettings::headersFollowTheRows()
{
    Widget_Config dialog;
    auto* title = child<QLabel>(&dialog, "configlabel");
    auto* description = child<QLabel>(&dialog, "configlabel_2");
    auto* stack = child<QStackedWidget>(&dialog, "configstackedWidget");
    // On opening, the general page carries description 873; coming back to it later gives 875, as
    // the last row of the table below expects.
    QCOMPARE(title->text(), LoadStringFromID(872));
    QCOMPARE(description->text(), LoadStringFromID(873));
    QCOMPARE(stack->currentWidget(), dialog.generalPage());
    // Each entry holds the row, the title ID and the description ID. Row 0 comes last because
    // selecting the row that is already current would signal no change.
    const QList<QList<int>> rows{{1, 876, 877}, {2, 878, 879}, {0, 872, 875}};
    for (const QList<int>& row : rows) {
        showRow(dialog, row[0]);
        QCOMPARE(stack->currentIndex(), row[0]);
        QCOMPARE(title->text(), LoadStringFromID(row[1]));
        QCOMPARE(description->text(), LoadStringFromID(row[2]));
    }
    auto* list = child<QListWidget>(&dialog, "configlistWidget");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(2)->text(), LoadStringFromID(882));
}

// The stored values are chosen to differ from the defaults, so a page that was reset can be told
// from one that was left alone.
void TestLocalSettings::defaultResetsOnlyThePageShownAndStoresNothing()
{
    TQAppSettings* s = m_env->settings();
    s->languageMask.setValue(0x5);
    s->languageCurrent.setValue(4);
    s->logKeepingTime.setValue(2);
    s->enableMultiSound.setValue(true);
    s->liveViewStatus.setValue(false);
    s->fileVideo.setValue("/srv/video");
    s->diskFree.setValue(900);
    s->isSetDiskFree.setValue(false);
    s->soundAlarmInput.setValue("/srv/alarm.wav");
    const QByteArray before = m_env->fileDigest();
    {
        // The dialog opens on the general page, so the first press of the button concerns that
        // page alone.
        Widget_Config dialog;
        child<QPushButton>(&dialog, "configdefaultButton")->click();
        Widget_Config_General* general = dialog.generalPage();
        // The stored language was 4; the default is 1, the first of the two offered by the mask.
        QCOMPARE(general->language(), 1u);
        QCOMPARE(general->LogKTime(), 0);
        QVERIFY(!general->enableMultiSound());
        QVERIFY(general->liveViewStatus());
        // The other pages keep what was stored.
        QCOMPARE(dialog.filePage()->videoPath(), QString("/srv/video"));
        QCOMPARE(dialog.filePage()->diskFreeAlarm(), 900);
        QVERIFY(!dialog.filePage()->isSetDiskFreeAlarm());
        QCOMPARE(dialog.alarmSoundPage()->alarmPath(), QString("/srv/alarm.wav"));

        showRow(dialog, 1);
        // Clears the selection to show that the defaults leave the record type alone: it is still
        // -1 after the button.
        child<QComboBox>(&dialog, "RecordTypeCombox")->setCurrentIndex(-1);
        child<QPushButton>(&dialog, "configdefaultButton")->click();
        QCOMPARE(dialog.filePage()->videoPath(), s->fileVideo.defaultValue());
        // The default threshold is 600, not the 500 that replaces a refused entry.
        QCOMPARE(dialog.filePage()->diskFreeAlarm(), 600);
        QVERIFY(dialog.filePage()->isSetDiskFreeAlarm());
        QCOMPARE(dialog.filePage()->RecordType(), -1);

        showRow(dialog, 2);
        child<QPushButton>(&dialog, "configdefaultButton")->click();
        QCOMPARE(dialog.alarmSoundPage()->alarmPath(), s->soundAlarmInput.defaultValue());
        // Closed without Save.
    }
    // The button changes only what the pages show; without Save the file must stay the same byte
    // for byte.
    QCOMPARE(m_env->fileDigest(), before);
}

// Each set bit of the mask gives one entry, lowest bit first. The entry's data is the value of the
// bit, and the last column is the index expected to be selected.
void TestLocalSettings::languageEntries_data()
{
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("current");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<uint>>("bits");
    QTest::addColumn<int>("chosen");
    const QString english = LoadStringFromID(1577);
    const QString russian = LoadStringFromID(1598);
    QTest::newRow("stored language offered") << 0x5u << 4u << QStringList{english, russian} << QList<uint>{1, 4} << 1;
    // The value 2 is not part of 0x5, so the selection falls back to the first entry.
    QTest::newRow("stored language not offered") << 0x5u << 2u << QStringList{english, russian} << QList<uint>{1, 4}
                                                 << 0;
    // Bit 20 has no name of its own and shows the text of ID 0, but it stays in the list and can
    // be the selected language.
    QTest::newRow("bit without language") << (0x1u | (1u << 20)) << (1u << 20)
                                          << QStringList{english, LoadStringFromID(0)}
                                          << QList<uint>{1, 1u << 20} << 1;
    // 0x480 is 0x80 plus 0x400. Both entries carry the same text, so only their data tells them
    // apart, and the stored 0x400 has to select the second.
    QTest::newRow("bits 7 and 10 share a name") << 0x480u << 0x400u
                                                << QStringList{LoadStringFromID(1586), LoadStringFromID(1586)}
                                                << QList<uint>{0x80, 0x400} << 1;
}

void TestLocalSettings::languageEntries()
{
    QFETCH(uint, mask);
    QFETCH(uint, current);
    QFETCH(QStringList, texts);
    QFETCH(QList<uint>, bits);
    QFETCH(int, chosen);
    m_env->settings()->languageMask.setValue(mask);
    m_env->settings()->languageCurrent.setValue(current);
    Widget_Config_General page;
    auto* box = child<QComboBox>(&page, "languagecomboBox");
    QStringList shown;
    QList<uint> data;
    for (int i = 0; i < box->count(); ++i) {
        shown << box->itemText(i);
        data << box->itemData(i).toUInt();
    }
    QCOMPARE(shown, texts);
    QCOMPARE(data, bits);
    QCOMPARE(box->currentIndex(), chosen);
    // The page reports the value of the bit and not the position in the box: with mask 0x5 and
    // index 1 it gives 4.
    QCOMPARE(page.language(), bits.at(chosen));
}

// The language files lying in the program's Language folder are offered
// beside the edition's own choice, and the language in use is selected.
void TestLocalSettings::shippedLanguageFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("current");
    QTest::addColumn<QList<uint>>("offered");
    QTest::addColumn<uint>("selected");
    QTest::newRow("a fresh install with the English file") << QStringList{"ENU.xml"} << 0u << 0u << QList<uint>{1} << 1u;
    // The mask is 0, so both entries come from the files alone: ENU.xml gives 1 and RUS.xml gives
    // 4.
    QTest::newRow("two files, the second in use") << QStringList{"ENU.xml", "RUS.xml"} << 0u << 4u
                                                  << QList<uint>{1, 4} << 4u;
    // Mask and files are joined: 1 comes from the edition, 4 from the file. A stored 0 matches
    // neither, so the first entry is selected.
    QTest::newRow("the edition's choice and a file") << QStringList{"RUS.xml"} << 0x1u << 0u << QList<uint>{1, 4} << 1u;
    QTest::newRow("a stored language without its file") << QStringList{"ENU.xml"} << 0u << 0x100u << QList<uint>{1}
                                                        << 1u;
    // A file counts only if its name is that of a known language and it ends in .xml; notes.xml
    // fails the first test and ENU.txt the second.
    QTest::newRow("files of no language are no entries") << QStringList{"ENU.xml", "notes.xml", "ENU.txt"} << 0u
                                                          << 1u << QList<uint>{1} << 1u;
    // With nothing to offer the box stays empty, and the page reports 0 as its language.
    QTest::newRow("no files, no choice") << QStringList{} << 0u << 0u << QList<uint>{} << 0u;
}

void TestLocalSettings::shippedLanguageFiles()
{
    QFETCH(QStringList, files);
    QFETCH(uint, mask);
    QFETCH(uint, current);
    QFETCH(QList<uint>, offered);
    QFETCH(uint, selected);
    // A new folder for each row, so the files of an earlier row are not offered again.
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkpath(QStringLiteral("Language")));
    for (const QString& name : files) {
        QFile file(program.filePath(QStringLiteral("Language/") + name));
        // The file is created but left empty, which is enough because the offer depends on its
        // name and not on its content.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_env->settings()->languageMask.setValue(mask);
    m_env->settings()->languageCurrent.setValue(current);
    Widget_Config_General page(nullptr, program.path());
    auto* box = child<QComboBox>(&page, "languagecomboBox");
    QList<uint> data;
    for (int i = 0; i < box->count(); ++i) {
        data << box->itemData(i).toUInt();
        // The entry's data has a single bit set, and InitLanguage takes the number of that bit: 4
        // has two trailing zeros and becomes 2.
        QCOMPARE(box->itemText(i), Widget_Config_General::InitLanguage(qCountTrailingZeroBits(data.last())));
    }
    QCOMPARE(data, offered);
    QCOMPARE(page.language(), selected);
}

// The columns give, for each edition, whether the resume box is shown, what it is reset to, and
// whether the box for automatic connection is shown.
void TestLocalSettings::editionSwitches_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<bool>("resumeShown");
    QTest::addColumn<bool>("resumeDefault");
    QTest::addColumn<bool>("autoConnectShown");
    QTest::newRow("neutral") << "" << true << true << false;
    QTest::newRow("VUPO") << "VUPO" << false << false << false;
    QTest::newRow("QJ") << "QJ" << true << true << true;
}

void TestLocalSettings::editionSwitches()
{
    QFETCH(QString, edition);
    QFETCH(bool, resumeShown);
    QFETCH(bool, resumeDefault);
    QFETCH(bool, autoConnectShown);
    // An empty edition name leaves both flags false, which is the neutral program.
    m_env->settings()->bool_support_company_VUPO = edition == "VUPO";
    m_env->settings()->bool_support_company_QJ = edition == "QJ";
    Widget_Config_General page;
    auto* resume = child<QCheckBox>(&page, "statuecheckBox");
    auto* autoConnect = child<QCheckBox>(&page, "autoLivecheckBox");
    // The page is never shown, so isVisible() would be false for every child. isHidden() is true
    // only for those hidden on purpose.
    QCOMPARE(!resume->isHidden(), resumeShown);
    if (resumeShown)
        QCOMPARE(resume->text(), LoadStringFromID(904));
    QCOMPARE(!autoConnect->isHidden(), autoConnectShown);
    QCOMPARE(autoConnect->text(), QString("Automatic connection to devices "));
    QVERIFY(child<QCheckBox>(&page, "mAutoOpensound")->isHidden());
    // Set to the opposite first, so that setDefault has to change the box; this holds for VUPO
    // too, where the box is hidden.
    resume->setChecked(!resumeDefault);
    page.setDefault();
    QCOMPARE(page.liveViewStatus(), resumeDefault);
    // The report folder is offered in VUPO only.
    Widget_Config_File files;
    QCOMPARE(!child<QWidget>(&files, "reportFilebox")->isHidden(), edition == "VUPO");
    QCOMPARE(!child<QWidget>(&files, "m_labReportFile")->isHidden(), edition == "VUPO");
}

// The number is the ID of the text expected in the tooltip, and 0 stands for no tooltip.
void TestLocalSettings::thresholdTips_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tip");
    QTest::newRow("no number") << "abc" << 897;
    QTest::newRow("below 500") << "499" << 894;
    QTest::newRow("500") << "500" << 0;
}

void TestLocalSettings::thresholdTips()
{
    QFETCH(QString, typed);
    QFETCH(int, tip);
    Widget_Config_File page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* field = child<QLineEdit>(&page, "lineEdit");
    // A disabled field ignores key presses, and whether it is enabled follows the alarm setting,
    // so the test switches it on itself.
    field->setEnabled(true);
    field->clear();
    // Typed key by key, so the check runs after each character: "500" passes through "5" and "50",
    // both too low, before it becomes valid.
    QTest::keyClicks(field, typed);
    if (tip)
        QCOMPARE(QToolTip::text(), LoadStringFromID(tip));
    else // the tip of "50" fades out
        QTRY_COMPARE(QToolTip::text(), QString());
    // While typing, a bad value is only pointed out and the text stays; replacing it with 500 is
    // left to Save and to switching the alarm off.
    QCOMPARE(field->text(), typed);
}

void TestLocalSettings::uncheckingTheAlarmPutsBack500()
{
    m_env->settings()->isSetDiskFree.setValue(true);
    Widget_Config_File page;
    auto* alarm = child<QCheckBox>(&page, "m_DiskFreecheckBox");
    auto* field = child<QLineEdit>(&page, "lineEdit");
    QVERIFY(field->isEnabled());
    // 300 is below the limit, so switching the alarm off must replace it. Switching it on again
    // does not bring the 300 back.
    field->setText("300");
    alarm->setChecked(false);
    QVERIFY(!field->isEnabled());
    QCOMPARE(field->text(), QString("500"));
    alarm->setChecked(true);
    QVERIFY(field->isEnabled());
    QCOMPARE(field->text(), QString("500"));
    // A valid threshold stays when the alarm goes off.
    field->setText("800");
    alarm->setChecked(false);
    QCOMPARE(field->text(), QString("800"));
}

// Starts with the alarm off and its field disabled; choosing a folder, even the one for pictures,
// must switch on both.
void TestLocalSettings::choosingAFolderSwitchesTheAlarmOn()
{
    m_env->settings()->isSetDiskFree.setValue(false);
    Widget_Config_File page;
    QVERIFY(!page.isSetDiskFreeAlarm());
    QVERIFY(!child<QLineEdit>(&page, "lineEdit")->isEnabled());
    auto* pictures = child<TqFileComboBox>(&page, "configfilepictureBox");
    choose(pictures, m_env->db().dir() + "/snaps");
    QVERIFY(page.isSetDiskFreeAlarm());
    QVERIFY(child<QLineEdit>(&page, "lineEdit")->isEnabled());
    QCOMPARE(pictures->toolTip(), m_env->db().dir() + "/snaps");
    QCOMPARE(page.picturePath(), m_env->db().dir() + "/snaps");
}

void TestLocalSettings::recordingsFolderStaysWhileLocalPlaybackIsOpen()
{
    m_env->settings()->fileVideo.setValue(m_env->db().dir() + "/stored");
    // A threshold of one megabyte keeps the warning about free space away, so the only toast can
    // be the one about the open playback.
    m_env->settings()->diskFree.setValue(1);
    // The tree is shared by the whole program. The reset before each test clears this flag, so a
    // failure halfway through does not affect the next test.
    LocalSettingsEnv::tree()->localPlaybackOpen = true;
    Widget_Config_File page;
    choose(child<TqFileComboBox>(&page, "configfilevideoBox"), m_env->db().dir() + "/other");
    // The refused choice does not stay in the box: the page goes back to the stored folder.
    QCOMPARE(page.videoPath(), m_env->db().dir() + "/stored");
    QCOMPARE(LocalSettingsEnv::toasts(), QStringList{LoadStringFromID(895)});

    // Closed again, a choice stays.
    LocalSettingsEnv::closeToasts();
    LocalSettingsEnv::tree()->localPlaybackOpen = false;
    choose(child<TqFileComboBox>(&page, "configfilevideoBox"), m_env->db().dir() + "/other");
    QCOMPARE(page.videoPath(), m_env->db().dir() + "/other");
    QVERIFY(LocalSettingsEnv::toasts().isEmpty());
}

void TestLocalSettings::folderOnAFullVolumeWarns_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("warned");
    // No test volume holds two petabytes; every one holds a megabyte.
    const int huge = std::numeric_limits<int>::max();
    QTest::newRow("existing folder, threshold above free space") << huge << "" << true;
    // Three levels of this path are missing, so the free space has to be measured at the nearest
    // folder above that exists.
    QTest::newRow("folder not made yet, measured by its parent") << huge << "/not/made/yet" << true;
    QTest::newRow("enough free space") << 1 << "" << false;
}

void TestLocalSettings::folderOnAFullVolumeWarns()
{
    QFETCH(int, threshold);
    QFETCH(QString, folder);
    QFETCH(bool, warned);
    m_env->settings()->diskFree.setValue(threshold);
    Widget_Config_File page;
    choose(child<TqFileComboBox>(&page, "configfilevideoBox"), m_env->db().dir() + folder);
    QCOMPARE(LocalSettingsEnv::toasts(), warned ? QStringList{LoadStringFromID(896)} : QStringList());
    // The choice stays either way.
    QCOMPARE(page.videoPath(), m_env->db().dir() + folder);
}

void TestLocalSettings::emptyStoredSoundShowsTheDefault()
{
    // Only the empty path is replaced by the default; the motion sound next to it is stored and
    // has to be shown unchanged.
    m_env->settings()->soundAlarmInput.setValue("");
    m_env->settings()->soundMotionDetection.setValue("/srv/motion.wav");
    Widget_Config dialog;
    const QString fallback = m_env->settings()->soundAlarmInput.defaultValue();
    QVERIFY(fallback.endsWith("/Alarm.WAV"));
    QCOMPARE(dialog.alarmSoundPage()->alarmPath(), fallback);
    QCOMPARE(dialog.alarmSoundPage()->motionPath(), QString("/srv/motion.wav"));
    QVERIFY(child<QWidget>(&dialog, "m_pCapture_record_savePath")->isHidden());
    // Save writes the path that is shown, so the default takes the place of the empty value in the
    // file as well.
    save(dialog);
    QCOMPARE(m_env->stored("sound/alarminput").toString(), fallback);
}

// Each expected entry is the channel, a colon and the path, in the order of the presses. Every
// test sound uses the same channel, whichever kind it belongs to.
void TestLocalSettings::testSounds_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("played");
    const QString ch = QString::number(widget_config_alarmsound::TestSoundChannel) + ":";
    // Pressing the same button again starts the sound anew and does not stop it, hence two
    // entries.
    QTest::newRow("motion twice") << true << QStringList{"hornButton_1", "hornButton_1"}
                                  << QStringList{ch + "/m.wav", ch + "/m.wav"};
    QTest::newRow("motion then video") << true << QStringList{"hornButton_1", "hornButton_2"}
                                       << QStringList{ch + "/m.wav", ch + "/v.wav"};
    QTest::newRow("three kinds, three presses and more")
        << true << QStringList{"hornButton_3", "hornButton_1", "hornButton_2", "hornButton_3"}
        << QStringList{ch + "/a.wav", ch + "/m.wav", ch + "/v.wav", ch + "/a.wav"};
    // Without a sound output the presses must pass without a single entry in the player's log.
    QTest::newRow("no sound output") << false << QStringList{"hornButton_1", "hornButton_2"} << QStringList{};
}

void TestLocalSettings::testSounds()
{
    QFETCH(bool, available);
    QFETCH(QStringList, presses);
    QFETCH(QStringList, played);
    m_env->settings()->soundMotionDetection.setValue("/m.wav");
    m_env->settings()->soundVideoException.setValue("/v.wav");
    m_env->settings()->soundAlarmInput.setValue("/a.wav");
    m_env->player.available = available;
    {
        // The page is destroyed at the end of this block, before the last check, which expects
        // that no sound outlives it.
        widget_config_alarmsound page;
        for (const QString& horn : presses) {
            child<QPushButton>(&page, qPrintable(horn))->click();
            // One sound at a time: a new test stops the one before.
            QVERIFY(m_env->player.playing.size() <= 1);
        }
        // Compared as a whole list, so a missing, an additional or a swapped sound fails alike.
        QCOMPARE(m_env->player.log, played);
    }
    // The page takes its sound with it.
    QVERIFY(m_env->player.playing.isEmpty());
}

QTEST_MAIN(TestLocalSettings)
#include "tst_localsettings.moc"
