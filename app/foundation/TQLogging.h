#pragma once

// The client's trace categories. Their debug and info lines are off unless
// switched on, e.g. QT_LOGGING_RULES="tq.db.debug=true;tq.liveview.debug=true";
// warnings always show. Nothing secret goes to any of them: no passwords, no
// keys or tokens, no values bound to statements on the account tables.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcModel)
Q_DECLARE_LOGGING_CATEGORY(lcDevHub)
Q_DECLARE_LOGGING_CATEGORY(lcDevices)
Q_DECLARE_LOGGING_CATEGORY(lcLiveView)
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
Q_DECLARE_LOGGING_CATEGORY(lcLocalRecord)
Q_DECLARE_LOGGING_CATEGORY(lcLocalStorage)
Q_DECLARE_LOGGING_CATEGORY(lcLocalSettings)
Q_DECLARE_LOGGING_CATEGORY(lcAlarms)
Q_DECLARE_LOGGING_CATEGORY(lcEmap)
Q_DECLARE_LOGGING_CATEGORY(lcRemoteConfig)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
