/*
 * Stacks the step bar, the help panel and the pages in one column and moves them together:
 * showStep() signals the new index to the bar and the panel, then turns the page stack to it.
 */
#include "Widget_Wizard_1234.h"

#include "Widget_Wizard_Completed.h"
#include "Widget_Wizard_ImportGroup.h"
#include "Widget_Wizard_Info.h"
#include "Widget_Wizard_Step.h"

#include <QStackedWidget>
#include <QVBoxLayout>

Widget_Wizard_1234::Widget_Wizard_1234(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_step = new Widget_Wizard_Step;
    m_info = new Widget_Wizard_Info;
    m_pages = new QStackedWidget;
    m_import = new Widget_Wizard_ImportGroup(this);
    // The order of adding fixes the step numbers: the import page is 0, the closing page 1.
    m_pages->addWidget(m_import);
    m_pages->addWidget(new Widget_Wizard_Completed(this));
    m_pages->setCurrentIndex(0);
    layout->addWidget(m_step);
    layout->addWidget(m_info);
    layout->addWidget(m_pages);
    setLayout(layout);
    connect(this, &Widget_Wizard_1234::showInfoRequest, m_step, &Widget_Wizard_Step::setCurrentIndex);
    connect(this, &Widget_Wizard_1234::showInfoRequest, m_info, &Widget_Wizard_Info::setCurrentIndex);
}

void Widget_Wizard_1234::showStep(int index)
{
    emit showInfoRequest(index);
    m_pages->setCurrentIndex(index);
}
