// The C interface of the play SDK: null handles, instance kinds, the defaults
// of operations a kind does not offer, and how arguments reach the instance.
#include "PlayInstance/NetStreamPlay.h"
#include "PlayInstance/PlayInstance.h"
#include "TQPlay.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using Call = std::function<long long(void*)>;
// Registered so that a row can carry the call itself as a column, to be fetched and run on a
// handle chosen by the test.
Q_DECLARE_METATYPE(Call)

namespace {

// Arguments that are valid in themselves, so that only the handle decides.
struct Args {
    int width = 0, height = 0;
    // Written through pointers by the time range and record calls, so their values may change from
    // one call to the next; no test reads them back.
    uint64_t start = 0, end = 0;
    __osd_info_t osd{};
    __osd_info_t osds[8]{};
    bool used[8]{};
    TQFILE_INFO file{0, "/tmp/tq-api-test.rf", nullptr, 0, 0};
    TQFILE_INFOEx fileEx{"/tmp/tq-api-test.rf", "/tmp/tq-api-test.png"};
    IMAGE_INFO image{};
    AudioTalkConfig_t talk{8000, 16, 1};
    // The frame call passes this buffer's size as the length, so the two stay in step if the size
    // changes.
    std::vector<uint8_t> frame = std::vector<uint8_t>(64, 0);
    // The tests use just the address, both as a view and as a user pointer that the fake can
    // recognise.
    int view = 0; // stands for a native view
    // Passed with a count of 0, so it only has to be a non-null pointer.
    __VIDEO_FILEINFO_S__ list[1]{};
};
// Shared by all rows, which lets the lambdas in the table capture nothing. It has static lifetime,
// so pointers into it stay valid after a test function returns.
Args g;

// The callbacks from here on do nothing; they exist so that a registration gets a non-null
// function and cannot fail for want of one.
void onMessage(unsigned, void*) {}
void onDraw(void*, unsigned, unsigned, void*, unsigned, unsigned) {}
int onDec(long, char*, long, FRAME_INFO*, void*)
{
    return 0;
}
void onCaptureBuf(unsigned char*, unsigned, int, void*) {}
void onCapture(void*, int, unsigned long long, void*) {}
int onTalk(int, const char*, void*)
{
    return 0;
}
int onProgress(int, void*)
{
    return 0;
}

// Views the bytes of g.frame as a frame header without copying; the pointer holds as long as the
// vector is not resized.
auto* frame()
{
    return reinterpret_cast<__TQ_FRAME_S__*>(g.frame.data());
}

// One exported function on a handle, the result of its default for a null
// handle, and the instance kinds that implement its operation.
struct Fn {
    const char* name;
    Call call;
    // Can differ from defaultResult: TQPlayGetMute_s gives 0 for a null handle but -1 from the
    // base class, and TQPlayNSynchroRePaint gives 1 and 0.
    long long nullResult;
    // An empty string marks a function that no kind implements; the tests of base class defaults
    // leave such entries out, and nullHandle still runs them.
    const char* implementedBy; // L local file, N remote playback, S live, T talk, Y sync
    long long defaultResult;   // of the base class, on a kind that does not implement it
};

// The one table behind nullHandle, defaultsOfOperationsAKindDoesNotOffer and bareBaseDefaults. A
// new exported function needs one entry here to be covered by all three. Functions that return
// nothing are wrapped to return 0, so for them a row only shows that the call comes back.
const std::vector<Fn>& functions()
{
    // Built on the first call and kept, so the returned reference and the name pointers handed to
    // Qt Test stay valid for the whole run.
    static const std::vector<Fn> fns = {
        {"TQPlaySetPlayWnd", [](void* h) { return TQPlaySetPlayWnd(h, &g.view); }, -1, "LNS", -1},
        {"TQPlayDelPlayWnd", [](void* h) { return TQPlayDelPlayWnd(h, &g.view); }, -1, "LNS", -1},
        {"TQPlayGetPlayPicSize", [](void* h) { return TQPlayGetPlayPicSize(h, &g.width, &g.height); }, -1, "LNS", -1},
        {"TQPlayOpenPlayFile", [](void* h) { return TQPlayOpenPlayFile(h, "/nonexistent.rf"); }, -1, "L", -1},
        {"TQPlayOpenPlayFileListEx", [](void* h) { return TQPlayOpenPlayFileListEx(h, reinterpret_cast<const char*>(g.list), 0); }, -1, "L", -1},
        {"TQPlayClosePlayFile", [](void* h) { return TQPlayClosePlayFile(h); }, -1, "L", -1},
        {"TQPlayGetCurPlayedTime", [](void* h) { return (long long)TQPlayGetCurPlayedTime(h); }, 0, "LNSY", 0},
        {"TQPlaySetCurPlayedTime", [](void* h) { return TQPlaySetCurPlayedTime(h, 1700000000000000ull); }, -1, "L", -1},
        {"TQPlaySetCurPlayedTimeEX", [](void* h) { return TQPlaySetCurPlayedTimeEX(h, 1700000000000000ull); }, -1, "L", -1},
        {"TQPlayGetPosImage", [](void* h) { return TQPlayGetPosImage(h, 0, &g.image); }, -1, "L", -1},
        {"TQPlayGetFrameRate", [](void* h) { return TQPlayGetFrameRate(h, 1); }, -1, "LNS", -1},
        {"TQPlayGetBitRate", [](void* h) { return TQPlayGetBitRate(h, 1); }, -1, "LNS", -1},
        {"TQPlayGetPlayFileTimeRange", [](void* h) { return TQPlayGetPlayFileTimeRange(h, &g.start, &g.end); }, -1, "LNS", -1},
        {"TQPlayStartPlay", [](void* h) { return TQPlayStartPlay(h); }, -1, "LNSY", -1},
        {"TQPlayStopPlay", [](void* h) { return TQPlayStopPlay(h); }, -1, "LNSY", -1},
        {"TQPlaySetPlayMode", [](void* h) { return TQPlaySetPlayMode(h, 0, 0); }, -1, "LNSY", -1},
        {"TQPlayGetPlayMode", [](void* h) { return TQPlayGetPlayMode(h); }, -1, "LNSY", -1},
        {"TQPlaySetCushionRange", [](void* h) { return TQPlaySetCushionRange(h, 1, 500); }, -1, "LNS", -1},
        {"TQPlayStartlocalrecord", [](void* h) { return TQPlayStartlocalrecord(h, "/tmp/tq-api-test.rf", 0, 0); }, -1, "LNS", -1},
        {"TQPlayStartlocalrecordFile", [](void* h) { return TQPlayStartlocalrecordFile(h, &g.file); }, -1, "LNS", -1},
        {"TQPlayCreatePicbylocalFile", [](void* h) { return TQPlayCreatePicbylocalFile(h, &g.fileEx); }, -1, "L", -1},
        {"TQPlayStoplocalrecord", [](void* h) { return TQPlayStoplocalrecord(h, &g.start, &g.end); }, -1, "LNS", -1},
        {"TQPlaySwitchRecordFile", [](void* h) { return TQPlaySwitchRecordFile(h, "/tmp/tq-api-test2.rf", 0); }, -1, "LNS", -1},
        {"TQPlayInputNetFrame", [](void* h) { return TQPlayInputNetFrame(h, frame(), int(g.frame.size())); }, -1, "LNST", -1},
        {"TQPlayOpenSound", [](void* h) { return TQPlayOpenSound(h); }, -1, "LNS", -1},
        {"TQPlayCloseSound", [](void* h) { return TQPlayCloseSound(h); }, -1, "LNS", -1},
        {"TQPlaySetPlayVolume_s", [](void* h) { return TQPlaySetPlayVolume_s(h, 50); }, -1, "LNS", -1},
        {"TQPlayGetPlayVolume_s", [](void* h) { return TQPlayGetPlayVolume_s(h); }, -1, "LNS", -1},
        {"TQPlaySetMute_s", [](void* h) { return TQPlaySetMute_s(h, true); }, -1, "LNS", -1},
        {"TQPlayGetMute_s", [](void* h) { return TQPlayGetMute_s(h); }, 0, "LNS", -1},
        {"TQPlaySetOsdString", [](void* h) { return TQPlaySetOsdString(h, 0, &g.osd); }, -1, "LNS", -1},
        {"TQPlayRemoveOsdstring", [](void* h) { return TQPlayRemoveOsdstring(h, 0); }, -1, "LNS", -1},
        {"TQPlayGetAllOsdstring", [](void* h) { return TQPlayGetAllOsdstring(h, g.osds, g.used); }, -1, "LNS", -1},
        {"TQPlayCapturePicture", [](void* h) { return TQPlayCapturePicture(h, "/tmp/tq-api-test.png"); }, -1, "LNS", -1},
        {"TQPlayCapturePictureToBuf", [](void* h) { return TQPlayCapturePictureToBuf(h, onCaptureBuf, nullptr, 0); }, -1, "LNS", -1},
        {"TQPlaySetCapturePictureCallback", [](void* h) { return TQPlaySetCapturePictureCallback(h, 0, onCapture, nullptr); }, -1, "LNS", -1},
        {"TQPlayStartDualTalk", [](void* h) { return TQPlayStartDualTalk(h, &g.talk); }, -1, "T", -1},
        {"TQPlayStopDualTalk", [](void* h) { return TQPlayStopDualTalk(h); }, -1, "T", -1},
        {"TQPlayRegisterSetDualCallback", [](void* h) { return TQPlayRegisterSetDualCallback(h, onTalk, nullptr); }, -1, "T", -1},
        {"TQPlayGetAudioCaptureInfo", [](void* h) { return TQPlayGetAudioCaptureInfo(h, nullptr); }, -1, "T", -1},
        {"TQPlayAdjustViewArea", [](void* h) { return TQPlayAdjustViewArea(h, 0, 100, 0, 100); }, -1, "LNS", -1},
        {"TQPlayRegisterDrawFun", [](void* h) { return TQPlayRegisterDrawFun(h, onDraw, nullptr); }, -1, "LNS", -1},
        {"TQPlayRegisterDrawFun_s", [](void* h) { return TQPlayRegisterDrawFun_s(h, onDraw, nullptr, &g.view); }, -1, "LNS", -1},
        {"TQPlaySetRenderEffect", [](void* h) { return TQPlaySetRenderEffect(h, 0); }, -1, "LNS", -1},
        {"TQPlayRenderActualProportion", [](void* h) { TQPlayRenderActualProportion(h, 0); return 0LL; }, 0, "LNS", 0},
        {"TQPlayRePaint", [](void* h) { return TQPlayRePaint(h); }, 0, "LNS", 0},
        {"TQPlayNSynchroRePaint", [](void* h) { return TQPlayNSynchroRePaint(h); }, 1, "LNS", 0},
        {"TQPlaySetCallbackMessage", [](void* h) { return TQPlaySetCallbackMessage(h, &g.view, 1, nullptr); }, -1, "LNSY", -1},
        {"TQPlaySetCallbackMessageEx", [](void* h) { return TQPlaySetCallbackMessageEx(h, onMessage, nullptr); }, -1, "LNSY", -1},
        {"TQPlaySetCrossDayCallbackMessageEx", [](void* h) { return TQPlaySetCrossDayCallbackMessageEx(h, onMessage, nullptr); }, -1, "LNS", -1},
        {"TQPlayAddSyncPlayInstance", [](void* h) { return TQPlayAddSyncPlayInstance(h, 0); }, -1, "Y", -1},
        {"TQPlayDelSyncPlayInstance", [](void* h) { return TQPlayDelSyncPlayInstance(h, 0); }, -1, "Y", -1},
        {"TQPlayConvertFileStart", [](void* h) { return TQPlayConvertFileStart(h, "/nonexistent.rf", "/tmp/tq-api-test.avi", nullptr, onProgress); }, -1, "L", -1},
        {"TQPlayConvertFileStop", [](void* h) { return TQPlayConvertFileStop(h); }, -1, "L", -1},
        {"TQPlay264ToAviStart", [](void* h) { return TQPlay264ToAviStart(h, "/nonexistent.rf", "/tmp/tq-api-test.avi", nullptr, onProgress); }, -1, "L", -1},
        {"TQPlay264ToAviStop", [](void* h) { return TQPlay264ToAviStop(h); }, -1, "L", -1},
        {"TQPlayFishSetMode", [](void* h) { return TQPlayFishSetMode(h, 0); }, -1, "LNS", -1},
        {"TQPlayFishAddWnd", [](void* h) { return TQPlayFishAddWnd(h, &g.view, 0); }, -1, "LNS", -1},
        {"TQPlayFishDelWnd", [](void* h) { return TQPlayFishDelWnd(h, 0); }, -1, "LNS", -1},
        {"TQPlayFishGetChannel", [](void* h) { return TQPlayFishGetChannel(h, &g.view); }, -1, "LNS", -1},
        {"TQPlayFishControl", [](void* h) { return TQPlayFishControl(h, nullptr); }, -1, "LNS", -1},
        {"TQPlayRegisterDecCallback", [](void* h) { return TQPlayRegisterDecCallback(h, onDec, nullptr); }, -1, "LNST", -1},
        // Not offered on this platform, whatever the handle.
        {"TQPlayImageCallback", [](void* h) { return TQPlayImageCallback(h, nullptr, nullptr); }, -1, "", -1},
        {"TQPlayRefreshImage", [](void* h) { return TQPlayRefreshImage(h); }, -1, "", -1},
        {"TQPlayHardwareStretch", [](void* h) { return TQPlayHardwareStretch(h); }, -1, "", -1},
        {"TQPlayGetPlayVolume", [](void* h) { return TQPlayGetPlayVolume(h); }, -1, "", -1},
        {"TQUseWaterMarkDecorder", [](void* h) { TQUseWaterMarkDecorder(h); return 0LL; }, 0, "", 0},
        {"TQPlaySetRenderStatus", [](void* h) { TQPlaySetRenderStatus(h); return 0LL; }, 0, "", 0},
        {"TQShowWaterMark", [](void* h) { return TQShowWaterMark(h); }, 0, "", 0},
        {"TQPlayDestroyPlayInstance", [](void* h) { return h ? 0LL : TQPlayDestroyPlayInstance(h); }, 0, "LNSTY", 0},
    };
    return fns;
}

// Indexed by the kind number, so the order is part of the test: 0 is L, 1 is N, 2 is S, 3 is T and
// 4 is Y. A wrong order would test the defaults on kinds that do implement the operation.
const char kKindLetters[] = {'L', 'N', 'S', 'T', 'Y'}; // by TQPlayInstanceType

// Records what reached it, its destruction included.
struct Trace {
    // Kept outside the fake so that the entries, "destroyed" among them, can be read once the fake
    // has been deleted.
    std::vector<std::string> calls;
};

// Stands in for a real instance behind the C functions: its overrides write what they receive into
// the Trace, and the tests compare the whole list, so a missing, extra or misplaced call fails.
// Operations not overridden keep the base class behaviour. The object is passed as a void pointer,
// which is why it derives from CPlayInstance alone.
class FakeInstance : public CPlayInstance {
public:
    // Keeps a reference, so the Trace must be declared before the fake and outlive it.
    explicit FakeInstance(Trace& t) : m_t(t) {}
    ~FakeInstance() override { note("destroyed"); }
    // The comma runs note, which returns nothing, and then yields 0 as the result.
    int StartPlay() override { return note("StartPlay"), 0; }
    int StopPlay() override { return note("StopPlay"), 0; }
    int StopDualTalk() override { return note("StopDualTalk"), 0; }
    int PlayConvertFileStop() override { return note("PlayConvertFileStop"), 0; }
    int SetMute_s(bool mute) override
    {
        note(mute ? "SetMute_s(true)" : "SetMute_s(false)");
        return 0;
    }
    // Returns the full int and leaves no entry, so the test can see what the C function does to
    // values wider than a byte.
    int GetMute_s() override { return m_mute; }
    int AddPlayWnd(void* view, int index) override
    {
        note("AddPlayWnd " + std::to_string(index) + (view == &g.view ? " view" : " other"));
        // An arbitrary result that differs from 0 and -1, which shows that the C function hands
        // back the instance's own answer.
        return 7;
    }
    int RegisterDrawFun(TQPlayDrawCallback, void*, void* view) override
    {
        // The view is what tells the two C functions apart: the plain one passes null, the _s one
        // passes the caller's view.
        note(view ? "RegisterDrawFun view" : "RegisterDrawFun null");
        return 0;
    }
    int GetPosImage(uint64_t time, const char* path, IMAGE_INFO*) override
    {
        // TQPlayGetPosImage has no path argument, so null is expected here along with the caller's
        // time.
        note("GetPosImage " + std::to_string(time) + (path ? " path" : " null"));
        return 0;
    }
    int SetCapturePictureCallback(TQPlayCapturePictureCallback cb, void* user, int value) override
    {
        // The C function takes the value first and this method takes it last, so each argument is
        // checked by identity to catch a swap.
        note(std::string("SetCapturePictureCallback ") + (cb == onCapture ? "cb " : "? ") +
             (user == &g.view ? "user " : "? ") + std::to_string(value));
        return 0;
    }
    int StartlocalrecordFile(TQFILE_INFO* info) override
    {
        // Reads info without a null check, so the C function has to turn a null away before it
        // gets here.
        note(std::string("StartlocalrecordFile ") + info->path + " " +
             (info->picturePath ? "picture" : "no picture") + " " + std::to_string(info->value1) +
             " " + std::to_string(info->value2));
        return 0;
    }
    int StopLocalRecord(uint64_t& start, uint64_t& end) override
    {
        // Two different values, so that swapped start and end would show. Nothing is noted, which
        // is why the expected trace has no entry for this call.
        start = 11;
        end = 22;
        return 0;
    }

