// The first-run wizard's welcome page: two lines naming the program.
#pragma once

#include <QFrame>

class Ui_Widget_Wizard_First;

class Widget_Wizard_First : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_Wizard_First(QWidget* parent = nullptr);
    ~Widget_Wizard_First() override;

    Ui_Widget_Wizard_First* form() const { return ui; }
    // The name the welcome line shows: the file name of the program's path,
    // without any ".exe".
    static QString programName(const QString& applicationFilePath);

private:
    Ui_Widget_Wizard_First* ui;
};
