#include "QTQSdk.h"

#include "TQPlayQtView.h"

#include <atomic>

namespace {

const QTQSdkTable kReal = {
    &::TQNetInit,
    &::TQNetRelease,
    &::TQNetSetEncription,
    &::TQNetConnectionStart,
    &::TQNetConnectionStartEx,
    &::TQNetConnectionStop,
    &::TQNetGetDevInfo,
    &::TQNetAlarmSubscribe,
    &::TQNetStartPreview,
    &::TQNetStopPreview,

    &::TQPlayInitPlayLib,
    &::TQPlayDeinitPlayLib,
    &::TQPlayClearFlag,
    &::TQPlayCreatePlayInstance,
    &::TQPlayDestroyPlayInstance,
    &::TQPlaySetPlayWnd,
    &::TQPlayStartPlay,
    &::TQPlayStopPlay,
    &::TQPlaySetCushionRange,
    &::TQPlayInputNetFrame,
    &::TQPlaySetCallbackMessageEx,
    &::TQPlaySetCrossDayCallbackMessageEx,
    &::TQPlayImageCallback,

    &::TQPlayQtViewInstall,
};

// SDK callbacks read it on their threads while a test may swap it.
std::atomic<const QTQSdkTable*> g_table{&kReal};

} // namespace

const QTQSdkTable& QTQSdk()
{
    return *g_table.load(std::memory_order_acquire);
}

const QTQSdkTable& QTQRealSdk()
{
    return kReal;
}

void QTQSetSdkTable(const QTQSdkTable* table)
{
    g_table.store(table ? table : &kReal, std::memory_order_release);
}
