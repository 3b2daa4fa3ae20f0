// The process-wide settings: one typed item per key of the settings file, and
// the edition flags that InitCampany sets once at start-up from the edition
// name. Many places change texts, defaults and behaviour by these flags.
// The program reaches them one way, Model_ServiceLocator::getSettings(), and
// reads and writes the file only through the items (one shared QSettings).
#pragma once

#include "TQAppSettingItem.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

class TQAppSettings
{
public:
    // The one object, made on the first call. The start-up must have set the
    // paths of GlobalArg before.
    static TQAppSettings* instance();

    // Builds the folders of the user data and the items with their defaults.
    // Only instance() and tests make one.
    TQAppSettings();

    QString fileName() const;
    void sync();

    // The edition switch: sets the flags of the first edition code equal to
    // company (case-sensitive), writes the settings that edition forces at
    // every start, then stores company, version and alarmSound.
    void InitCampany(const QString& company, const QString& version, bool alarmSound);

    // <home>/Downloads/video and <home>/Downloads/capture, made when missing.
    static void getlocalpath(QString& videoPath, QString& picturePath);

    // Items, by key (in the order they are made).
    TQAppSettingItem<bool> alarmSound;                  // function-customize/AlarmSound
    TQAppSettingItem<unsigned> languageMask;            // function-customize/LanguageMask
    TQAppSettingItem<unsigned> languageCurrent;         // function-customize/LanguageCurrent
    TQAppSettingItem<bool> twoLevelPermission;          // function-customize/two_level_permission
    TQAppSettingItem<bool> autoCreateSuper;             // function-customize/auto_create_super
    TQAppSettingItem<QString> companyName;              // function-customize/company_name
    TQAppSettingItem<QString> editionVersion;           // function-customize/version
    // The password devices leave the factory with; a device still using it
    // must get a new one in the editions that check for it.
    TQAppSettingItem<QString> deviceDefaultPassword;    // function-customize/device_default_password
    // The client's update server and its FTP account (the deployment's).
    TQAppSettingItem<QString> updateServer;             // function-customize/update_server
    TQAppSettingItem<QString> updateUser;               // function-customize/update_user
    TQAppSettingItem<QString> updatePassword;           // function-customize/update_password
    TQAppSettingItem<int> updatePort;                   // function-customize/update_port
    TQAppSettingItem<QString> filePicture;              // file/picture
    TQAppSettingItem<QString> fileVideo;                // file/video
    TQAppSettingItem<QString> fileReport;               // file/report
    TQAppSettingItem<QString> fileLog;                  // file/log
    TQAppSettingItem<bool> mainWindowFullScreen;        // mainwindow/fullscreen
    TQAppSettingItem<QSize> mainWindowSize;             // mainwindow/size
    TQAppSettingItem<int> logKeepingTime;               // gen/logkeepingtime
    TQAppSettingItem<int> recordType;                   // file/RecordType
    TQAppSettingItem<QString> autoLoginUserName;        // autoLogin/username
    TQAppSettingItem<bool> enableMultiSound;            // gen/enablemultisound
    TQAppSettingItem<bool> autoOpenSound;               // gen/autoopensound
    TQAppSettingItem<bool> autoLogin;                   // gen/autologin
    TQAppSettingItem<bool> liveViewStatus;              // gen/liveviewstatus
    TQAppSettingItem<bool> autoLive;                    // gen/autolive
    TQAppSettingItem<QString> soundMotionDetection;     // sound/motiondetection
    TQAppSettingItem<QString> soundVideoException;      // sound/videoexception
    TQAppSettingItem<QString> soundAlarmInput;          // sound/alarminput
    TQAppSettingItem<QString> soundDeviceException;     // sound/deviceexception
    TQAppSettingItem<int> diskFree;                     // file/DiskFree (MiB)
    TQAppSettingItem<bool> isSetDiskFree;               // file/IsSetDiskFree
    TQAppSettingItem<int> screenAutoSwitchInterval;     // screenAutoSwitch/interval
    TQAppSettingItem<bool> screenAutoSwitchForceSync;   // screenAutoSwitch/forceSync
    TQAppSettingItem<bool> screenAutoSwitchIsOn;        // screenAutoSwitch/isOn
    TQAppSettingItem<QList<QVariant>> alarmSubscribedDevices; // alarmSubscribedDevice/values
    TQAppSettingItem<bool> localRecordSaveIsCover;      // localRecord/saveIsCover
    TQAppSettingItem<bool> localRecordAutoCover;        // localRecord/autoCover
    TQAppSettingItem<int> localRecordDurationDays;      // localRecord/durationDays

    // Edition flags, set once by InitCampany.
    bool bool_support_company_Qelu = false;
    bool bool_support_company_Tivok = false;
    bool bool_support_company_Jorvek = false;
    bool bool_support_company_Brelvane = false;
    bool bool_support_company_YVCMS = false;
    bool bool_support_company_GIRU = false;
    bool bool_support_company_TosVark = false;
    bool bool_support_company_JUQ = false;
    bool bool_support_company_Tavol = false;
    bool bool_support_company_FOZMAR = false;
    bool bool_support_company_Mavrelion = false;
    bool bool_support_company_KOZ = false;
    bool bool_support_company_WERDALE = false;
    bool bool_support_company_QJ = false;
    bool bool_support_company_PELMA = false;
    bool bool_support_company_ZUQ = false;
    bool bool_support_company_TRIVEL = false;
    bool bool_support_company_ZYVCMS = false;
    bool bool_support_company_MORUFEN = false;
    bool bool_support_company_ZEK = false;
    bool bool_support_company_VUPO = false;
    bool bool_support_company_GUX = false;
    bool bool_support_company_JOVK = false;
    bool bool_support_company_KQ = false;
    bool bool_support_company_VRASTEP = false;
    bool bool_support_company_HELVORANT = false;
    bool bool_support_company_SOVIMEL = false;
    bool bool_support_company_JUV = false;
    bool bool_support_company_FOSKEL = false;
    bool bool_support_company_VYQ = false;
    bool bool_support_company_KUBRAL = false;
    bool bool_support_company_VANTRIKS = false;
    bool bool_support_company_Telvora = false;
    bool bool_support_company_KESPINO = false;
    bool bool_support_company_MUDREK = false;
    bool bool_support_company_GOLAP = false;
    bool bool_support_company_WOXA = false;
    bool bool_support_company_pekro = false;
    bool bool_support_company_RUSVO = false;
    bool bool_support_company_VUPOLM = false;
    bool bool_support_company_ZUBRAVENK = false;
    bool bool_support_company_QUNDA = false;
    bool bool_support_company_WADUMIR = false;
    bool bool_support_company_OSKAMBERL = false;
    bool bool_support_company_NULD = false;
    bool bool_support_company_FRAVONI = false;
    bool bool_support_company_BOMRIK = false;
    bool bool_support_company_QIXOLAVEN = false;
    bool bool_support_company_WUJELA = false;
    bool bool_support_company_WKCMS = false;
    // Set by the neutral editions, most customer editions, and any name that
    // is no edition code.
    bool bool_support_company_neutral = false;
    // ZYVCMS: LAN-search answers of "JZ-DVR" devices are listed, not dropped.
    bool bool_support_JZ_device = false;
    // Live layouts beyond 64 cells; InitCampany clears it.
    bool bool_support_128_channel = false;
    // Set once a device announces record file types; never cleared.
    bool bool_support_record_type = false;

    QString company;
    QString version;
    // "file:///" + the path of a downloaded client installer, empty until then.
    QString downloadedInstallerUrl;
};
