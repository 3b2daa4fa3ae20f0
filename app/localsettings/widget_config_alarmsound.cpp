/*
 * Shows one sound file per alarm kind and plays a chooser's first entry when its horn button is
 * clicked. init() fetches m_settings and fills the choosers before CreateConnection() wires them,
 * so the filling reaches no slot. The three horn slots all go through playTest(), which uses a
 * single player channel and sets m_testPlayed; the destructor reads that flag to decide whether to
 * stop the channel. The path getters read the choosers and setDefault() refills them, and neither
 * writes a setting.
 */
#include "widget_config_alarmsound.h"

#include "ui_widget_config_alarmsound.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <SoundPlayer.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

namespace {

void setOnlyEntry(QComboBox* box, const QString& entry)
{
    // addItem() appends, so without the clear an older entry would stay first, and alarmPath() and
    // playTest() read entry 0.
    box->clear();
    box->addItem(entry);
    box->setToolTip(entry);
}

QString storedOrDefault(const TQAppSettingItem<QString>& item)
{
    // An empty stored path counts as not set. The default is only returned here, not written back
    // to the settings.
    const QString stored = item.value();
    return stored.isEmpty() ? item.defaultValue() : stored;
}

} // namespace

widget_config_alarmsound::widget_config_alarmsound(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_widget_config_alarmsound)
{
    m_ui->setupUi(this);
    init();
    CreateConnection();
    InitText();
}

widget_config_alarmsound::~widget_config_alarmsound()
{
    // A page on which no test was played leaves the player alone. The flag is not reset when a
    // sound ends by itself, so the channel may already be silent here.
    if (m_testPlayed)
        TQSeam<SoundPlayer>::one().stop(TestSoundChannel);
    delete m_ui;
}

void widget_config_alarmsound::init()
{
    m_settings = Model_ServiceLocator::getSettings();
    m_ui->m_pCapture_record_savePath->hide();
    m_ui->alarm_savepath->hide();

    const QString motion = storedOrDefault(m_settings->soundMotionDetection);
    const QString video = storedOrDefault(m_settings->soundVideoException);
    const QString alarm = storedOrDefault(m_settings->soundAlarmInput);
    const QList<QPair<TqFileComboBox*, QString>> files{
        {m_ui->configsoundmotionBox, motion}, {m_ui->configsoundvideoBox, video}, {m_ui->configsoundalarmBox, alarm}};
    for (const auto& [box, file] : files) {
        box->setFixedWidth(420);
        setOnlyEntry(box, file);
    }

    TqFileComboBox* saveFolder = m_ui->m_pCapture_record_savePath;
    saveFolder->setFixedWidth(450);
    setOnlyEntry(saveFolder, alarm);
    // In QFileDialog, ShowDirsOnly takes effect only together with the Directory mode, so the two
    // are set as a pair.
    saveFolder->setFileMode(QFileDialog::Directory);
    saveFolder->setFileOption(QFileDialog::ShowDirsOnly);
    saveFolder->setTitle(LoadStringFromID(1386));
    saveFolder->setCurrentDir(alarm);

    for (QPushButton* horn : {m_ui->hornButton_1, m_ui->hornButton_2, m_ui->hornButton_3}) {
        horn->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("config-horn"))));
        horn->setIconSize(QSize(18, 18));
    }

    const QList<QPair<TqFileComboBox*, int>> titles{
        {m_ui->configsoundmotionBox, 1387}, {m_ui->configsoundvideoBox, 1388}, {m_ui->configsoundalarmBox, 1389}};
    for (const auto& [box, title] : titles) {
        // Limits the choice to one file that exists already.
        box->setFileMode(QFileDialog::ExistingFile);
        box->setNameFilter(LoadStringFromID(1390));
        box->setTitle(LoadStringFromID(title));
    }

    for (QHBoxLayout* row : {m_ui->horizontalLayout, m_ui->horizontalLayout_2, m_ui->horizontalLayout_3})
        row->setSpacing(9);
}

// Public, so it may be called again after the constructor has done so. Qt::UniqueConnection
// refuses the repeated connections; without it a second call would make one click run its slot
// twice.
void widget_config_alarmsound::CreateConnection()
{
    connect(m_ui->hornButton_1, &QPushButton::clicked, this, &widget_config_alarmsound::playmotionsound,
            Qt::UniqueConnection);
    connect(m_ui->hornButton_2, &QPushButton::clicked, this, &widget_config_alarmsound::playvideosound,
            Qt::UniqueConnection);
    connect(m_ui->hornButton_3, &QPushButton::clicked, this, &widget_config_alarmsound::playalarmsound,
            Qt::UniqueConnection);
    connect(m_ui->m_pCapture_record_savePath, qOverload<const QString&>(&QComboBox::currentTextChanged), this,
            &widget_config_alarmsound::currentIndexChangedRes, Qt::UniqueConnection);
}

void widget_config_alarmsound::InitText()
{
    m_ui->sound_motionlabel->setText(LoadStringFromID(1382));
    m_ui->sound_videolabel->setText(LoadStringFromID(1383));
    m_ui->sound_alarmlabel->setText(LoadStringFromID(1384));
    m_ui->alarm_savepath->setText(LoadStringFromID(1385));
}

QString widget_config_alarmsound::motionPath() const { return m_ui->configsoundmotionBox->currentText(); }
QString widget_config_alarmsound::videoExceptionPath() const { return m_ui->configsoundvideoBox->currentText(); }
QString widget_config_alarmsound::alarmPath() const { return m_ui->configsoundalarmBox->itemText(0); }

QString widget_config_alarmsound::alarmCaptureRecordSavepath() const
{
    return m_ui->m_pCapture_record_savePath->currentText();
}

void widget_config_alarmsound::setDefault()
{
    // Replaces whatever the chooser holds with the default, even when another file is stored.
    setOnlyEntry(m_ui->configsoundmotionBox, m_settings->soundMotionDetection.defaultValue());
    setOnlyEntry(m_ui->configsoundvideoBox, m_settings->soundVideoException.defaultValue());
    setOnlyEntry(m_ui->configsoundalarmBox, m_settings->soundAlarmInput.defaultValue());
    // Emptied, not given a default: alarmCaptureRecordSavepath() returns an empty string after
    // this.
    m_ui->m_pCapture_record_savePath->clear();
}

void widget_config_alarmsound::playmotionsound() { playTest(m_ui->configsoundmotionBox); }
void widget_config_alarmsound::playvideosound() { playTest(m_ui->configsoundvideoBox); }
void widget_config_alarmsound::playalarmsound() { playTest(m_ui->configsoundalarmBox); }

void widget_config_alarmsound::currentIndexChangedRes(const QString&) {}

// Plays what the chooser holds, not what the settings hold, so a file can be heard before it is
// stored.
void widget_config_alarmsound::playTest(TqFileComboBox* chooser)
{
    SoundPlayer& player = TQSeam<SoundPlayer>::one();
    // Returns before m_testPlayed is set, so the destructor has nothing to stop.
    if (!player.isAvailable())
        return;
    // One channel: a new test stops the one before, and the page stops the
    // last when it goes, so tests never pile up or outlive the dialog.
    player.play(TestSoundChannel, chooser->itemText(0));
    m_testPlayed = true;
}
