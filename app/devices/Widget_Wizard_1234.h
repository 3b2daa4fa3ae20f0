// The wizard's steps: the step bar and the help panel above a stack of the
// import page and the closing page.
#pragma once

#include <QWidget>

class QStackedWidget;
class Widget_Wizard_ImportGroup;
class Widget_Wizard_Info;
class Widget_Wizard_Step;

class Widget_Wizard_1234 : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Wizard_1234(QWidget* parent = nullptr);

    Widget_Wizard_Step* stepBar() const { return m_step; }
    Widget_Wizard_Info* info() const { return m_info; }
    QStackedWidget* pages() const { return m_pages; }
    Widget_Wizard_ImportGroup* importPage() const { return m_import; }

public slots:
    void showStep(int index);

signals:
    void showInfoRequest(int index);

private:
    Widget_Wizard_Step* m_step;
    Widget_Wizard_Info* m_info;
    QStackedWidget* m_pages;
    Widget_Wizard_ImportGroup* m_import;
};
