// The larger About box of the MUDREK edition: the program's name and version
// in white at the bottom of the box.
#pragma once

#include "Widget_DialogBase.h"

class QLabel;

class About_MUDREK : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit About_MUDREK(QWidget* parent = nullptr);
    ~About_MUDREK() override;

private:
    QLabel* m_company = nullptr;
    QLabel* m_version = nullptr;
};
