/*
 * Joins three settings pages to a list, a header and the Save and Default buttons. The row number
 * in the list is also the page's index in the stack and the index into the header table, so the
 * three must keep the same order. SaveSet pulls the values out of the pages' getters, writes them
 * to the shared TQAppSettings, and then sends the two signals. DefaultSet leaves the work to the
 * page shown.
 */
#include "Widget_Config.h"

#include "Widget_Config_File.h"
#include "Widget_Config_General.h"
#include "ui_Widget_Config.h"
#include "widget_config_alarmsound.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQAutoLoginToken.h>
#include <TQLogTimer.h>
#include <TQTreeModel.h>
#include <TQUser.h>
#include <TqItemDelegate.h>

Widget_Config::Widget_Config(QWidget* parent)
    : Widget_DialogBase(parent)
    , m_ui(new Ui_Widget_Config)
{
    m_ui->setupUi(this);
    // The order matters: row 0 is selected in here before CreateConnection() connects the list, so
    // setCurrentWidget does not run for it and the first header is set by hand.
    CreatConfigWidget();
    CreateConnection();
    m_ui->configlistWidget->setFocusPolicy(Qt::NoFocus);
    InitText();
}

Widget_Config::~Widget_Config()
{
    // Frees only the struct of pointers; the widgets it points to are children of the dialog and
    // are deleted by Qt.
    delete m_ui;
}

void Widget_Config::CreatConfigWidget()
{
    m_general = new Widget_Config_General;
    m_file = new Widget_Config_File;
    m_alarmSound = new widget_config_alarmsound;
    // The stack takes ownership of the pages, which were created without a parent. They are added
    // in the order of the list rows below.
    m_ui->configstackedWidget->addWidget(m_general);
    m_ui->configstackedWidget->addWidget(m_file);
    m_ui->configstackedWidget->addWidget(m_alarmSound);

    QListWidget* list = m_ui->configlistWidget;
    list->setIconSize(QSize(32, 32));
    const QList<QPair<const char*, int>> rows{
        {"config-general", 880}, {"config-file", 881}, {"config-alarmsound", 882}};
    for (const auto& [icon, text] : rows)
        list->addItem(new QListWidgetItem(QIcon(Model_IconProvider::GetByName(QString::fromLatin1(icon))),
                                          LoadStringFromID(text)));
    list->setCurrentRow(0);
    list->setItemDelegate(new TqItemDelegate(list));
    list->setSpacing(1);

    list->setStyleSheet(QStringLiteral(" QListWidget{ font: 13px; }"));
    m_ui->configlabel->setStyleSheet(QStringLiteral("QLabel{ font: 12px; }"));
    m_ui->configlabel_2->setStyleSheet(QStringLiteral("QLabel{ font: 12px; }"));
    m_ui->configlabel->setText(LoadStringFromID(872));
    m_ui->configlabel_2->setText(LoadStringFromID(873));

    // The box shows whether a user logs in by itself, which the stored name
    // decides, not the older switch the page read.
    m_general->setAutologin(!Model_ServiceLocator::getSettings()->autoLoginUserName.value().isEmpty());
}

void Widget_Config::CreateConnection()
{
    connect(m_ui->configlistWidget, &QListWidget::currentRowChanged, this, &Widget_Config::setCurrentWidget);
    connect(m_ui->configsaveButton, &QPushButton::clicked, this, &Widget_Config::SaveSet);
    connect(m_ui->configdefaultButton, &QPushButton::clicked, this, &Widget_Config::DefaultSet);
    // Without a log timer the signal simply has no receiver, and SaveSet can still emit it.
    if (TQLogTimer* logTimer = Model_ServiceLocator::getTimer())
        connect(this, &Widget_Config::triggerTimer, logTimer, &TQLogTimer::autoDelLogs);
    connect(this, &Widget_Config::recordFilePathSwitchReq, TQTreeModel::getInstance(), &TQTreeModel::update);
}

