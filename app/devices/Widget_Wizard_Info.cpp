/*
 * Shows the icon, title and text that belong to one of the wizard's two steps. The constructor
 * prepares lists indexed by step, and setInfo() copies one entry into the form. The closing step
 * differs: its text is made from the device model each time it is shown, and made again when the
 * model's data changes.
 */
#include "Widget_Wizard_Info.h"

#include "WizardClosing.h"
#include "ui_Widget_Wizard_Info.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevicesModel.h>

#include <QPixmap>

Widget_Wizard_Info::Widget_Wizard_Info(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_Widget_Wizard_Info)
{
    ui->setupUi(this);
    // These lists run in parallel: entry 0 is the import step, entry 1 the closing step. A further
    // step needs an entry in each and a wider range in setInfo().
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
    // Comes after the edition's changes to the lists, because setInfo() copies from them.
    setInfo(0);
    // A device logging in or failing while the closing page shows changes
    // what it says. Queued: a session stores its reason after it tells the
    // model of its new state.
    if (TQDevicesModel* devices = Model_ServiceLocator::getDevices())
        connect(devices, &QAbstractItemModel::dataChanged, this, [this] {
            // On the import step a change in the model does not affect the text, so nothing is
            // redrawn.
            if (m_current == 1)
                setInfo(1);
        }, Qt::QueuedConnection);
}

// Without a device model the text is made for an empty list of devices.
QString Widget_Wizard_Info::closingText() const
{
    const auto text = [](int n) { return LoadStringFromID(n); };
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    return WizardClosing::text(devices ? WizardClosing::devicesOf(devices->toDeviceList(), text)
                                       : QList<WizardClosing::Device>(),
                               text);
}

Widget_Wizard_Info::~Widget_Wizard_Info()
{
    delete ui;
}

void Widget_Wizard_Info::setInfo(int index)
{
    // An index outside the lists is ignored, and the panel keeps showing the step it had.
    if (index < 0 || index > 1)
        return;
    m_current = index;
    // Fits the icon into 60 by 60 without distorting it: 120 by 80 becomes 60 by 40.
    ui->m_pIcon->setPixmap(QPixmap(Model_IconProvider::GetByName(m_icons[index]))
                               .scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->m_pIcon->setProperty("icon", m_icons[index]);
    ui->m_pTitle->setText(m_titles[index]);
    // The closing entry names devices, whose names are plain text.
    ui->m_pInfo->setTextFormat(index == 1 ? Qt::PlainText : Qt::AutoText);
    // Set after the format, so that a device name containing markup is never read as rich text
    // left over from the import step.
    ui->m_pInfo->setText(index == 1 ? closingText() : m_texts[index]);
}
