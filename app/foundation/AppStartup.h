// The foundation's start-up steps, which the client's start-up
// (ClientStartup, app/shell) runs in its order once the application object
// exists and no other instance runs.
#pragma once

#include <QString>

class QApplication;
class QPalette;
class QTranslator;

namespace AppStartup {

// Plug-in folder, SIGPIPE ignored, the process-wide values of GlobalArg from
// the executable's path; the settings, the window layout and the user data
// folder made the owner's alone.
void prepareProcess(QApplication& app);
// Reads the edition name, version and alarm-sound switch from the settings
// file, makes the settings object and runs the edition switch; 16 playback
// windows in edition pekro.
void initEdition();
// Loads the language file chosen by the settings and edition (English when
// that file is missing) and installs the Qt translation when there is one.
// Returns the path of the language file read.
QString loadLanguage(QTranslator& translator);
// The application style sheet from the resources.
QString styleSheet();
// The colours every widget takes where no rule of the style sheet names its
// own: the style sheet's "TqPalette" block (a selector no widget has, so Qt
// passes it by), one "role: colour;" per line, "disabled-" before a role for
// the disabled look. Roles it does not name keep the style's colours.
QPalette palette(const QString& styleSheet);

// Prints what the start-up set (for scripted checks); returns 0 when the
// settings and the English texts are there.
int printCheck();

} // namespace AppStartup
