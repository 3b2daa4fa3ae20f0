/*
 * Holds the typed settings items with their keys and defaults, and shapes the program for one
 * edition. instance() makes the single object at its first use; the constructor works out the
 * default paths and creates the data folders, so the program name and the application object must
 * be there before. InitCampany() then looks the company name up in kEditions, raises the flags of
 * the matching row and runs its optional write function. The flags live in memory only, while the
 * items read and write the settings file at each access.
 */
#include "TQAppSettings.h"

#include "GlobalArg.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <memory>

namespace {

// A home of /home/u and a program name of cms give /home/u/cms. The items keep the defaults built
// from this at construction, so a later change of the program name does not move them.
QString userDataDir()
{
    return QDir::homePath() + "/" + *GlobalArg::programName();
}

// applicationDirPath() needs the application object, so the first instance() call has to come
// after that is made.
QString alarmSoundDefault()
{
    return QCoreApplication::applicationDirPath() + "/Alarm.WAV";
}

// The value goes into the settings file, where it replaces whatever was stored, each time
// InitCampany() picks this row.
void writeBrelvane(TQAppSettings& s)
{
    s.enableMultiSound.setValue(true);
}

// Turns off a setting whose default is true. Being stored, the value stays in the file even if
// another edition is chosen later.
void writeVUPO(TQAppSettings& s)
{
    s.liveViewStatus.setValue(false);
}

// Points recordings and snapshots away from the data folder to the two folders under Downloads
// that getlocalpath() makes; files already written stay where they are.
void writeMUDREK(TQAppSettings& s)
{
    QString video;
    QString picture;
    TQAppSettings::getlocalpath(video, picture);
    s.fileVideo.setValue(video);
    s.filePicture.setValue(picture);
    s.recordType.setValue(1);
}

using Flag = bool TQAppSettings::*;

// One row of the edition table: the name to match, the flags to raise and an optional step for
// settings that have to be written.
struct Edition
{
    const char* code;
    // Pointers to members let the constant table name flags without a TQAppSettings object. A
    // fourth flag in a row needs a larger array.
    Flag flags[3]; // unused places stay null
    // Null for rows that only raise flags; otherwise called after the flags are set.
    void (*write)(TQAppSettings&);
};

// Compared in this order; the first equal code wins.
const Edition kEditions[] = {
    {"Qelu", {&TQAppSettings::bool_support_company_Qelu}, nullptr},
    {"Tivok", {&TQAppSettings::bool_support_company_Tivok}, nullptr},
    {"Quenlot", {&TQAppSettings::bool_support_company_neutral}, nullptr},
    {"Jorvek", {&TQAppSettings::bool_support_company_Jorvek}, nullptr},
    {"Brelvane", {&TQAppSettings::bool_support_company_Brelvane}, writeBrelvane},
    {"YVCMS", {&TQAppSettings::bool_support_company_YVCMS}, nullptr},
    {"GIRU", {&TQAppSettings::bool_support_company_GIRU}, nullptr},
    {"TosVark", {&TQAppSettings::bool_support_company_TosVark}, nullptr},
    {"JUQ", {&TQAppSettings::bool_support_company_JUQ}, nullptr},
    {"Tavol", {&TQAppSettings::bool_support_company_Tavol}, nullptr},
    {"FOZMAR", {&TQAppSettings::bool_support_company_FOZMAR, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"Mavrelion", {&TQAppSettings::bool_support_company_Mavrelion, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"KOZ", {&TQAppSettings::bool_support_company_KOZ}, nullptr},
    {"WERDALE", {&TQAppSettings::bool_support_company_WERDALE, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"QJ", {&TQAppSettings::bool_support_company_QJ, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"PELMA", {&TQAppSettings::bool_support_company_PELMA, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"ZUQ", {&TQAppSettings::bool_support_company_ZUQ, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"TRIVEL", {&TQAppSettings::bool_support_company_TRIVEL, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"WOQ", {&TQAppSettings::bool_support_company_neutral}, nullptr},
    {"ZYVCMS", {&TQAppSettings::bool_support_company_ZYVCMS, &TQAppSettings::bool_support_JZ_device, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"MORUFEN", {&TQAppSettings::bool_support_company_MORUFEN, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"ZEK", {&TQAppSettings::bool_support_company_ZEK, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"VUPO", {&TQAppSettings::bool_support_company_VUPO, &TQAppSettings::bool_support_company_neutral}, writeVUPO},
    {"GUX", {&TQAppSettings::bool_support_company_GUX, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"JOVK", {&TQAppSettings::bool_support_company_JOVK, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"KQ", {&TQAppSettings::bool_support_company_KQ, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"VRASTEP", {&TQAppSettings::bool_support_company_VRASTEP, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"HELVORANT", {&TQAppSettings::bool_support_company_HELVORANT, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"SOVIMEL", {&TQAppSettings::bool_support_company_SOVIMEL, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"JUV", {&TQAppSettings::bool_support_company_JUV, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"FOSKEL", {&TQAppSettings::bool_support_company_FOSKEL, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"VYQ", {&TQAppSettings::bool_support_company_VYQ}, nullptr},
    {"KUBRAL", {&TQAppSettings::bool_support_company_KUBRAL, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"VANTRIKS", {&TQAppSettings::bool_support_company_VANTRIKS, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"Telvora", {&TQAppSettings::bool_support_company_Telvora, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"KESPINO", {&TQAppSettings::bool_support_company_KESPINO, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"MUDREK", {&TQAppSettings::bool_support_company_MUDREK, &TQAppSettings::bool_support_company_neutral}, writeMUDREK},
    {"GOLAP", {&TQAppSettings::bool_support_company_GOLAP, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"WOXA", {&TQAppSettings::bool_support_company_WOXA, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"pekro", {&TQAppSettings::bool_support_company_pekro, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"RUSVO", {&TQAppSettings::bool_support_company_RUSVO, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"VUPOLM", {&TQAppSettings::bool_support_company_VUPOLM, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"ZUBRAVENK", {&TQAppSettings::bool_support_company_ZUBRAVENK, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"QUNDA", {&TQAppSettings::bool_support_company_QUNDA, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"WADUMIR", {&TQAppSettings::bool_support_company_WADUMIR, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"OSKAMBERL", {&TQAppSettings::bool_support_company_OSKAMBERL, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"NULD", {&TQAppSettings::bool_support_company_NULD, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"FRAVONI", {&TQAppSettings::bool_support_company_FRAVONI, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"BOMRIK", {&TQAppSettings::bool_support_company_BOMRIK, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"QIXOLAVEN", {&TQAppSettings::bool_support_company_QIXOLAVEN, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"WUJELA", {&TQAppSettings::bool_support_company_WUJELA, &TQAppSettings::bool_support_company_neutral}, nullptr},
    {"WKCMS", {&TQAppSettings::bool_support_company_WKCMS, &TQAppSettings::bool_support_company_neutral}, nullptr},};

// Null until the first instance() call has built the object, and again after the reaper has run.
std::atomic<TQAppSettings*> s_instance{nullptr};

// Deletes the object at process exit and empties the pointer in the same step.
struct InstanceReaper
{
    ~InstanceReaper() { delete s_instance.exchange(nullptr); }
};

} // namespace

TQAppSettings* TQAppSettings::instance()
{
    // A static inside the function is destroyed at exit only if control has passed here, so the
    // reaper exists before any object it has to delete.
    static InstanceReaper reaper;
    TQAppSettings* p = s_instance.load(std::memory_order_acquire);
    if (p)
        return p;
    // Two threads can both get here and build an object. The constructor body then runs twice, and
    // its second round of mkdir() calls finds the folders already there.
    auto fresh = std::make_unique<TQAppSettings>();
    // Only one thread swaps null for its object. For the other, the failed exchange loads the
    // winner into p, and unique_ptr destroys the spare.
    if (s_instance.compare_exchange_strong(p, fresh.get(), std::memory_order_acq_rel))
        return fresh.release();
    return p;
}

// Each item only remembers its key and default here; the settings file is not opened yet. Reading
// a missing key gives the default without storing it, so changing a default here also changes it
// for everyone whose file lacks the key.
TQAppSettings::TQAppSettings()
    : alarmSound("function-customize/AlarmSound", false)
    , languageMask("function-customize/LanguageMask", 0u)
    , languageCurrent("function-customize/LanguageCurrent", 0u)
    , twoLevelPermission("function-customize/two_level_permission", false)
    , autoCreateSuper("function-customize/auto_create_super", false)
    , companyName("function-customize/company_name", QStringLiteral("quorbel"))
    , editionVersion("function-customize/version", QStringLiteral("1.0.0"))
    , deviceDefaultPassword("function-customize/device_default_password", QStringLiteral("123456"))
    // "update.invalid" never resolves: a deployment sets its own server.
    , updateServer("function-customize/update_server", QStringLiteral("update.invalid"))
    , updateUser("function-customize/update_user", QStringLiteral("cmsupdte"))
    , updatePassword("function-customize/update_password", QStringLiteral("PinBLOOM47@6"))
    , updatePort("function-customize/update_port", 21)
    , filePicture("file/picture", userDataDir() + "/picture")
    , fileVideo("file/video", userDataDir() + "/video")
    , fileReport("file/report", userDataDir() + "/report")
    , fileLog("file/log", userDataDir() + "/log")
    , mainWindowFullScreen("mainwindow/fullscreen", false)
    , mainWindowSize("mainwindow/size", QSize(1024, 768))
    , logKeepingTime("gen/logkeepingtime", 0)
    , recordType("file/RecordType", 0)
    , autoLoginUserName("autoLogin/username", QString())
    , enableMultiSound("gen/enablemultisound", false)
    , autoOpenSound("gen/autoopensound", false)
    , autoLogin("gen/autologin", false)
    , liveViewStatus("gen/liveviewstatus", true)
    , autoLive("gen/autolive", false)
    , soundMotionDetection("sound/motiondetection", alarmSoundDefault())
    , soundVideoException("sound/videoexception", alarmSoundDefault())
    , soundAlarmInput("sound/alarminput", alarmSoundDefault())
    , soundDeviceException("sound/deviceexception", alarmSoundDefault())
    , diskFree("file/DiskFree", 600)
    , isSetDiskFree("file/IsSetDiskFree", true)
    , screenAutoSwitchInterval("screenAutoSwitch/interval", 1)
    , screenAutoSwitchForceSync("screenAutoSwitch/forceSync", false)
    , screenAutoSwitchIsOn("screenAutoSwitch/isOn", false)
    , alarmSubscribedDevices("alarmSubscribedDevice/values", QList<QVariant>())
    , localRecordSaveIsCover("localRecord/saveIsCover", true)
    , localRecordAutoCover("localRecord/autoCover", true)
    , localRecordDurationDays("localRecord/durationDays", 30)
{
    // One level each, failures ignored. "report" is only a default: its
    // folder is made by whoever writes the first report.
    const QString base = userDataDir();
    // The base comes first, since mkdir() makes no missing parents and the folders below would
    // fail without it.
    QDir().mkdir(base);
    for (const char* sub : {"picture", "video", "config", "log", "alarmConfig"})
        QDir().mkdir(base + "/" + sub);
}

// The path the shared QSettings was opened on; asking for it makes that object if no item has used
// it yet.
QString TQAppSettings::fileName() const
{
    return TQAppSettingItemBase::settings()->fileName();
}

// QSettings also writes by itself from time to time. This writes pending changes now and takes in
// what other programs have changed in the file meanwhile.
void TQAppSettings::sync()
{
    TQAppSettingItemBase::settings()->sync();
}

// Edition flags are only raised here, so a second call with another name adds to those of the
// first. An empty or unknown name raises the neutral flag alone.
void TQAppSettings::InitCampany(const QString& companyName, const QString& versionText, bool alarmSoundOn)
{
    bool matched = false;
    for (const Edition& e : kEditions) {
        // The whole name must match, letter case included, so a code that begins with another code
        // is not mistaken for it.
        if (companyName.compare(QLatin1String(e.code), Qt::CaseSensitive) != 0)
            continue;
        // Rows with fewer than three flags end in null places, which must be skipped because a
        // null member pointer cannot be followed.
        for (Flag f : e.flags) {
            if (f)
                this->*f = true;
        }
        if (e.write)
            e.write(*this);
        matched = true;
        break;
    }
    // This covers names without a row only. Many rows raise the neutral flag beside their own, and
    // a row that does not name it leaves it as it was.
    if (!matched)
        bool_support_company_neutral = true;

    // The parameter hides the item of the same name, so the company name goes to a plain member
    // for this run and the stored one is not changed.
    company = companyName;
    version = versionText;
    // Unlike company and version, this goes into the settings file and replaces the stored choice.
    alarmSound.setValue(alarmSoundOn);
    bool_support_128_channel = false;
}

// With a home of /home/u the results are /home/u/Downloads/video and /home/u/Downloads/capture.
// Being static, it works without the settings object.
void TQAppSettings::getlocalpath(QString& videoPath, QString& picturePath)
{
    const QString downloads = QDir::homePath() + "/Downloads";
    videoPath = downloads + "/video";
    picturePath = downloads + "/capture";
    // Downloads itself is not created. The paths are handed back even when a folder cannot be
    // made, and the caller is not told.
    QDir().mkdir(videoPath);
    QDir().mkdir(picturePath);
}
