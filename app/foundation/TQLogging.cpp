#include "TQLogging.h"

// Warnings by default: a client left running for weeks on a video wall must
// not fill its console (or the journal it is piped to) with traces.
Q_LOGGING_CATEGORY(lcDb, "tq.db", QtWarningMsg)
Q_LOGGING_CATEGORY(lcModel, "tq.model", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDevHub, "tq.devhub", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDevices, "tq.devices", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLiveView, "tq.liveview", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlayback, "tq.playback", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLocalRecord, "tq.localrecord", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLocalStorage, "tq.localstorage", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLocalSettings, "tq.localsettings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAlarms, "tq.alarms", QtWarningMsg)
Q_LOGGING_CATEGORY(lcEmap, "tq.emap", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRemoteConfig, "tq.remoteconfig", QtWarningMsg)
Q_LOGGING_CATEGORY(lcShell, "tq.shell", QtWarningMsg)
