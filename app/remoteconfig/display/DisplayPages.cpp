/*
 * Ties page names to small factories, so that a page widget is built when a factory runs and not
 * at registration. The factories capture nothing: what a page needs comes in through the context,
 * and c.body becomes its parent. The week board goes to HeldPages instead, because it is made
 * inside a ParamDlg and handed over together with its back button.
 */
#include "DisplayPages.h"

#include "AnalogCh.h"
#include "CapturePlan.h"
#include "CaptureSet.h"
#include "ChannelInfo.h"
#include "ImageControl.h"
#include "LensShade.h"
#include "LivePage.h"
#include "NewNVREmailSchedulePage.h"
#include "NewNVRLivePage.h"
#include "PrivacyZonePage.h"
#include "NewNVRSchedulePage.h"
#include "RecParaPage.h"
#include "RecordInfo.h"
#include "SchedulePage.h"

#include <HeldPages.h>
#include <RemotePageRegistry.h>

namespace DisplayPages {

// The key is a string literal and not tied to the type: after renaming a class the string has to
// stay as the catalogue has it, or the page is no longer found under that name.
void install()
{
    RemotePageRegistry::add(QStringLiteral("RecParaPage"), [](const RemotePageContext& c) { return new RecParaPage(c.body); });
    RemotePageRegistry::add(QStringLiteral("LensShade"), [](const RemotePageContext& c) { return new LensShade(c.body); });
    RemotePageRegistry::add(QStringLiteral("AnalogCh"), [](const RemotePageContext& c) { return new AnalogCh(c.body); });
    RemotePageRegistry::add(QStringLiteral("CaptureSet"), [](const RemotePageContext& c) { return new CaptureSet(c.body); });
    RemotePageRegistry::add(QStringLiteral("CapturePlan"), [](const RemotePageContext& c) { return new CapturePlan(c.body); });
    RemotePageRegistry::add(QStringLiteral("RecordInfo"), [](const RemotePageContext& c) { return new RecordInfo(c.body); });
    RemotePageRegistry::add(QStringLiteral("ChannelInfo"), [](const RemotePageContext& c) { return new ChannelInfo(c.body); });
    RemotePageRegistry::add(QStringLiteral("LivePage"), [](const RemotePageContext& c) { return new LivePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("SchedulePage"), [](const RemotePageContext& c) { return new SchedulePage(c.body); });
    RemotePageRegistry::add(QStringLiteral("NewNVRSchedulePage"), [](const RemotePageContext& c) {
        // Without device info the page is built with 0 alarm inputs, so the response is read only
        // behind the null check.
        const int alarmInputs = c.info ? RemoteDeviceFacts::read(c.info->rsp).alarmInputs : 0;
        return new NewNVRSchedulePage(c.body, alarmInputs, c.info);
    });
    RemotePageRegistry::add(QStringLiteral("NewNVRLivePage"),
                            [](const RemotePageContext& c) { return new NewNVRLivePage(c.body); });
    // The image page saves some choices at once through the dialog's Save.
    RemotePageRegistry::add(QStringLiteral("ImageControl"),
                            [](const RemotePageContext& c) { return new ImageControl(c.body, c.host); });
    RemotePageRegistry::add(QStringLiteral("PrivacyZonePage"),
                            [](const RemotePageContext& c) { return new PrivacyZonePage(c.body); });
    // The e-mail page of the newer families holds the week board in its
    // e-mail mode.
    HeldPages::add(QStringLiteral("EmailWeekBoard"), [](ParamDlg* holder) {
        // make() may give null; the back button is then null too instead of being read through a
        // null board.
        NewNVREmailSchedulePage* board = NewNVREmailSchedulePage::make(holder);
        return HeldPages::Held{board, board ? board->backButton : nullptr};
    });
}

} // namespace DisplayPages