    // Public so that muteTakesAnyNonZeroAsOn can set it directly; SetMute_s does not change it.
    int m_mute = 0;

private:
    void note(const std::string& s) { m_t.calls.push_back(s); }
    Trace& m_t;
};

} // namespace

class TstPlayApi : public QObject {
    Q_OBJECT

private slots:
    void nullHandle_data();
    void nullHandle();
    void libraryFunctions();
    void createEveryKind_data();
    void createEveryKind();
    void defaultsOfOperationsAKindDoesNotOffer_data();
    void defaultsOfOperationsAKindDoesNotOffer();
    void bareBaseDefaults();
    void destroyStopsFirst();
    void muteTakesAnyNonZeroAsOn();
    void argumentsReachTheInstance();
    void clearFlagRearmsShortageMessage();
};

void TstPlayApi::nullHandle_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<long long>("expected");
    // Takes in the whole table, since a null handle must be answered by each function whether or
    // not a kind implements it.
    for (const Fn& f : functions())
        QTest::newRow(f.name) << f.call << f.nullResult;
}

void TstPlayApi::nullHandle()
{
    QFETCH(Call, call);
    QFETCH(long long, expected);
    QCOMPARE(call(nullptr), expected);
}

void TstPlayApi::libraryFunctions()
{
    QCOMPARE(TQPlayInitPlayLib(nullptr, 1, nullptr), 0);
    QCOMPARE(TQPlaySetHardWareDecode(1), 0);
    QCOMPARE(TQPlayFishGetChnNums(0), -1);

    char version[24];
    // Filled with a non-zero byte so that the terminator checked below must have been written by
    // the call.
    std::memset(version, 0x7F, sizeof version);
    QCOMPARE(TQPlayGetSDKVesion(version), 0);
    // The text is 23 characters long, so with its terminator it fills the buffer exactly.
    QCOMPARE(std::string(version), std::string("1.UV_VERSION_MINOR.2.45"));
    QCOMPARE(version[23], '\0'); // exactly the caller's 24 bytes
    QCOMPARE(TQPlayGetSDKVesion(nullptr), -1);

    // Valid kinds run from 0 to 4, so 5 is the first one past the end; the next line tries the
    // largest 32-bit value.
    QVERIFY(TQPlayCreatePlayInstance(5) == nullptr);
    QVERIFY(TQPlayCreatePlayInstance(0xFFFFFFFFu) == nullptr);
    QCOMPARE(TQPlayDestroyPlayInstance(nullptr), 0);
    QCOMPARE(TQPlayDeinitPlayLib(), 0);
    // The library can be brought up again after it was taken down.
    QCOMPARE(TQPlayInitPlayLib(nullptr, 0, ""), 0);
    QCOMPARE(TQPlayDeinitPlayLib(), 0);
}

