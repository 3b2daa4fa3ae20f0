// The mobile stream of each channel of a recorder with IP channels, a hybrid
// recorder or an IP camera (parameter type 572), with its enable box; a
// hybrid recorder lists its IP channels only.
#pragma once

#include "NvrStreamPage.h"

class NewNVRMobileStreamPage : public NvrStreamPage
{
    Q_OBJECT
public:
    explicit NewNVRMobileStreamPage(QWidget* parent) : NvrStreamPage(parent, Stream::Mobile) {}
};
