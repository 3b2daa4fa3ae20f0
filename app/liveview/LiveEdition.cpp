/*
 * Answers each edition question by running a small test on the application settings. The public
 * functions hand their test to flag, which fetches the settings anew on each call, so nothing is
 * cached here and a changed flag shows at the next question.
 */
#include "LiveEdition.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

namespace LiveEdition {

namespace {

// The null check comes first and short-circuits, so a test can use its reference without checking
// for missing settings itself.
template <typename Test>
bool flag(Test test)
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && test(*s);
}

} // namespace

bool showsLogo()
{
    return flag([](const TQAppSettings& s) {
        return s.bool_support_company_GIRU || s.bool_support_company_KOZ || s.bool_support_company_KESPINO
               || s.bool_support_company_WADUMIR || s.bool_support_company_WKCMS;
    });
}

bool brelvane()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_company_Brelvane; });
}

bool tavol()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_company_Tavol; });
}

bool vantriks()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_company_VANTRIKS; });
}

bool mudrek()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_company_MUDREK; });
}

bool pelma()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_company_PELMA; });
}

bool enlargeToSubStream()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_company_VUPO || s.bool_support_company_VUPOLM; });
}

// Reads the neutral flag alone; it is not worked out from the other editions being off.
bool shared()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_company_neutral; });
}

bool supports128Channels()
{
    return flag([](const TQAppSettings& s) { return s.bool_support_128_channel; });
}

} // namespace LiveEdition
