// The desktop's URL opener: QDesktopServices, never a shell.
#pragma once

#include "UrlOpener.h"

class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override;
};
