/*
 * Shows the folders, record type and disk-space threshold from the settings and lets the user edit
 * them. The getters read the widgets directly, so there is no second copy to keep in step. The
 * settings are only read here, for their stored and default values; storing is left to the dialog.
 * Signals from the folder boxes, the threshold field and the alarm switch each lead to a slot that
 * updates tooltips, warnings or the field's state. init() connects these signals last, so filling
 * the fields does not trigger the slots.
 */
#include "Widget_Config_File.h"

#include "DeviceImport.h"
#include "ui_Widget_Config_File.h"

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQLocalDiskInfo.h>
#include <TQTreeModel.h>

#include <TQLogging.h>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QToolTip>

namespace {

// Replaces whatever the box held, so the given entry becomes the current text that the path
// getters return.
void setOnlyEntry(QComboBox* box, const QString& entry)
{
    box->clear();
    box->addItem(entry);
    box->setToolTip(entry);
}

void chooseFolders(TqFileComboBox* box, const QString& title, const QString& startFolder)
{
    box->setFileMode(QFileDialog::Directory);
    box->setFileOption(QFileDialog::ShowDirsOnly);
    box->setTitle(title);
    box->setCurrentDir(startFolder);
}

// The folder itself, or for one not made yet (recording makes it) its
// nearest existing ancestor: the file system it will be made on.
QString existingFolder(const QString& path)
{
    // Made absolute first, since climbing from a relative path would end at "." instead of the
    // real root. If only /data exists, /data/rec/cam becomes /data/rec and then /data.
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).path();
        // The root is its own parent; without this test a root that does not exist would keep the
        // loop running forever.
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

} // namespace

Widget_Config_File::Widget_Config_File(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui_Widget_Config_File)
{
    m_ui->setupUi(this);
    // Must run before InitText(), which reads m_settings and would find it null.
    init();
    InitText();
}

Widget_Config_File::~Widget_Config_File()
{
    delete m_ui;
}

void Widget_Config_File::init()
{
    m_settings = Model_ServiceLocator::getSettings();
    m_defaultImportFolder = QDir::home().absoluteFilePath(*GlobalArg::programName());

    for (TqFileComboBox* box : {m_ui->configfilevideoBox, m_ui->configfilepictureBox, m_ui->reportFilebox,
                                m_ui->ImportFileBox, m_ui->ExportFileBox})
        box->setFixedWidth(320);
    setOnlyEntry(m_ui->configfilevideoBox, m_settings->fileVideo.value());
    setOnlyEntry(m_ui->configfilepictureBox, m_settings->filePicture.value());
    setOnlyEntry(m_ui->reportFilebox, m_settings->fileReport.value());
    setOnlyEntry(m_ui->ImportFileBox, m_defaultImportFolder);
    setOnlyEntry(m_ui->ExportFileBox, m_defaultImportFolder);

    // The casts give the different widget types one common type, which the braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(m_ui->ImportBtn), static_cast<QWidget*>(m_ui->ImportFileBox),
                       static_cast<QWidget*>(m_ui->ExportBtn), static_cast<QWidget*>(m_ui->ExportFileBox),
                       static_cast<QWidget*>(m_ui->label_2), static_cast<QWidget*>(m_ui->label_3)})
        w->hide();

    // Called directly to set the tooltips. sender() is null in this call, so it returns before the
    // checks of the recordings folder.
    doComboBoxTextChanged();

    chooseFolders(m_ui->configfilevideoBox, LoadStringFromID(898), m_settings->fileVideo.value());
    chooseFolders(m_ui->configfilepictureBox, LoadStringFromID(899), m_settings->filePicture.value());
    chooseFolders(m_ui->reportFilebox, LoadStringFromID(2114), m_settings->fileReport.value());
    chooseFolders(m_ui->ImportFileBox, QStringLiteral("Import file path"), m_defaultImportFolder);
    chooseFolders(m_ui->ExportFileBox, QStringLiteral("Export file path"), m_defaultImportFolder);

    // Set after the call above, which ticks the box; in the other order a stored "off" would show
    // as on. StateChangeRes is not connected yet, so the field is enabled or disabled by hand.
    const bool alarmOn = m_settings->isSetDiskFree.value();
    m_ui->m_DiskFreecheckBox->setChecked(alarmOn);
    m_ui->lineEdit->setText(QString::number(m_settings->diskFree.value()));
    m_ui->lineEdit->setEnabled(alarmOn);

    using Chosen = void (TqFileComboBox::*)();
    // The pointer type selects the currentTextChanged without arguments, not the one of QComboBox
    // that passes the text.
    const Chosen chosen = &TqFileComboBox::currentTextChanged;
    connect(m_ui->configfilevideoBox, chosen, this, &Widget_Config_File::doComboBoxTextChanged);
    connect(m_ui->configfilepictureBox, chosen, this, &Widget_Config_File::doComboBoxTextChanged);
    connect(m_ui->reportFilebox, chosen, this, &Widget_Config_File::doComboBoxTextChanged);
    // textEdited reports typing only. A setText() from code does not emit it, so the tooltip shown
    // by setDiskFreeAlarmDefault is not cleared by the slot.
    connect(m_ui->lineEdit, &QLineEdit::textEdited, this, &Widget_Config_File::dotextEditedResponse);
    connect(m_ui->m_DiskFreecheckBox, &QCheckBox::stateChanged, this, &Widget_Config_File::StateChangeRes);
}