void TstPlayApi::createEveryKind_data()
{
    QTest::addColumn<unsigned>("kind");
    QTest::newRow("0 local file") << 0u;
    QTest::newRow("1 remote playback") << 1u;
    QTest::newRow("2 live stream") << 2u;
    QTest::newRow("3 two-way talk") << 3u;
    QTest::newRow("4 synchronised playback") << 4u;
}

void TstPlayApi::createEveryKind()
{
    QFETCH(unsigned, kind);
    void* h = TQPlayCreatePlayInstance(kind);
    QVERIFY(h);
    // The handle is the CPlayInstance pointer itself, and Kind must give back the number it was
    // created with.
    QCOMPARE(static_cast<CPlayInstance*>(h)->Kind(), int(kind));
    // Started and destroyed without a stop: the destroy stops it.
    TQPlayStartPlay(h);
    // The result of the start is not compared because the talk kind does not offer it and answers
    // -1; the destroy must return 0 either way.
    QCOMPARE(TQPlayDestroyPlayInstance(h), 0);
}

void TstPlayApi::defaultsOfOperationsAKindDoesNotOffer_data()
{
    QTest::addColumn<unsigned>("kind");
    QTest::addColumn<Call>("call");
    QTest::addColumn<long long>("expected");
    for (unsigned kind = 0; kind < 5; ++kind)
        for (const Fn& f : functions()) {
            // Leaves out kinds that implement the function and functions with no letters at all.
            // TQPlayClosePlayFile has "L", so kind 0 gets no row, while kind 1 looks for N, finds
            // none and gets a row expecting -1. The destroy entry lists all five letters and so
            // gets no row here.
            if (std::strchr(f.implementedBy, kKindLetters[kind]) || !*f.implementedBy)
                continue;
            // The kind number keeps the tags distinct, and the named variable keeps the bytes
            // alive while newRow reads them.
            const QByteArray tag = QByteArray(f.name) + " on kind " + QByteArray::number(kind);
            QTest::newRow(tag.constData()) << kind << f.call << f.defaultResult;
        }
}

