/*
 * Builds the grid of module buttons and reports, by one signal per button, which module was asked
 * for; it opens nothing itself. buttons() fixes the order that pageOf, refreshAvailability and
 * CreateConnetion index by, so these must change together. Entering a button sends its ToolButton
 * to showInfo, which looks up the description by the button's text and puts it in the label at the
 * bottom. That lookup needs the captions set in CreateWidget and the rows in descriptionFor to
 * come from the same string ids.
 */
#include "Widget_ControlPanel.h"
#include "PageCatalog.h"
#include "ShellDialogs.h"
#include "TQToolButton.h"
#include "ToolButton.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The page each button opens, in button order; the system button opens the
// local settings dialog instead.
QString pageOf(int buttonIndex)
{
    // Positions must match buttons(): index 5, the empty name, is m_system, and index 12 is
    // m_devInfo. There is no range check, so callers must stay within 0 to 12.
    static const char* const pages[] = {"mainview", "playback", "log", "account", "device", "",
                                        "import", "file", "emap", "localplayback", "localrecordschedule",
                                        "alarmconfig", "deviceinfo"};
    return QString::fromLatin1(pages[buttonIndex]);
}

} // namespace

Widget_ControlPanel::Widget_ControlPanel(QWidget* parent)
    : QFrame(parent)
{
    // CreateWidget must come first: the later steps connect, lay out and name the objects it
    // makes.
    CreateWidget();
    CreateConnetion();
    CreateLayout();
    SetStyle();
}

QList<TQToolButton*> Widget_ControlPanel::buttons() const
{
    // This is the order of pageOf, not of the grid: m_import has index 6 here but stands third in
    // the top row. A new button needs the same position in both lists.
    return {m_mainview, m_playback, m_log, m_account, m_device, m_system, m_import,
            m_file, m_emap, m_localPlayback, m_localRecordSchedule, m_alarmConfig, m_devInfo};
}

void Widget_ControlPanel::CreateWidget()
{
    m_mainview = new TQToolButton(this);
    m_playback = new TQToolButton(this);
    m_log = new TQToolButton(this);
    m_account = new TQToolButton(this);
    m_device = new TQToolButton(this);
    // Stays hidden and gets no grid cell in CreateLayout, but must exist because it holds index 4
    // in buttons().
    m_device->hide();
    m_system = new TQToolButton(this);
    m_import = new TQToolButton(this);
    m_file = new TQToolButton(this);
    m_emap = new TQToolButton(this);
    m_localPlayback = new TQToolButton(this);
    m_localRecordSchedule = new TQToolButton(this);
    m_alarmConfig = new TQToolButton(this);
    m_devInfo = new TQToolButton(this);
    m_devInfo->hide();

    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    if (settings->bool_support_company_Qelu || settings->bool_support_company_Tivok
        || settings->bool_support_company_Brelvane) {
        // The layout skips hidden widgets, and the buttons stay in buttons() so that the indices
        // do not shift.
        m_emap->hide();
        m_localPlayback->hide();
        m_localRecordSchedule->hide();
        m_alarmConfig->hide();
    }

    // descriptionFor compares against these same strings, so a caption changed here without its
    // row there leaves the info label blank.
    m_mainview->setText(LoadStringFromID(910));
    m_playback->setText(LoadStringFromID(911));
    m_log->setText(LoadStringFromID(912));
    m_account->setText(LoadStringFromID(913));
    m_device->setText(LoadStringFromID(914));
    m_system->setText(LoadStringFromID(915));
    m_import->setText(LoadStringFromID(916));
    m_file->setText(LoadStringFromID(917));
    m_emap->setText(LoadStringFromID(918));
    m_localPlayback->setText(LoadStringFromID(919));
    m_localRecordSchedule->setText(LoadStringFromID(920));
    m_alarmConfig->setText(LoadStringFromID(921));
    m_devInfo->setText(QStringLiteral("Device Info"));

    // Through TQToolButton::setIconSize this also fixes each caption's width at 80 pixels.
    for (TQToolButton* b : buttons())
        b->setIconSize(QSize(80, 80));
    m_mainview->setIcon(QIcon(Model_IconProvider::GetByName("mainview")));
    m_playback->setIcon(QIcon(Model_IconProvider::GetByName("playback")));
    m_log->setIcon(QIcon(Model_IconProvider::GetByName("log")));
    m_account->setIcon(QIcon(Model_IconProvider::GetByName("account")));
    m_device->setIcon(QIcon(Model_IconProvider::GetByName("device")));
    m_system->setIcon(QIcon(Model_IconProvider::GetByName("system")));
    m_import->setIcon(QIcon(Model_IconProvider::GetByName("importgroup")));
    m_file->setIcon(QIcon(Model_IconProvider::GetByName("filemanagement")));
    m_emap->setIcon(QIcon(Model_IconProvider::GetByName("emap-manager")));
    m_localPlayback->setIcon(QIcon(Model_IconProvider::GetByName("local_playback")));
    m_localRecordSchedule->setIcon(QIcon(Model_IconProvider::GetByName("local_record_schedule")));
    m_alarmConfig->setIcon(QIcon(Model_IconProvider::GetByName("alarm-config")));
    m_devInfo->setIcon(QIcon(Model_IconProvider::GetByName("DevInfo")));

    m_info = new QLabel(LoadStringFromID(922), this);
    m_info->setFixedHeight(70);
    if (settings->bool_support_company_PELMA)
        m_info->setStyleSheet("Color:rgb(255,153,0)");
    refreshAvailability();
}

