// Which language file and Qt translation the start-up loads, by the chosen
// language (one bit of "function-customize/LanguageCurrent") and the edition.
#pragma once

#include <QString>

class TQAppSettings;

struct LanguageFile
{
    // Relative to the application folder, e.g. "/Language/ENU.xml".
    QString xml;
    // "/qt_de.qm" and the like; empty when the language has none.
    QString qm;

    static LanguageFile choose(unsigned languageCurrent, const TQAppSettings& settings);
    // Whether the value is one language's bit.
    static bool isLanguage(unsigned value);
    // Whether the language's file for the edition lies in the folder (the
    // English file for English), so that choosing it shows its texts.
    static bool shipped(unsigned language, const QString& appDir, const TQAppSettings& settings);
    // The absolute path of the file to read: the chosen file when it is
    // there, else the English file, so a language without its file still
    // shows texts.
    static QString resolve(const QString& appDir, const LanguageFile& chosen);
};
