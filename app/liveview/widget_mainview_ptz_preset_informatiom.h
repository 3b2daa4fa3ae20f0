// The question before a preset is cleared: Yes ends with 1, Cancel with -1.
#pragma once

#include <Widget_DialogBase.h>

class QPushButton;

class widget_mainview_ptz_preset_informatiom : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit widget_mainview_ptz_preset_informatiom(QWidget* parent = nullptr);

    QPushButton* m_btnYes = nullptr;
    QPushButton* m_btnCancel = nullptr;

public slots:
    void additems();
    void cancel();
};
