// The main stream of each channel of a recorder with IP channels, a hybrid
// recorder or an IP camera (parameter type 570), with the AMR row.
#pragma once

#include "NvrStreamPage.h"

class NewNVRMainStreamPage : public NvrStreamPage
{
    Q_OBJECT
public:
    explicit NewNVRMainStreamPage(QWidget* parent) : NvrStreamPage(parent, Stream::Main) {}
};
