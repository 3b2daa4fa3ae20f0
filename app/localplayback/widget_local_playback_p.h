// What the files of the local playback page share: a switch of the
// program's settings, read where it is needed so a change applies at once.
#pragma once

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

namespace LocalPlaybackPage
{
inline bool setting(TQAppSettingItem<bool> TQAppSettings::*item)
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && (s->*item).value();
}
} // namespace LocalPlaybackPage
