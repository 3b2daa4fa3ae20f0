// The events in which the adapter hands SDK results to the application. Each
// is built on an SDK thread, carries its own copy of what the SDK reported,
// and is posted to the receiver named when the operation started; the
// receiver's customEvent runs on the receiver's thread.
#pragma once

#include "QAlaramEvent.h"
#include "QConnectEvent.h"
#include "QCrossDayEvent.h"
#include "QDevDataEvent.h"
#include "QFileEvent.h"
#include "QIDLoginEvent.h"
#include "QInAnalysisEvent.h"
#include "QP2PLoginEvent.h"
#include "QPlayEvent.h"
#include "QPreviewStatus.h"
#include "QQueryLogEvent.h"
#include "QRGBImageEvent.h"
#include "QTalkEvent.h"

#include <QEvent>

// Event types: plain values from 1000, not offsets from QEvent::User.
namespace QTQEvent {
constexpr QEvent::Type ConnectStatus = QEvent::Type(1000);  // QConnectEvent: connection status 0..122
constexpr QEvent::Type SearchResult = QEvent::Type(1001);   // QDevDataEvent: a LAN search answer, or its end
constexpr QEvent::Type StreamStatus = QEvent::Type(1002);   // QConnectEvent: a live stream opened (202), failed to open (203) or was refused (208, 306, 308, 309)
constexpr QEvent::Type RecordDetail = QEvent::Type(1003);   // QDevDataEvent, sent synchronously
constexpr QEvent::Type RecordOutline = QEvent::Type(1004);  // QDevDataEvent, sent synchronously
constexpr QEvent::Type PlayMessage = QEvent::Type(1005);    // QConnectEvent: playback instance message
constexpr QEvent::Type Alarm = QEvent::Type(1006);          // QAlaramEvent: the device's alarm report
constexpr QEvent::Type UpgradeStatus = QEvent::Type(1007);  // QFileEvent
constexpr QEvent::Type DownloadStatus = QEvent::Type(1008); // QFileEvent
constexpr QEvent::Type RGBImage = QEvent::Type(1009);       // QRGBImageEvent
constexpr QEvent::Type RemoteTest = QEvent::Type(1010);     // QAlaramEvent: a device-side test's answer
constexpr QEvent::Type TalkEnd = QEvent::Type(1011);        // QTalkEvent: code 350
constexpr QEvent::Type CrossDay = QEvent::Type(1012);       // QCrossDayEvent
constexpr QEvent::Type IDLogin = QEvent::Type(1013);        // QIDLoginEvent
constexpr QEvent::Type P2PLogin = QEvent::Type(1014);       // QP2PLoginEvent
constexpr QEvent::Type InAnalysis = QEvent::Type(1015);     // QInAnalysisEvent: report types 566 and 568
constexpr QEvent::Type PlaybackStatus = QEvent::Type(1016); // QPlayEvent: 303, 306, 307
constexpr QEvent::Type QueryLog = QEvent::Type(1017);       // QQueryLogEvent
constexpr QEvent::Type PreviewStatus = QEvent::Type(1020);  // QPreviewStatus, high priority
} // namespace QTQEvent

// The codes of a live preview's event 1002 (its user is the preview's
// record).
namespace QTQStreamStatus {
constexpr int Opened = 202;
constexpr int OpenFailed = 203;      // tried again while auto-reconnect is on
constexpr int TooManyStreams = 208;  // refused: the device sends no more streams
constexpr int DevicePlayback = 306;  // refused: the device plays a recording back
constexpr int NoBandwidth = 308;     // refused: no bandwidth left
constexpr int NoPreviewRight = 309;  // refused: the account may not watch the channel
} // namespace QTQStreamStatus