void Widget_Config::SetStyle()
{
    m_ui->configlistWidget->setFocusPolicy(Qt::NoFocus);
}

void Widget_Config::InitText()
{
    m_ui->configdefaultButton->setText(LoadStringFromID(871));
    m_ui->configsaveButton->setText(LoadStringFromID(870));
}

// Row 1, for example, shows texts 876 and 877. The list reports -1 when it has no current row; the
// range test then leaves the header alone instead of reading outside the table.
void Widget_Config::setCurrentWidget(int index)
{
    static const int kHeaders[][2] = {{872, 875}, {876, 877}, {878, 879}};
    if (index >= 0 && index < int(std::size(kHeaders))) {
        m_ui->configlabel->setText(LoadStringFromID(kHeaders[index][0]));
        m_ui->configlabel_2->setText(LoadStringFromID(kHeaders[index][1]));
    }
    m_ui->configstackedWidget->setCurrentIndex(index);
}

void Widget_Config::DefaultSet()
{
    // The page is found by pointer, so this does not depend on the page order. The other two pages
    // keep what the user entered.
    QWidget* shown = m_ui->configstackedWidget->currentWidget();
    if (shown == m_general)
        m_general->setDefault();
    else if (shown == m_file)
        m_file->setDefault();
    else if (shown == m_alarmSound)
        m_alarmSound->setDefault();
}

void Widget_Config::SaveSet()
{
    // Runs before anything is written, so a refused save changes no setting. With "300" in the
    // field, the field is set to 500 and the dialog stays unsaved; a second Save then passes. The
    // check ignores the alarm switch, because the threshold is stored whether the alarm is on or
    // off.
    if (m_file->diskFreeAlarm() < Widget_Config_File::MinDiskFreeAlarm) {
        m_file->setDiskFreeAlarmDefault();
        return;
    }
    TQAppSettings* settings = Model_ServiceLocator::getSettings();
    settings->languageCurrent.setValue(m_general->language());
    settings->logKeepingTime.setValue(m_general->LogKTime());
    // May be null; the tick then counts as off and an empty name is passed.
    const TQUser* user = Model_ServiceLocator::getCurUser();
    // Ticked, the current user gets a new automatic-login token; unticked,
    // every token is withdrawn.
    TQAutoLoginToken::choose(m_general->autologin() && user, user ? user->Name : QString());
    if (settings->bool_support_company_MUDREK) {
        // With this switch set, type 1 is stored whatever the file page's box shows.
        settings->recordType.setValue(1);
    } else if (m_file->RecordType() >= 0) {
        settings->recordType.setValue(m_file->RecordType());
    } else {
        // A type this build offers no entry for stays as stored.
        settings->recordType.setValue(settings->recordType.value());
    }
    settings->enableMultiSound.setValue(m_general->enableMultiSound());
    settings->autoOpenSound.setValue(m_general->enableAutoOpensound());
    settings->liveViewStatus.setValue(m_general->liveViewStatus());
    settings->autoLive.setValue(m_general->autoLiveStatus());
    settings->fileVideo.setValue(m_file->videoPath());
    settings->diskFree.setValue(m_file->diskFreeAlarm());
    settings->isSetDiskFree.setValue(m_file->isSetDiskFreeAlarm());
    settings->filePicture.setValue(m_file->picturePath());
    settings->fileReport.setValue(m_file->reportPath());
    settings->soundMotionDetection.setValue(m_alarmSound->motionPath());
    settings->soundVideoException.setValue(m_alarmSound->videoExceptionPath());
    settings->soundAlarmInput.setValue(m_alarmSound->alarmPath());
    // Written out before the signals below, so their receivers work with the new values.
    settings->sync();

    // Checked on every save with the option off, not only when the option has just changed.
    if (!m_general->enableMultiSound()) {
        if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
            hub->closeSound();
    }
    emit recordFilePathSwitchReq();
    emit triggerTimer();
    Msg() << LoadStringFromID(874);
}
