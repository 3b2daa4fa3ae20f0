/*
 * Decides from a device's facts which page buttons it gets, in which section and order, and which
 * class serves each page. plan() starts with every button hidden, runs the section tables through
 * placeRows(), then applies the overrides for capture, analysis and edition. A row's first rule
 * says whether the button is placed, its second whether the placed button is hidden. An index may
 * stand in two tables and its last placement wins, so the order of the placeRows() calls matters.
 * Nothing is kept between calls.
 */
#include "RemotePageCatalog.h"

#include <CXmlLanguage.h>

#include <algorithm>

namespace RemotePageCatalog {

namespace {

bool in(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// One row of a section's table. Rows go into the list in table order.
struct Row
{
    // Subscripts the plan's arrays unchecked, so it must lie between 0 and PageCount - 1.
    int index;
    int caption;             // text number, or -1 with a literal
    const char* literal;
    // False keeps the row out of the section list and leaves what an earlier row of the same index
    // set.
    bool (*placed)(const RemoteDeviceFacts&);
    // Asked only for a placed row; the answer replaces the hidden flag of an earlier row with the
    // same index.
    bool (*hiddenWhen)(const RemoteDeviceFacts&);
};

bool always(const RemoteDeviceFacts&) { return true; }
bool never(const RemoteDeviceFacts&) { return false; }

using F = const RemoteDeviceFacts&;

// Takes in the IP-channel recorder as well as the camera; rules meant for the camera alone compare
// C() with IpCamera.
bool isCamera(F f) { return f.C() == DeviceKind::IpChannelRecorder || f.C() == DeviceKind::IpCamera; }
// C() has already folded class 6 into Recorder, so such a device counts here.
bool isRecorder(F f) { return f.C() == DeviceKind::Recorder || f.C() == DeviceKind::MobileRecorder; }

// On a hybrid recorder with channels 16 and analog 8, pages 48, 1 and 35 show, except that two
// models lose 48; with analog 16 all three are hidden, though still placed.
const Row kDisplay[] = {
    {48, 2116, nullptr, always, [](F f) {
         // These two exact code and version pairs hide the button even when the hybrid has IP
         // channels.
         return (f.code == 0x54510605 && f.version == 0x00050303) || (f.code == 0x54510602 && f.version == 0x00050300)
                || f.hybrid != 1 || f.channels == f.analog;
     }},
    {1, 616, nullptr, [](F f) { return isCamera(f) || f.hybrid != 0; },
     [](F f) { return f.C() == DeviceKind::IpCamera || f.channels == f.analog; }},
    {35, 1799, nullptr, [](F f) { return isCamera(f) || f.hybrid == 1; },
     [](F f) { return f.channels == f.analog; }},
    {58, 2200, nullptr, [](F f) { return f.editions.bomrik; }, never},
    {0, 615, nullptr, always, never},
    {2, 618, nullptr, always, never},
    {44, -1, "ROI", always, [](F f) { return f.code != 0x54510406 || f.C() != DeviceKind::IpCamera; }},
};

// sdValue starts at -1, so a camera for which no value was read keeps these pages; only a 0 hides
// them.
bool noSdPages(F f) { return f.C() == DeviceKind::IpCamera && f.sdValue == 0; }
bool newStreams(F f) { return isCamera(f) || f.hybrid == 1; }

// Page 8 is placed here for cameras, IP-channel recorders and hybrids. kNetwork places it again
// for the recorder classes, so a hybrid recorder ends up with it under Network, an IP-channel
// recorder here.
const Row kRecord[] = {
    {3, 619, nullptr, always, noSdPages},
    {4, 620, nullptr, always, noSdPages},
    {5, 621, nullptr, always, never},
    {8, 624, nullptr, newStreams, never},
    {9, 316, nullptr, newStreams, [](F f) {
         // A recorder class needs hybrid 1 and some channels that are not analog: channels 16 with
         // analog 8 shows the page, analog 16 hides it.
         return (f.editions.brelvane && f.C() == DeviceKind::IpChannelRecorder) || (isRecorder(f) && !(f.hybrid == 1 && f.channels != f.analog));
     }},
};

const Row kCapture[] = {
    {49, 2117, nullptr, always, [](F f) { return f.hybrid != 1; }},
    {50, 2118, nullptr, always, [](F f) { return f.hybrid != 1; }},
};

// Also true for the camera with code 0x54510406: the rows that use this rule are hidden on that
// model, while pages 44 and 36 show on it alone.
bool notCamera(F f) { return f.C() != DeviceKind::IpCamera || f.code == 0x54510406; }

// A camera gets pages 13 and 14 whatever its capability word says; the other classes need bit 1
// and bit 14 of it.
const Row kNetwork[] = {
    {6, 622, nullptr, always, never},
    {8, 624, nullptr, [](F f) { return isRecorder(f); }, never},
    {10, 625, nullptr, always, never},
    {11, 626, nullptr, [](F f) { return !isCamera(f); }, [](F f) { return f.noMobile == 1; }},
    {12, 627, nullptr, always, never},
    {38, 1938, nullptr, [](F f) { return f.C() == DeviceKind::IpCamera; }, never},
    {13, 646, nullptr, [](F f) { return f.cap(1) || f.C() == DeviceKind::IpCamera; }, never},
    {14, 647, nullptr, [](F f) { return f.cap(14) || f.C() == DeviceKind::IpCamera; }, never},
    {40, 1943, nullptr, always, notCamera},
    {54, 2144, nullptr, always, notCamera},
    {42, -1, "GB28181", always, [](F f) { return notCamera(f) || !f.chs; }},
    {45, 2094, nullptr, always, [](F f) { return f.C() != DeviceKind::MobileRecorder; }},
};

// Page 43 is placed but hidden for every device, so it has a caption and a section without ever
// showing.
const Row kAlarm[] = {
    {15, 628, nullptr, always, never},
    {41, 1934, nullptr, always, notCamera},
    {36, 1968, nullptr, always, [](F f) { return f.C() != DeviceKind::IpCamera || f.code != 0x54510406; }},
    {16, 629, nullptr, [](F f) { return f.alarmInputs != 0 || (f.C() == DeviceKind::IpCamera && f.sdValue == 1); }, never},
    {43, 1991, nullptr, always, always},
};

// Page 18 depends on ptz only for cameras and IP-channel recorders; the other classes get it
// regardless.
const Row kDevice[] = {
    {17, 630, nullptr, always, noSdPages},
    {39, 1972, nullptr, [](F f) { return f.C() == DeviceKind::IpCamera || (f.C() == DeviceKind::Recorder && f.logFlag != 0); }, never},
    {37, 1985, nullptr, [](F f) { return f.C() == DeviceKind::IpCamera; }, never},
    {18, 631, nullptr, [](F f) { return !isCamera(f) || f.ptz; }, never},
    {19, 633, nullptr, [](F f) { return f.cap(15); }, [](F f) { return f.editions.brelvane && f.C() == DeviceKind::Recorder; }},
    {51, 632, nullptr, [](F f) { return f.editions.vyq; }, never},
    {46, 2101, nullptr, always, [](F f) { return f.C() != DeviceKind::MobileRecorder; }},
};

const Row kSystem[] = {
    {22, 634, nullptr, always, never},
    {23, 635, nullptr, always, never},
    {24, 636, nullptr, always, never},
    {47, 2111, nullptr, always, [](F f) { return f.C() != DeviceKind::MobileRecorder; }},
    {25, 637, nullptr, [](F f) { return f.cap(13); }, never},
    {53, 2127, nullptr, always, [](F f) { return f.hybrid == 0; }},
    {52, 2128, nullptr, always, [](F f) { return f.hybrid == 0; }},
};

// Bit 16 works the other way round from the other capability bits: when set it takes page 29 away,
// except on a camera.
const Row kAdvanced[] = {
    {26, 638, nullptr, always, never},
    {27, 639, nullptr, always, never},
    {28, 640, nullptr, always, [](F f) { return f.C() == DeviceKind::IpCamera; }},
    {29, 641, nullptr, [](F f) { return !f.cap(16) || f.C() == DeviceKind::IpCamera; }, never},
    {34, -1, "Auto-Upgrade", [](F f) { return f.editions.brelvane && f.C() == DeviceKind::Recorder; }, [](F f) { return !f.upgrade; }},
};

// Used only with analysis offered, apart from the captions. Pages 30, 31 and 32 are placed like
// the rest, and plan() hides them afterwards.
const Row kInAnalysis[] = {
    {33, 642, nullptr, [](F f) { return f.variant == 2; }, never},
    {55, 2158, nullptr, always, never},
    {30, 643, nullptr, always, never},
    {31, 644, nullptr, always, never},
    {32, 645, nullptr, always, never},
    {57, 2159, nullptr, always, never},
    {56, 2160, nullptr, always, never},
};

// Section 8 holds two families of analysis rules; the perimeter-intrusion
// family (55, 57, 56) is the one offered.
const int kTripwireFamily[] = {30, 31, 32};

// The caption is written before the placement is decided, so a page that is not placed still has
// its text. The table's length is deduced from the array, so rows can be added without keeping a
// count.
template <size_t n>
void placeRows(Plan& p, int section, const Row (&rows)[n], const RemoteDeviceFacts& f)
{
    for (const Row& row : rows) {
        p.captions[row.index] = row.caption >= 0 ? LoadStringFromID(row.caption) : QString::fromLatin1(row.literal);
        if (!row.placed(f))
            continue; // hidden unless an earlier row placed it
        p.placements.push_back({section, row.index});
        p.hidden[row.index] = row.hiddenWhen(f);
    }
}

// Has to run after the tables, since placeRows() writes the same captions and would replace these.
// Class 6 counts as Recorder and reads DVR; every other class reads NVR.
void brelvaneTexts(Plan& p, const RemoteDeviceFacts& f)
{
    const QString device = f.C() == DeviceKind::Recorder ? QStringLiteral("DVR") : QStringLiteral("NVR");
    p.captions[0] = QStringLiteral("Settings");
    p.captions[6] = QStringLiteral("Main");
    p.captions[3] = QStringLiteral("Basic");
    p.captions[1] = QStringLiteral("Configure");
    p.tooltips[0] = QStringLiteral("This menu allows you to adjust your on screen display\n"
                                   " and time stamp information for each camera individually.");
    p.tooltips[1] = QStringLiteral("You can use this menu to add or remove cameras and adjust cameras IP settings.");
    p.tooltips[4] = "Use this tool to set the time you want your " + device
                    + " to record.  The default setting is 24 hours per day 7 days per week.";
    p.tooltips[2] = "This menu allows you to control the privacy feature of your " + device
                    + ". \nYou can use this to block off up to 4 different zones per channel.\n"
                    + "Once  these zones are blocked off anything in these zones will not be visible to live view or recording.";
    p.tooltips[10] = "You can receive Email alerts in addition to mobile push alerts.\n"
                     "If you would like to receive email alert fill in the information below\n and your "
                     + device + " will email you when an alarm or motion activation occurs.";
    p.tooltips[6] = QStringLiteral("This section is for advanced users to configure their network settings.\n"
                                   "We have set the default setting to be the best for most users.");
}

} // namespace

// Goes through to the end instead of stopping at the first match, because the last placement is
// the one that holds: page 8 of a hybrid recorder is placed in Record, then in Network, and gives
// Network.
int Plan::sectionOf(int index) const
{
    int section = -1;
    for (const Placement& p : placements)
        if (p.index == index)
            section = p.section;
    return section;
}

// The comparison with sectionOf() drops a button from the earlier of its two sections, so it is
// listed once. An unknown or hidden section gives an empty list.
QVector<int> Plan::visibleButtons(int section) const
{
    QVector<int> out;
    if (section < 0 || section >= SectionCount || sectionHidden[section])
        return out;
    for (const Placement& p : placements)
        if (p.section == section && sectionOf(p.index) == section && !hidden[p.index])
            out.push_back(p.index);
    return out;
}

Plan plan(const RemoteDeviceFacts& f)
{
    Plan p;
    // Pages that no table names, such as 7, 20 and 21, keep this value.
    std::fill(std::begin(p.hidden), std::end(p.hidden), true);
    placeRows(p, Display, kDisplay, f);
    placeRows(p, Record, kRecord, f);
    placeRows(p, Capture, kCapture, f);
    placeRows(p, Network, kNetwork, f);
    placeRows(p, Alarm, kAlarm, f);
    placeRows(p, Device, kDevice, f);
    placeRows(p, System, kSystem, f);
    placeRows(p, Advanced, kAdvanced, f);
    // The capture rows have been placed all the same; this flag is what hides the section itself.
    if (f.hybrid != 1)
        p.sectionHidden[Capture] = true;
    if (f.analysis) {
        placeRows(p, InAnalysis, kInAnalysis, f);
        // Must follow placeRows(), which has just marked these pages as shown.
        for (int index : kTripwireFamily)
            p.hidden[index] = true;
    } else {
        // Captions only: without a placement these pages stay hidden and sectionOf() gives -1 for
        // them.
        for (const Row& row : kInAnalysis)
            p.captions[row.index] = row.caption >= 0 ? LoadStringFromID(row.caption) : QString();
        p.sectionHidden[InAnalysis] = true;
    }
    p.sectionHidden[Spare] = true;
    if (f.editions.brelvane)
        brelvaneTexts(p, f);
    return p;
}

// The switch answers the indexes whose class depends on the device; the others come from the fixed
// table. The names must match the registered ones letter for letter.
QString pageClass(int index, const RemoteDeviceFacts& f)
{
    // The order of the tests matters: a mobile recorder gets the old page even with hybrid 1. A
    // recorder whose hybrid is neither 0 nor 1 gets no class at all.
    auto pair = [&f](const char* fresh, const char* old) -> QString {
        if (isCamera(f))
            return QString::fromLatin1(fresh);
        if (f.C() == DeviceKind::MobileRecorder || (f.C() == DeviceKind::Recorder && f.hybrid == 0))
            return QString::fromLatin1(old);
        if (f.hybrid == 1)
            return QString::fromLatin1(fresh);
        return QString();
    };
    switch (index) {
    case 0: return pair("NewNVRLivePage", "LivePage");
    case 5: return pair("NewNVRMainStreamPage", "MainStreamPage");
    case 8: return pair("NewNVRSubStreamPage", "SubStreamPage");
    case 4:
        // The IP-channel recorder gets the new schedule by class; any other device needs variant 2
        // or 3, or this one code.
        return f.C() == DeviceKind::IpChannelRecorder || in(f.variant, {2, 3}) || f.code == 0x54510406 ? QStringLiteral("NewNVRSchedulePage")
                                                                          : QStringLiteral("SchedulePage");
    case 16: return f.C() == DeviceKind::IpCamera ? QStringLiteral("NewIPCAlarmPage") : QStringLiteral("AlarmPage");
    case 39: return f.code == 0x54510406 || f.C() == DeviceKind::Recorder ? QStringLiteral("NewIPCDevLog") : QStringLiteral("DevLog");
    default: break;
    }
    // Subscripted by page index, so entries must keep their places. A null stands for an index the
    // switch has answered, or for 20 and 21, which have no page.
    static const char* const fixed[PageCount] = {
        nullptr, "IPCamera", "PrivacyZonePage", "RecParaPage", nullptr, nullptr, "NetworkPage",
        "VideoStreamSet", nullptr, "NewNVRMobileStreamPage", "Email_And_EmailSchedulePage", "MobilePage",
        "DDNSPage", "RTSPPage", "FTPPage", "MotionPage", nullptr, "HDDPage", "PIZPage",
        "CloudStorage_And_EmailPage", nullptr, nullptr, "GeneralPage", "UsersPage", "InFoPage", "SystemID",
        "FirmwareUpdatePage", "LoadDefaultPage", "EventsPage", "MaintainPage", "PEAPage", "AVDPage", "OSCPage",
        "NewDVRSchedulePage", "AutoUpgrade", "ImageControl", "LensShade", "VoiceControl", "IPFilter", nullptr,
        "SnmpBase", "AlarmBlock", "GB28181", "AlarmKit", "VideoRoi", "PlatformPage", "MvrPage", "NetInfo3G",
        "AnalogCh", "CaptureSet", "CapturePlan", "ZeroChannelPage", "RecordInfo", "ChannelInfo", "IEEEPage",
        "PerimeterIntrusion", "StationaryObject", "LineCrossing", "ProtocolPage"};
    if (index < 0 || index >= PageCount || !fixed[index])
        return QString();
    return QString::fromLatin1(fixed[index]);
}

int firstPage(const RemoteDeviceFacts& f)
{
    // On a hybrid recorder, analog 0 with channels 8 opens the IP channels, and so does analog 1
    // with channels 0; analog 8 with channels 16 opens the live display.
    bool hybridStart = f.C() == DeviceKind::Recorder && f.hybrid == 1
                       && ((f.analog == 0 && f.channels != 0) || (f.analog == 1 && f.channels == 0));
    return f.C() == DeviceKind::IpChannelRecorder || hybridStart ? IPCameraPage : LivePage;
}

// The entries follow the order of Section, as do the icon names below; a new section needs its
// entry in both.
int sectionCaptionText(int section)
{
    static const int texts[SectionCount] = {223, 224, 1237, 225, 226, 227, 228, 229, 230, -1};
    return section >= 0 && section < SectionCount ? texts[section] : -1;
}

QString sectionIconName(int section)
{
    static const char* const names[SectionCount] = {
        "remote_Display", "remote_Record", "remote_Capture", "remote_Network", "remote_Alarm",
        "remote_Device", "remote_System", "remote_Advanced", "remote_In_Analysis", nullptr};
    return section >= 0 && section < SectionCount && names[section] ? QString::fromLatin1(names[section]) : QString();
}

// When the result is false, bit is left untouched, so the caller must test the result before
// reading it.
bool abilityBits(int index, int& bit, int& bit2)
{
    bit2 = -1;
    switch (index) {
    case 0: bit = 3; return true;
    case 2: bit = 6; return true;
    case 5: bit = 0; return true;
    case 8: bit = 1; return true;
    case 9: bit = 2; return true;
    case 15: bit = 7; bit2 = 8; return true;
    case 35: bit = 11; return true;
    default: return false;
    }
}

// The list is not matched against plan(): it names pages 30 and 32, which plan() keeps hidden, so
// an entry does not mean that the page is shown.
QVector<int> previewPages(const RemoteDeviceFacts& f)
{
    QVector<int> pages{2, 35, 44, 15, 30, 55, 56, 57, 32};
    if (isCamera(f) || f.hybrid == 1)
        pages.push_back(0);
    return pages;
}

Toolbar toolbar(int index)
{
    // The 3G status is only read: a Save there would send nothing, and say
    // saved.
    if (index == IPCameraPage || index == InfoPage || index == NetInfo3GPage)
        return Toolbar::NoSave;
    if (index == FirmwarePage || index == DevLogPage)
        return Toolbar::None;
    return Toolbar::All;
}

// Goes by the index alone; whether the edition is on is for the caller to check.
bool brelvaneDefault(int index)
{
    return in(index, {0, 2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 16, 17, 18, 22, 23, 28, 29, 34, 35, 49, 50});
}

} // namespace RemotePageCatalog
