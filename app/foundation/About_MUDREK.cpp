/*
 * The whole box is built in its constructor, with the program name cut from the executable's path
 * by the helper in About. Both texts come from the loaded language table and the settings, so
 * those must be ready first.
 */
#include "About_MUDREK.h"

#include "About.h"
#include "CXmlLanguage.h"
#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

About_MUDREK::About_MUDREK(QWidget* parent)
    : Widget_DialogBase(parent)
{
    setObjectName("AboutInfo");

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    auto* lines = new QVBoxLayout;
    lines->setObjectName("verticalLayout");
    // The two expanding spacers take up the spare height and so push the labels down.
    lines->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    lines->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_company = new QLabel(this);
    m_company->setObjectName("A_campany");
    m_version = new QLabel(this);
    m_version->setObjectName("A_vision");
    lines->addWidget(m_company);
    lines->addWidget(m_version);
    outer->addLayout(lines);

    m_company->setText(LoadStringFromID(0) + " : " + About::programFileName(QCoreApplication::applicationFilePath()));
    m_version->setText(LoadStringFromID(1) + Model_ServiceLocator::getSettings()->version);
    // A style sheet set on the label itself wins over the application's.
    m_company->setStyleSheet("color:white");
    m_version->setStyleSheet("color:white");
    setFixedSize(477, 300);
}

About_MUDREK::~About_MUDREK() = default;
