/*
 * The box is built in two passes: CreateWidget makes the labels and layouts, then InitText fills
 * them from the settings, the text table and the executable's path. The order matters because
 * InitText writes through the label pointers that CreateWidget sets. The texts are read once, at
 * construction, so the settings and the language table have to be loaded before the box is made.
 */
#include "About.h"

#include "CXmlLanguage.h"
#include "Model_ServiceLocator.h"
#include "TQAppSettings.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// The product line of the TRIVEL edition names itself, not the program file.
const char* const TrivelProductName = "Video Surveillance Centre";
} // namespace

About::About(QWidget* parent)
    : Widget_DialogBase(parent)
{
    setObjectName("AboutInfo");
    CreateWidget();
    InitText();
    setFixedSize(400, 150);
}

About::~About() = default;

QString About::programFileName(const QString& applicationFilePath)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole string.
    // "/opt/tq/client.exe" becomes "client".
    QString name = applicationFilePath.mid(applicationFilePath.lastIndexOf('/') + 1);
    name.remove(".exe");
    return name;
}

void About::CreateWidget()
{
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout");
    outer->setSpacing(20);
    outer->setContentsMargins(60, 10, 20, 10);

    auto* iconColumn = new QVBoxLayout;
    iconColumn->setObjectName("verticalLayout_2");
    m_icon = new QLabel(this);
    m_icon->setObjectName("A_ICON");
    m_icon->setBaseSize(32, 32);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setMargin(1);
    iconColumn->addWidget(m_icon);
    outer->addLayout(iconColumn);

    auto* lines = new QVBoxLayout;
    lines->setObjectName("verticalLayout");
    // The left and right margins stay as the style gives them; the top and bottom ones become 30.
    const QMargins styled = lines->contentsMargins();
    lines->setContentsMargins(styled.left(), 30, styled.right(), 30);
    m_company = new QLabel(this);
    m_company->setObjectName("A_campany");
    m_version = new QLabel(this);
    m_version->setObjectName("A_version");
    m_email = new QLabel(this);
    m_email->setObjectName("A_Email");
    lines->addWidget(m_company);
    lines->addWidget(m_version);
    lines->addWidget(m_email);
    outer->addLayout(lines);
}

void About::InitText()
{
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    const QString appPath = QCoreApplication::applicationFilePath();
    if (settings->bool_support_company_TRIVEL)
        m_company->setText(QString::fromLatin1(TrivelProductName));
    else
        m_company->setText(LoadStringFromID(0) + " : " + programFileName(appPath));
    m_version->setText(LoadStringFromID(1) + settings->version);

    // The picture is looked for beside the executable, so "/opt/tq/client" leads to
    // "/opt/tq/window.png", and is stretched to 48 x 48 whatever its own size.
    m_icon->setFixedSize(48, 48);
    m_icon->setScaledContents(true);
    // A missing picture leaves the label empty.
    m_icon->setPixmap(QPixmap(appPath.left(appPath.lastIndexOf('/') + 1) + "window.png"));

    if (settings->bool_support_company_TosVark) {
        m_email->setText(LoadStringFromID(1755));
        m_email->show();
    } else {
        // A hidden label takes no room in the layout.
        m_email->hide();
    }
}
