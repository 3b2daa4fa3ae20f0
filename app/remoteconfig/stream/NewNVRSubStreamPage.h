// The sub stream of each channel of a recorder with IP channels, a hybrid
// recorder or an IP camera (parameter type 571).
#pragma once

#include "NvrStreamPage.h"

class NewNVRSubStreamPage : public NvrStreamPage
{
    Q_OBJECT
public:
    explicit NewNVRSubStreamPage(QWidget* parent) : NvrStreamPage(parent, Stream::Sub) {}
};
