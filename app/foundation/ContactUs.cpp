/*
 * The picture is chosen once, in the constructor, so a box already open keeps its sheet when the
 * language setting changes.
 */
#include "ContactUs.h"

#include "Model_IconProvider.h"
#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

ContactUs::ContactUs(QWidget* parent)
    : Widget_DialogBase(parent)
{
    setObjectName("ContactUs");
    setFixedSize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    m_label = new QLabel(this);
    m_label->setObjectName("label");
    // Leaves 20 pixels each way inside the 800 x 600 box for the layout's margins.
    m_label->setFixedSize(780, 580);
    layout->addWidget(m_label);
    const unsigned language = Model_ServiceLocator::getSettings()->languageCurrent.value();
    m_label->setPixmap(QPixmap(Model_IconProvider::GetByName(pictureFor(language))));
}

ContactUs::~ContactUs() = default;

QString ContactUs::pictureFor(unsigned language)
{
    // Language bit 0 is English; every other language gets the French sheet.
    return language == 1 ? QStringLiteral("contact_us") : QStringLiteral("contact_us_fre");
}
