// The wizard's help panel: picture, title and text of the current step.
#pragma once

#include <QFrame>
#include <QStringList>

class Ui_Widget_Wizard_Info;

class Widget_Wizard_Info : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_Wizard_Info(QWidget* parent = nullptr);
    ~Widget_Wizard_Info() override;

    Ui_Widget_Wizard_Info* form() const { return ui; }

public slots:
    void setCurrentIndex(int index) { setInfo(index); }

private:
    void setInfo(int index);
    // The closing entry's text from the devices as they are now.
    QString closingText() const;

    Ui_Widget_Wizard_Info* ui;
    QStringList m_icons;
    QStringList m_titles;
    QStringList m_texts;
    int m_current = 0;
};
