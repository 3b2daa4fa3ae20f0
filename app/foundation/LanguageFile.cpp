/*
 * Maps a language bit and the edition flags to a text file and a Qt translation through one
 * constant table. choose only picks names from the table, while shipped and resolve look at the
 * disk. The translation depends on the language alone, the text file also on the edition.
 */
#include "LanguageFile.h"

#include "TQAppSettings.h"

#include <QFileInfo>

namespace {

using Flag = bool TQAppSettings::*;

// Pairs a flag of the settings, held as a pointer to member, with the file used when that flag is
// set.
struct Variant
{
    Flag edition;
    const char* file;
};

struct Language
{
    unsigned value;
    // The entry for 0x4 fills all nine places, so a tenth variant there needs a larger array.
    Variant variants[9]; // the first whose edition flag is set; unused places null
    const char* fallback;
    const char* qm;
};

#define ED(code, file) {&TQAppSettings::bool_support_company_##code, file}

// Order within a row decides when several flags are set: for 0x8 with FOSKEL and MUDREK both on,
// GER_FOSKEL.xml wins. For the same reason the Tavol entry of 0x100 counts although it names the
// fallback file: it stops the search before the variants after it.
const Language kLanguages[] = {
    {0x1, {ED(Mavrelion, "/Language/ENU_MAVR.xml"), ED(WUJELA, "/Language/ENU_WUJ.xml")},
     "/Language/ENU.xml", nullptr},
    {0x2, {ED(KUBRAL, "/Language/CHS_ZAR.xml"), ED(VANTRIKS, "/Language/CHS_VANTRIKS.xml"),
           ED(WOXA, "/Language/WOXA_CHS.xml")},
     "/Language/CHS.xml", "/qt_zh_CN.qm"},
    {0x4, {ED(TosVark, "/Language/RUS_TosVark.xml"), ED(JUQ, "/Language/RUS_JUQ.xml"),
           ED(ZEK, "/Language/RUS_ZEK.xml"), ED(GUX, "/Language/RUS_GUX.xml"),
           ED(KESPINO, "/Language/RUS_KESPINO.xml"), ED(PELMA, "/Language/RUS_PELMA.xml"),
           ED(MUDREK, "/Language/RUS_MUDREK.xml"), ED(RUSVO, "/Language/RUS_Rusvo.xml"),
           ED(ZUBRAVENK, "/Language/RUS_ZUB.xml")},
     "/Language/RUS.xml", "/qt_ru.qm"},
    {0x8, {ED(Tavol, "/Language/GER_TAVOL.xml"), ED(SOVIMEL, "/Language/GER_SOV.xml"),
           ED(QJ, "/Language/GER_QJ.xml"), ED(FOSKEL, "/Language/GER_FOSKEL.xml"),
           ED(MUDREK, "/Language/GER_MUDREK.xml"), ED(WUJELA, "/Language/GER_WUJ.xml")},
     "/Language/GER_VUNEK.xml", "/qt_de.qm"},
    {0x10, {ED(JUQ, "/Language/UKR_JUQ.xml")}, "/Language/UKR.xml", "/qt_ru.qm"},
    {0x20, {ED(Tavol, "/Language/ITA_TAVOL.xml"), ED(SOVIMEL, "/Language/ITA_SOV.xml"),
            ED(WUJELA, "/Language/ITA_WUJ.xml")},
     "/Language/ITA.xml", "/qt_lt.qm"},
    {0x40, {}, "/Language/GRK.xml", "/qt_lt.qm"},
    {0x80, {}, "/Language/PLK.xml", "/qt_pl.qm"},
    {0x100, {ED(WERDALE, "/Language/FRE_WERDALE.xml"), ED(Tavol, "/Language/FRE.xml"),
             ED(KQ, "/Language/FRE_KQ.xml"), ED(HELVORANT, "/Language/FRE_HELVORANT.xml"),
             ED(SOVIMEL, "/Language/FRE_SOV.xml"), ED(WUJELA, "/Language/FRE_WUJ.xml")},
     "/Language/FRE.xml", "/qt_fr.qm"},
    {0x200, {ED(SOVIMEL, "/Language/SPA_SOV.xml")}, "/Language/SPA.xml", "/qt_sp.qm"},
    {0x400, {ED(PELMA, "/Language/POL_PELMA.xml"), ED(QUNDA, "/Language/POL_QUNDA.xml"),
             ED(JOVK, "/Language/POL_JOV.xml"), ED(JUV, "/Language/POL_JUV.xml")},
     "/Language/POL.xml", "/qt_plo.qm"},
    {0x800, {ED(ZUQ, "/Language/KOREA_ZUQ.xml"), ED(VRASTEP, "/Language/KOREA_VRASTEP.xml"),
             ED(TRIVEL, "/Language/KOREA_TRIVEL.xml")},
     "/Language/KOREA.xml", "/qt_ko.qm"},
    {0x1000, {ED(GOLAP, "/Language/Tur_GOLAP.xml"), ED(BOMRIK, "/Language/Tur_BOMRIK.xml")},
     "/Language/TURKEY.xml", nullptr},
    {0x2000, {ED(SOVIMEL, "/Language/PTB_SOV.xml")}, "/Language/PTB_QIX.xml", nullptr},
    {0x4000, {}, "/Language/PURTUGAL_SOV.xml", nullptr},
    {0x8000, {ED(WUJELA, "/Language/HLD_WUJ.xml")}, "/Language/HLD_SOV.xml", nullptr},
    {0x10000, {}, "/Language/WOXA_VELCH.xml", nullptr},
    {0x20000, {}, "/Language/JP_OSKAMBERL.xml", nullptr},
    {0x40000, {}, "/Language/BUL.xml", nullptr},
};

#undef ED

const char* const kEnglish = "/Language/ENU.xml";

} // namespace

// Compares the whole value, not single bits, so 0x3 matches no row and gets English without a
// translation, like any unknown value.
LanguageFile LanguageFile::choose(unsigned languageCurrent, const TQAppSettings& settings)
{
    for (const Language& lang : kLanguages) {
        if (lang.value != languageCurrent)
            continue;
        // Starts from the general file, which stays when no edition flag matches.
        LanguageFile chosen{QString::fromLatin1(lang.fallback),
                            lang.qm ? QString::fromLatin1(lang.qm) : QString()};
        for (const Variant& v : lang.variants) {
            // Unused places hold a null member pointer, which must be tested before it is applied
            // to the settings.
            if (v.edition && settings.*v.edition) {
                chosen.xml = QString::fromLatin1(v.file);
                break;
            }
        }
        return chosen;
    }
    return {QString::fromLatin1(kEnglish), QString()};
}

bool LanguageFile::isLanguage(unsigned value)
{
    for (const Language& lang : kLanguages)
        if (lang.value == value)
            return true;
    return false;
}

// The isLanguage test comes first because choose answers English for unknown values, which would
// make them look shipped. Only the file choose names counts: with the JUQ flag deciding for 0x4, a
// missing RUS_JUQ.xml gives false even if RUS.xml is there.
bool LanguageFile::shipped(unsigned language, const QString& appDir, const TQAppSettings& settings)
{
    return isLanguage(language) && QFileInfo(appDir + choose(language, settings).xml).isFile();
}

// A missing edition file leads straight to English, not to the language's general file. Only the
// text file is replaced; chosen.qm stays that of the chosen language.
QString LanguageFile::resolve(const QString& appDir, const LanguageFile& chosen)
{
    const QString path = appDir + chosen.xml;
    if (QFileInfo(path).isFile())
        return path;
    return appDir + kEnglish;
}