void Widget_Config_File::InitText()
{
    m_ui->videolabel->setText(LoadStringFromID(890));
    m_ui->picturelabel->setText(LoadStringFromID(893));
    m_ui->m_labReportFile->setText(LoadStringFromID(2115));
    m_ui->RecordType->setText(LoadStringFromID(1834));
    m_ui->m_DiskFreecheckBox->setText(LoadStringFromID(891));
    m_ui->label->setText(LoadStringFromID(892));

    m_ui->RecordTypeCombox->clear();
    m_ui->RecordTypeCombox->addItem(QStringLiteral("rf"));
    // The only entry is index 0, so a stored 0 selects it. A stored 1 selects nothing,
    // RecordType() returns -1, and the dialog then keeps the stored type.
    const int stored = m_settings->recordType.value();
    m_ui->RecordTypeCombox->setCurrentIndex(stored == 0 ? 0 : -1);

    // Hiding the row does not empty it: reportPath() still returns the stored folder, so a save
    // writes the same value back.
    const bool reports = m_settings->bool_support_company_VUPO;
    m_ui->m_labReportFile->setVisible(reports);
    m_ui->reportFilebox->setVisible(reports);
}

QString Widget_Config_File::videoPath() const { return m_ui->configfilevideoBox->currentText(); }
QString Widget_Config_File::picturePath() const { return m_ui->configfilepictureBox->currentText(); }
QString Widget_Config_File::reportPath() const { return m_ui->reportFilebox->currentText(); }
int Widget_Config_File::RecordType() const { return m_ui->RecordTypeCombox->currentIndex(); }

// Empty text, "12x" and a number too large for an int all give 0. That is below the minimum, so
// the dialog's save treats them like a threshold that is too small.
int Widget_Config_File::diskFreeAlarm() const
{
    bool ok = false;
    const int value = m_ui->lineEdit->text().toInt(&ok, 10);
    return ok ? value : 0;
}

bool Widget_Config_File::isSetDiskFreeAlarm() const
{
    return m_ui->m_DiskFreecheckBox->checkState() == Qt::Checked;
}

// An empty text hides a tooltip that is still showing.
void Widget_Config_File::showFieldTip(const QString& text)
{
    QToolTip::showText(m_ui->lineEdit->mapToGlobal(QPoint(0, 0)), text, m_ui->lineEdit);
}

void Widget_Config_File::setDiskFreeAlarmDefault()
{
    m_ui->lineEdit->setFocus();
    showFieldTip(LoadStringFromID(894));
    m_ui->lineEdit->clear();
    m_ui->lineEdit->setText(QString::number(MinDiskFreeAlarm));
}

void Widget_Config_File::setDefault()
{
    setOnlyEntry(m_ui->configfilevideoBox, m_settings->fileVideo.defaultValue());
    setOnlyEntry(m_ui->configfilepictureBox, m_settings->filePicture.defaultValue());
    setOnlyEntry(m_ui->reportFilebox, m_settings->fileReport.defaultValue());
    setOnlyEntry(m_ui->ImportFileBox, m_defaultImportFolder);
    setOnlyEntry(m_ui->ExportFileBox, m_defaultImportFolder);
    m_ui->lineEdit->setText(QString::number(m_settings->diskFree.defaultValue()));
    // Comes after the folder boxes, because a change signal from one of them ticks this box.
    m_ui->m_DiskFreecheckBox->setChecked(m_settings->isSetDiskFree.defaultValue());
}

