#include "Widget_Wizard_Info.h"

#include "ui_Widget_Wizard_Info.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QPixmap>

Widget_Wizard_Info::Widget_Wizard_Info(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_Widget_Wizard_Info)
{
    ui->setupUi(this);
    m_icons = QStringList{QStringLiteral("importgroup"), QStringLiteral("device")};
    m_titles = QStringList{LoadStringFromID(1216), LoadStringFromID(1217)};
    m_texts = QStringList{LoadStringFromID(1218) + LoadStringFromID(1219), LoadStringFromID(1220)};
    if (Model_ServiceLocator::getSettings()->bool_support_company_Brelvane) {
        m_titles[0] += QStringLiteral(" Device");
        m_texts[0] = QStringLiteral(
                         "<html><head><body><p>Step 1 - Select <b>Add Device</b> to add a new DVR\n</p></body></html>")
                     + QStringLiteral("<html><head><body><p>Step 2 - Input Device Name, P2P ID, Media Port, User Name "
                                      "and Password of your DVR</p></body></html>")
                     + QStringLiteral("<html><head><body><p>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Note: To "
                                      "find above information, login into your DVR and select Main Menu - System - "
                                      "Info</p></body></html>")
                     + QStringLiteral("<html><head><body><p>Step 3 - Select the new device and click <b>Import "
                                      "All</b> then <b>Next</b></p></body></html>");
    }
    setInfo(0);
}

Widget_Wizard_Info::~Widget_Wizard_Info()
{
    delete ui;
}

void Widget_Wizard_Info::setInfo(int index)
{
    if (index < 0 || index > 1)
        return;
    ui->m_pIcon->setPixmap(QPixmap(Model_IconProvider::GetByName(m_icons[index]))
                               .scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->m_pIcon->setProperty("icon", m_icons[index]);
    ui->m_pTitle->setText(m_titles[index]);
    ui->m_pInfo->setText(m_texts[index]);
}
