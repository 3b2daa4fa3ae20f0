// The fake SDK of the adapter's operation tests: every entry nulled, the
// ones the operations use answering with fixed handles and keeping what
// they were given.
#pragma once

#include "SdkSpy.h"

#include <QStringList>

#include <memory>

class QObject;

extern DevConnection* const kConn;
extern void* const kInstance;
extern const unsigned long kPlay;
extern char g_session;

struct Captured {
    int adjust[4] = {-1, -1, -1, -1};
    int picWidth = 0;
    int picHeight = 0;
    int picResult = 0;
    TQNetRecordPlayParamEx playback{};
    TQNetDownloadRecordParam download{};
    char downloadSlot[TQNET_PATH_SLOT];
    TQNetDownloadRecordParamEx downloadEx{};
    TQNetDualtalkParam talk{};
    TQNetRemoteTestParam test{};
    bool testOk = true;
    TQNetSearchParam search{};
    TQNetCmdParam command{};
    TQNetHttpReqEx lookup{};
    char lookupText[512] = {};
    TQPlayMessageCallback message = nullptr;
    void* messageUser = nullptr;
    void* syncGroup = nullptr;
    unsigned long syncMember = 0;
    char capturePath[300] = {};
    AudioTalkConfig_t talkConfig{};
    TQPlayDualCallback microphone = nullptr;
    int openResult = 0;
    TQNetQueryRecordParamEx query{};
};
extern Captured g;

void InstallFakes(SdkSpy& spy);

// A fake SDK for one test, with the SDKs unstarted and nothing captured yet.
std::unique_ptr<SdkSpy> StartFakeSdk();
// Releases the search and the SDKs, then the fake.
void StopFakeSdk(std::unique_ptr<SdkSpy>& spy);
// A handle connected on the fake SDK, its events to receiver with user; the
// spy's calls are cleared after.
void* ConnectOnFakeSdk(SdkSpy& spy, QObject* receiver, void* user);
// The spy's calls, in order.
QStringList Calls(const SdkSpy& spy);
