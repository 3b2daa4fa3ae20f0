// The contact box: one picture with the contact information, in English or
// in French by the interface language. Ends through its frame's close
// button.
#pragma once

#include "Widget_DialogBase.h"

class QLabel;

class ContactUs : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit ContactUs(QWidget* parent = nullptr);
    ~ContactUs() override;

    // The icon name of the picture for a language bit.
    static QString pictureFor(unsigned language);

private:
    QLabel* m_label = nullptr;
};
