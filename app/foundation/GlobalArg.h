// Process-wide values set by the start-up before anything reads them.
#pragma once

#include <QString>

namespace GlobalArg {

QString* companyName();
QString* programName();
QString* settingConfigPath();
QString* statusConfigPath();
QString* windowIconPath();
unsigned* supportPlayBackWnd();

// The folder of files written beside the executable: the executable's folder
// when it is writable, else the user's data folder for the program (made when
// missing).
QString writableAppDir(const QString& appDir, const QString& programName);

// Fills the program name and the three paths from the executable's path, in
// the writable folder above, and sets 4 playback windows.
void initFromExecutable(const QString& executablePath);

} // namespace GlobalArg
