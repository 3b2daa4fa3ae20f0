/*
 * Draws the step bar by swapping pixmaps on the form's labels. The constructor fills the form and
 * then calls setCurrentIndex(0); each call runs setNum for the two numerals first and sets the
 * arrow after.
 */
#include "Widget_Wizard_Step.h"

#include "ui_Widget_Wizard_Step.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

#include <QPixmap>

namespace {

// The picture's icon name stays on the label: the tests and the style read it.
void showPicture(QLabel* label, const char* icon)
{
    label->setPixmap(QPixmap(Model_IconProvider::GetByName(QLatin1String(icon)))
                         .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setProperty("icon", QLatin1String(icon));
}

} // namespace

Widget_Wizard_Step::Widget_Wizard_Step(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_Widget_Wizard_Step)
{
    ui->setupUi(this);
    ui->m_pImport->setText(LoadStringFromID(1221));
    ui->m_pCompleted->setText(LoadStringFromID(1222));
    setCurrentIndex(0);
}

Widget_Wizard_Step::~Widget_Wizard_Step()
{
    delete ui;
}

void Widget_Wizard_Step::setNum(int index)
{
    // Index 0 shows 1-w and 2-b, index 1 shows 1-w and 2-w; a negative index leaves both numerals
    // as they are.
    if (index >= 0)
        showPicture(ui->m_pLabel2, "1-w");
    if (index >= 1)
        showPicture(ui->m_pLabel4, "2-w");
    if (index == 0)
        showPicture(ui->m_pLabel4, "2-b");
}

void Widget_Wizard_Step::setCurrentIndex(int index)
{
    setNum(index);
    if (index == 1)
        showPicture(ui->m_pArrow2, "arrow-w");
    else if (index == 0)
        showPicture(ui->m_pArrow2, "arrow-b");
}