void Widget_Config_File::doComboBoxTextChanged()
{
    for (QComboBox* box : {static_cast<QComboBox*>(m_ui->configfilevideoBox),
                           static_cast<QComboBox*>(m_ui->configfilepictureBox),
                           static_cast<QComboBox*>(m_ui->reportFilebox)})
        box->setToolTip(box->currentText());
    m_ui->ImportFileBox->setToolTip(m_defaultImportFolder);
    m_ui->ExportFileBox->setToolTip(m_defaultImportFolder);

    // Choosing any folder switches the disk-space alarm on.
    m_ui->m_DiskFreecheckBox->setChecked(true);

    // Only a change of the recordings folder goes on; a change of the other two folders ends here.
    if (sender() != m_ui->configfilevideoBox)
        return;
    TqFileComboBox* video = m_ui->configfilevideoBox;
    // The recordings folder cannot change while local playback is open. The stored folder is put
    // back in front and selected, and the space check below then looks at that one.
    if (TQTreeModel::getInstance()->localPlaybackOpen) {
        Msg() << LoadStringFromID(895);
        video->insertItem(0, m_settings->fileVideo.value());
        video->setCurrentIndex(0);
    }
    const quint64 free =
        video->currentText().isEmpty() ? 0 : TQLocalDiskInfo::getDiskFreeSpace(existingFolder(video->currentText()));
    // Uses the stored threshold, not the one being typed. With 500 stored, 499 free gives the
    // warning and 500 does not. Free space of 0, which an empty path also gives, is passed over.
    // The test for a positive threshold comes before the cast, since a negative number would turn
    // into a huge unsigned one.
    const int threshold = m_settings->diskFree.value();
    if (free != 0 && threshold > 0 && free < quint64(threshold))
        Msg() << LoadStringFromID(896);
}

// Only advises and leaves the text as typed: "abc" brings up text 897, "499" text 894, and "500"
// clears the tooltip. The minimum is enforced when the dialog saves.
void Widget_Config_File::dotextEditedResponse(const QString& freeDisk)
{
    m_ui->lineEdit->setFocus();
    bool ok = false;
    const int value = freeDisk.toInt(&ok, 10);
    if (!ok)
        showFieldTip(LoadStringFromID(897));
    else if (value < MinDiskFreeAlarm)
        showFieldTip(LoadStringFromID(894));
    else
        showFieldTip(QString());
}

void Widget_Config_File::StateChangeRes(int state)
{
    if (state == Qt::Checked) {
        m_ui->lineEdit->setEnabled(true);
    } else if (state == Qt::Unchecked) {
        // Switched off, the field can no longer be corrected by typing, yet the dialog checks it
        // on every save. A leftover "20" is therefore raised to 500 here; a value of 500 or more
        // stays.
        m_ui->lineEdit->setEnabled(false);
        if (diskFreeAlarm() < MinDiskFreeAlarm)
            m_ui->lineEdit->setText(QString::number(MinDiskFreeAlarm));
    }
}

void Widget_Config_File::OnImportBtnClicked()
{
    // The database is named like the settings file, in lower case: on a
    // file system that tells cases apart the program's own spelling would
    // never find it.
    const QString file = QDir(m_ui->ImportFileBox->currentText())
                             .absoluteFilePath(GlobalArg::programName()->toLower() + QStringLiteral(".db"));
    if (QFileInfo::exists(file))
        ImportDeviceInfor(file);
    else
        Msg() << QStringLiteral("No such file!");
}

void Widget_Config_File::OnExportBtnClicked()
{
    qCDebug(lcLocalSettings) << "Export path" << m_ui->ExportFileBox->currentText();
}

// A file whose TDevice table is empty also gives true; false means that opening the file or its
// query failed, and prepare() is then skipped.
bool Widget_Config_File::ImportDeviceInfor(const QString& path)
{
    DeviceImport::Devices devices;
    if (!DeviceImport::read(path, &devices))
        return false;
    DeviceImport::prepare(&devices);
    // What the prepared devices become here is not settled yet; they go.
    return true;
}
