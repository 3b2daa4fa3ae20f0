// A combo box whose pop-up is a list view the style sheet can reach, showing
// ten entries at a time.
#pragma once

#include <QComboBox>

class TqComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TqComboBox(QWidget* parent = nullptr);
};
