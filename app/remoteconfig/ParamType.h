// The parameter types of the device's generic parameter channel: one number
// per configuration area, sent as the subtype of a parameter query (211),
// default query (217) or write (216). Pages name their records by these and
// never by the bare number.
#pragma once

#include <QtGlobal>

enum class ParamType : quint32 {
    DevLogResult = 324,      // the result area of an older device's log search
    Osd = 501,               // live display of older recorders
    DeviceInfo = 502,
    Hdd = 503,
    UserInfo = 505,
    MainStream = 507,        // older recorders
    LiveColor = 508,         // a channel's picture colours
    VideoCover = 509,        // privacy zones
    Ptz = 510,               // PTZ serial settings
    Network = 511,
    Ddns = 512,
    Email = 514,
    Motion = 516,
    Events = 517,            // exception events
    AlarmIn = 518,
    RecordSet = 519,         // record parameters
    RecordSchedule = 520,
    LoadDefault = 521,
    General = 524,           // date, time and time zone
    Maintain = 525,
    SubStream = 526,         // older recorders
    Mobile = 527,            // mobile client access
    EmailSchedule = 528,
    Platform = 529,
    IpcSet = 530,            // a recorder's IP channels
    IpcAlarm = 531,          // alarm inputs of IP cameras
    NetInfo3G = 533,
    Mvr = 538,               // mobile video recorder
    MobileStream = 545,      // older recorders
    IpFilter = 547,
    Rtsp = 548,
    Ftp = 549,
    CloudStorage = 551,
    CloudEmail = 552,
    AutoUpgrade = 556,
    SystemId = 558,
    CloudStorageEx = 563,
    CloudEmailEx = 564,
    Pea = 566,               // tripwire and perimeter; line crossing
    Avd = 567,               // abnormal video
    Osc = 568,               // object left or removed; stationary object
    NewMainStream = 570,     // the stream record the NVR-class pages share
    NewSubStream = 571,
    NewMobileStream = 572,
    NewLiving = 573,         // live display of NVR-class devices
    NewEmailSchedule = 578,
    DevLogSearch = 580,
    Voice = 581,
    AlarmBlock = 582,
    ImageControlOld = 583,
    AnalysisSchedule = 585,
    ImageControl = 587,
    CustomProtocol = 589,
    Roi = 591,
    LensShade = 592,
    AlarmKit = 595,
    AnalogChannel = 597,
    CaptureSet = 598,
    CapturePlan = 599,
    ZeroChannel = 601,
    ChannelInfo = 701,
    RecordInfo = 702,
    PerimeterIntrusion = 703,
    Snmp = 1001,
    Gb28181 = 1002,
    Ieee8021x = 1003,
};

constexpr quint32 paramTypeNumber(ParamType type) { return quint32(type); }
