// The wizard's closing page; the style sheet paints it.
#pragma once

#include <QWidget>

class Widget_Wizard_Completed : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Wizard_Completed(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_StyledBackground);
    }
};
