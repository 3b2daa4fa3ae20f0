/*
 * Leads through a welcome page and a second page that shows two steps of its own. m_step counts 0
 * to 2 and decides which buttons are visible; that visibility alone keeps it in range, since
 * next() and previous() check no bounds. Step changes inside the second page go out through
 * showStepRequest.
 */
#include "Widget_Wizard.h"

#include "Widget_Wizard_1234.h"
#include "Widget_Wizard_First.h"
#include "ui_Widget_Wizard.h"

#include <CXmlLanguage.h>

namespace {

constexpr int WelcomeStep = 0;
constexpr int CompletedStep = 2;

} // namespace

Widget_Wizard::Widget_Wizard(QWidget* parent)
    : Widget_DialogBase(parent)
    , ui(new Ui_Widget_Wizard)
{
    ui->setupUi(this);
    m_first = new Widget_Wizard_First(this);
    m_steps = new Widget_Wizard_1234(this);
    // The order counts: next() opens the second page by its index, 1.
    ui->m_pMainContent->addWidget(m_first);
    ui->m_pMainContent->addWidget(m_steps);
    connect(this, &Widget_Wizard::showStepRequest, m_steps, &Widget_Wizard_1234::showStep);
    connect(ui->m_pBtnNext, &QPushButton::clicked, this, &Widget_Wizard::next);
    connect(ui->m_pBtnPrevious, &QPushButton::clicked, this, &Widget_Wizard::previous);
    connect(ui->m_pBtnCancel, &QPushButton::clicked, this, &Widget_Wizard::cancel);
    updateStatus();
    for (QPushButton* b : {ui->m_pBtnPrevious, ui->m_pBtnNext, ui->m_pBtnCancel})
        b->setObjectName(QStringLiteral("pushbutton"));
    ui->bottomLayout->setSpacing(15);
    setWindowTitle(LoadStringFromID(1193));
    ui->m_pBtnPrevious->setText(LoadStringFromID(1194));
    ui->m_pBtnNext->setText(LoadStringFromID(1195));
}

Widget_Wizard::~Widget_Wizard()
{
    delete ui;
}

void Widget_Wizard::updateStatus()
{
    ui->m_pBtnPrevious->setVisible(m_step == CompletedStep);
    ui->m_pBtnNext->setVisible(m_step != CompletedStep);
    ui->m_pBtnCancel->setText(LoadStringFromID(m_step == CompletedStep ? 1196 : 1496));
}

// From 0 it turns to the second page; from 1 it reaches 2 and asks that page for its step 1.
void Widget_Wizard::next()
{
    ++m_step;
    if (m_step - 1 == WelcomeStep)
        ui->m_pMainContent->setCurrentIndex(1);
    else
        emit showStepRequest(1);
    updateStatus();
}

// Offered only at step 2, so it goes back to 1 and requests step 0.
void Widget_Wizard::previous()
{
    --m_step;
    emit showStepRequest(m_step - 1);
    updateStatus();
}

// Also serves the last step, where the button merely has another caption; the result is
// ResultCancel there too.
void Widget_Wizard::cancel()
{
    emit doneRequest(ResultCancel, nullptr);
}