void TstPlayApi::defaultsOfOperationsAKindDoesNotOffer()
{
    QFETCH(unsigned, kind);
    QFETCH(Call, call);
    QFETCH(long long, expected);
    // A new instance for each row, so nothing set by an earlier call can affect the result.
    void* h = TQPlayCreatePlayInstance(kind);
    QVERIFY(h);
    QCOMPARE(call(h), expected);
    QCOMPARE(TQPlayDestroyPlayInstance(h), 0);
}

void TstPlayApi::bareBaseDefaults()
{
    // Made with new because the final TQPlayDestroyPlayInstance deletes it, as it does any other
    // handle.
    CPlayInstance* base = new CPlayInstance;
    QCOMPARE(base->Kind(), -1);
    for (const Fn& f : functions()) {
        // Functions with no letters have no base class default to compare, and the destroy is left
        // for the end because the loop still needs the object.
        if (!*f.implementedBy || std::string(f.name) == "TQPlayDestroyPlayInstance")
            continue;
        // The loop runs inside one test with no row tags, so the function name is given as the
        // message to show which entry failed.
        QVERIFY2(f.call(base) == f.defaultResult, f.name);
    }
    // Asked of the object directly, because the table sees these results only after conversion to
    // long long.
    QCOMPARE(base->GetCurPlayedTime(), uint64_t(0));
    QCOMPARE(base->RePaint(), false);
    QCOMPARE(base->NSynchroRePaint(), false);
    QCOMPARE(TQPlayDestroyPlayInstance(base), 0);
}

