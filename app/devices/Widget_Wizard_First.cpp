/*
 * Fills the two lines of the welcome page once, at construction, from fixed texts in one edition
 * and otherwise from the language table, with the program's name put in.
 */
#include "Widget_Wizard_First.h"

#include "ui_Widget_Wizard_First.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QCoreApplication>

namespace {

const char* const BrelvaneWelcome =
    "<html><head><body style='font:20px;'><p>Welcome to the Brelvane video management software.</p></body></html>";
const char* const BrelvaneStart = "<html><head><body style='font:20px;'><p>Please select <b>Next</b> to start the "
                                  "setup wizard. </p></body></html>";

} // namespace

Widget_Wizard_First::Widget_Wizard_First(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_Widget_Wizard_First)
{
    ui->setupUi(this);
    if (Model_ServiceLocator::getSettings()->bool_support_company_Brelvane) {
        ui->label->setText(QString::fromLatin1(BrelvaneWelcome));
        ui->label_2->setText(QString::fromLatin1(BrelvaneStart));
        // Leaves here, since the general texts below would replace the ones just set.
        return;
    }
    const QString name = programName(QCoreApplication::applicationFilePath());
    ui->label->setText(QStringLiteral("<html><head/><body><p>") + LoadStringFromID(1197).arg(name)
                       + QStringLiteral("</p></body></html>"));
    ui->label_2->setText(QStringLiteral("<html><head/><body><p>") + LoadStringFromID(1198)
                         + QStringLiteral("</p></body></html>"));
}

Widget_Wizard_First::~Widget_Wizard_First()
{
    delete ui;
}

QString Widget_Wizard_First::programName(const QString& applicationFilePath)
{
    // Without a slash lastIndexOf() gives -1, so the cut starts at 0 and keeps the whole text.
    // "/opt/app/Viewer.exe" becomes "Viewer.exe" here and "Viewer" after the next line.
    QString name = applicationFilePath.mid(applicationFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    name.remove(QStringLiteral(".exe"));
    return name;
}