// Works out every button's state afresh, so it can be called again when what is offered changes.
void Widget_ControlPanel::refreshAvailability()
{
    const QList<TQToolButton*> all = buttons();
    for (int i = 0; i < all.size(); ++i) {
        const QString page = pageOf(i);
        // Only the system button has an empty page, so it depends on the local settings dialog;
        // the others need their page in the catalogue. A disabled button takes no clicks, so its
        // request signal is not sent.
        const bool offered =
            page.isEmpty() ? TQSeam<ShellDialogs>::first([](ShellDialogs& d) { return d.offersLocalSettings(); })
                           : PageCatalog::find(page) != nullptr;
        all[i]->setEnabled(offered);
    }
}

void Widget_ControlPanel::CreateConnetion()
{
    const QList<TQToolButton*> all = buttons();
    // Stops before index 12: m_devInfo has no row in descriptionFor, so entering it leaves the
    // label as it was.
    for (int i = 0; i < 12; ++i)
        connect(all[i], &TQToolButton::mouseEnter, this, &Widget_ControlPanel::showInfo);
    connect(m_mainview, &TQToolButton::clicked, this, &Widget_ControlPanel::mainviewRequest);
    connect(m_playback, &TQToolButton::clicked, this, &Widget_ControlPanel::playbackRequest);
    connect(m_log, &TQToolButton::clicked, this, &Widget_ControlPanel::logRequest);
    connect(m_account, &TQToolButton::clicked, this, &Widget_ControlPanel::accountRequest);
    connect(m_device, &TQToolButton::clicked, this, &Widget_ControlPanel::deviceRequest);
    connect(m_system, &TQToolButton::clicked, this, &Widget_ControlPanel::systemRequest);
    connect(m_import, &TQToolButton::clicked, this, &Widget_ControlPanel::importRequest);
    connect(m_file, &TQToolButton::clicked, this, &Widget_ControlPanel::fileRequest);
    connect(m_emap, &TQToolButton::clicked, this, &Widget_ControlPanel::eMapRequest);
    connect(m_localPlayback, &TQToolButton::clicked, this, &Widget_ControlPanel::localPlayBackRequest);
    connect(m_localRecordSchedule, &TQToolButton::clicked, this, &Widget_ControlPanel::localRecordScheduleReq);
    connect(m_alarmConfig, &TQToolButton::clicked, this, &Widget_ControlPanel::AlarmConfigReq);
    connect(m_devInfo, &TQToolButton::clicked, this, &Widget_ControlPanel::GetDevInfoReq);
}