void TstPlayApi::destroyStopsFirst()
{
    Trace t;
    auto* fake = new FakeInstance(t);
    QCOMPARE(TQPlayStartPlay(fake), 0);
    // From here fake is a dangling pointer; the order of the calls is read from t.
    QCOMPARE(TQPlayDestroyPlayInstance(fake), 0);
    // Playing, talking and converting all end before the object goes.
    QCOMPARE(t.calls, (std::vector<std::string>{"StartPlay", "StopPlay", "StopDualTalk",
                                                "PlayConvertFileStop", "destroyed"}));
}

void TstPlayApi::muteTakesAnyNonZeroAsOn()
{
    Trace t;
    auto* fake = new FakeInstance(t);
    // The C function takes a number and the instance a bool, so 2 must arrive as true, not as a
    // comparison with 1.
    QCOMPARE(TQPlaySetMute_s(fake, 2), 0);
    QCOMPARE(TQPlaySetMute_s(fake, 0), 0);
    QCOMPARE(t.calls, (std::vector<std::string>{"SetMute_s(true)", "SetMute_s(false)"}));
    // The mute state travels as a signed byte.
    fake->m_mute = 1;
    QCOMPARE(TQPlayGetMute_s(fake), 1);
    // Only the low byte survives: 0x100 ends in 0x00 and reads as 0, although the instance's value
    // is not zero.
    fake->m_mute = 0x100;
    QCOMPARE(TQPlayGetMute_s(fake), 0);
    // The byte 0xFF has its sign bit set, so it widens back to -1 rather than 255.
    fake->m_mute = 0xFF;
    QCOMPARE(TQPlayGetMute_s(fake), -1);
    TQPlayDestroyPlayInstance(fake);
}

