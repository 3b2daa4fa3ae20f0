// The icon button of a control panel module; it reports the mouse entering
// it, so the panel can describe the module.
#pragma once

#include <QToolButton>

class ToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ToolButton(QWidget* parent = nullptr);

signals:
    void mouseEnter(ToolButton* const btn);

protected:
    void enterEvent(QEnterEvent* event) override;
};