void Widget_ControlPanel::CreateLayout()
{
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(30);
    m_grid->setVerticalSpacing(30);
    m_grid->addWidget(m_mainview, 0, 0);
    m_grid->addWidget(m_playback, 0, 1);
    m_grid->addWidget(m_import, 0, 2);
    m_grid->addWidget(m_log, 0, 3);
    m_grid->addWidget(m_account, 1, 0);
    m_grid->addWidget(m_file, 1, 1);
    m_grid->addWidget(m_system, 1, 2);
    m_grid->addWidget(m_emap, 1, 3);
    m_grid->addWidget(m_localPlayback, 2, 0);
    m_grid->addWidget(m_localRecordSchedule, 2, 1);
    m_grid->addWidget(m_alarmConfig, 2, 2);
    m_grid->addWidget(m_devInfo, 2, 3);

    m_row = new QHBoxLayout;
    m_row->addLayout(m_grid);
    // This stretch and the one below take up spare width and height, which keeps the grid at the
    // top left and the info label at the bottom.
    m_row->addStretch();
    m_row->setContentsMargins(30, 30, 30, 30);

    m_outer = new QVBoxLayout(this);
    m_outer->addLayout(m_row);
    m_outer->addStretch();
    m_outer->addWidget(m_info);
    m_outer->setContentsMargins(35, 0, 35, 35);
}

void Widget_ControlPanel::SetStyle()
{
    setObjectName("widget_controlpanel");
    m_info->setObjectName("info");
    setAutoFillBackground(true);
}

QString Widget_ControlPanel::descriptionFor(const QString& buttonText, const QString& applicationFilePath)
{
    // The program name is the file name without ".exe": "C:/App/Viewer.exe" gives "Viewer", which
    // is filled into string 926. Without a slash lastIndexOf gives -1, so mid starts at 0 and
    // keeps the whole text.
    QString program = applicationFilePath.mid(applicationFilePath.lastIndexOf('/') + 1);
    program.remove(QStringLiteral(".exe"));
    // Caption and description, in the order the captions are compared.
    const QList<QPair<QString, QString>> rows = {
        {LoadStringFromID(910), LoadStringFromID(923)},
        {LoadStringFromID(911), LoadStringFromID(924)},
        {LoadStringFromID(912), LoadStringFromID(925)},
        {LoadStringFromID(913), LoadStringFromID(926).arg(program)},
        {LoadStringFromID(914), LoadStringFromID(927)},
        {LoadStringFromID(915), LoadStringFromID(928)},
        {LoadStringFromID(916), LoadStringFromID(929)},
        {LoadStringFromID(917), LoadStringFromID(930)},
        {LoadStringFromID(918), LoadStringFromID(931)},
        {LoadStringFromID(919), LoadStringFromID(932)},
        {LoadStringFromID(920), LoadStringFromID(933)},
        {LoadStringFromID(921), LoadStringFromID(935)},
    };
    // The match is exact and the first hit wins, so two equal captions would share the earlier
    // description. Unmatched text gives an empty string, with which showInfo clears the label.
    for (const auto& row : rows)
        if (row.first == buttonText)
            return row.second;
    return QString();
}

void Widget_ControlPanel::paintEvent(QPaintEvent*)
{
    // This override replaces QFrame's own painting, so the style must be asked to draw the widget,
    // or a background from a style sheet would not appear.
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void Widget_ControlPanel::showInfo(ToolButton* const btn)
{
    // btn is the inner ToolButton, which never displays its text but was given it by
    // TQToolButton::setText.
    m_info->setText(descriptionFor(btn->text(), QCoreApplication::applicationFilePath()));
}