void TstPlayApi::argumentsReachTheInstance()
{
    Trace t;
    auto* fake = new FakeInstance(t);
    // The C function has no index argument; the trace shows that it passes -1 for it, and the 7 is
    // the fake's own result.
    QCOMPARE(TQPlaySetPlayWnd(fake, &g.view), 7);
    QCOMPARE(TQPlayRegisterDrawFun(fake, onDraw, nullptr), 0);
    QCOMPARE(TQPlayRegisterDrawFun_s(fake, onDraw, nullptr, &g.view), 0);
    QCOMPARE(TQPlayGetPosImage(fake, 123, &g.image), 0);
    QCOMPARE(TQPlaySetCapturePictureCallback(fake, 9, onCapture, &g.view), 0);
    // The separate arguments are packed into a TQFILE_INFO, so this call ends in
    // StartlocalrecordFile too, with no picture path and with 3 and 4 in that order.
    QCOMPARE(TQPlayStartlocalrecord(fake, "/tmp/x.rf", 3, 4), 0);
    // Rejected before the instance is reached: the expected trace holds a single
    // StartlocalrecordFile entry, from the call above.
    QCOMPARE(TQPlayStartlocalrecordFile(fake, nullptr), -1);
    QCOMPARE(TQPlayCreatePicbylocalFile(fake, nullptr), -1);
    uint64_t start = 0, end = 0;
    // The caller's pointers are passed on as references, so the fake's 11 and 22 must land in
    // these variables.
    QCOMPARE(TQPlayStoplocalrecord(fake, &start, &end), 0);
    QCOMPARE(start, uint64_t(11));
    QCOMPARE(end, uint64_t(22));
    QCOMPARE(t.calls, (std::vector<std::string>{
                          "AddPlayWnd -1 view",
                          "RegisterDrawFun null",
                          "RegisterDrawFun view",
                          "GetPosImage 123 null",
                          "SetCapturePictureCallback cb user 9",
                          "StartlocalrecordFile /tmp/x.rf no picture 3 4",
                      }));
    TQPlayDestroyPlayInstance(fake);
}

void TstPlayApi::clearFlagRearmsShortageMessage()
{
    // Both members are static and so shared by all instances, which lets the test set them without
    // creating one.
    CNetStreamPlay::s_lack_resource = 5;
    CNetStreamPlay::s_has_send_to_app = true;
    TQPlayClearFlag(0);
    QCOMPARE(CNetStreamPlay::s_has_send_to_app, false);
    QCOMPARE(CNetStreamPlay::s_lack_resource.load(), int64_t(5)); // input stays blocked
    // Set again because the first call cleared it; otherwise the check after the second call would
    // prove nothing.
    CNetStreamPlay::s_has_send_to_app = true;
    // With 1 the shortage count goes back to 0 as well, where the call with 0 left it at 5.
    TQPlayClearFlag(1);
    QCOMPARE(CNetStreamPlay::s_has_send_to_app, false);
    QCOMPARE(CNetStreamPlay::s_lack_resource.load(), int64_t(0));
}

// Runs on a QCoreApplication, so no display is needed; the views in these tests are plain
// addresses.
QTEST_GUILESS_MAIN(TstPlayApi)
#include "tst_playapi.moc"
