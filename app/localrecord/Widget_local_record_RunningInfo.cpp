/*
 * Edits the loop recording settings and the list of save paths, and starts or stops the ticked
 * channels of a status table. The constructor builds the widgets, fills them from the settings and
 * the tree model, and connects the signals last. Changed settings and row ticks stay in the
 * widgets until OnSave stores them and emits StopOrStartRecord. A folder is changed through one
 * chooser at a time, placed over a cell of the disk table and tracked in m_chooser until
 * closeChooser removes it. A timer refreshes the disk sizes while the page shows.
 */
#include "Widget_local_record_RunningInfo.h"

#include "QTableDiskDelegate.h"
#include "TQLocalRecordFileMng.h"
#include "TQLocalRecordRunningInfoModel.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQCurUserRight.h>
#include <TQTreeModel.h>
#include <TqFileComboBox.h>
#include <TqTableView.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimerEvent>
#include <QToolTip>
#include <QVBoxLayout>

// CreateWidget has to run first, as the lines after it use the pointers it sets. The signals are
// connected after the fields are filled, so loading the values does not call the slots.
Widget_local_record_RunningInfo::Widget_local_record_RunningInfo(QWidget* parent, TQLocalRecordRunningInfoModel* model)
    : QFrame(parent)
    , m_model(model ? model : TQLocalRecordRunningInfoModel::getInstance())
{
    CreateWidget();
    m_pBtnShowOrHide->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("hide-down"))));
    m_pBtnShowOrHide->setObjectName(QStringLiteral("showorhide"));

    TQAppSettings* settings = TQAppSettings::instance();
    m_pCheckLoop->setChecked(settings->localRecordSaveIsCover.value());
    m_pChkAutoDel->setChecked(settings->localRecordAutoCover.value());
    m_pEditDurationDay->setEnabled(m_pCheckLoop->isChecked());
    // Letters and numbers above 999 are refused while typing, but an empty field passes as
    // unfinished input, so OnSave still has to check the text.
    m_pEditDurationDay->setValidator(new QIntValidator(1, 999, m_pEditDurationDay));
    m_pEditDurationDay->setText(QString::number(settings->localRecordDurationDays.value()));

    TQTreeModel::getInstance()->toSaveVideoPathTableWidget(m_pTableDisk);
    m_pTableDisk->verticalHeader()->hide();
    m_pTableDisk->horizontalHeader()->show();
    m_pTableDisk->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_pTableDisk->horizontalHeader()->setStretchLastSection(true);
    m_pTableDisk->setShowGrid(false);
    m_pTableDisk->setFocusPolicy(Qt::NoFocus);
    m_pTableDisk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTableDisk->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTableDisk->setSelectionBehavior(QAbstractItemView::SelectRows);

    m_pTableInfo->verticalHeader()->hide();
    m_pTableInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTableInfo->setShowGrid(true);
    m_pTableInfo->setFocusPolicy(Qt::NoFocus);
    m_pTableInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTableInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTableInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTableInfo->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_pTableInfo->horizontalHeader()->setStretchLastSection(true);
    m_pTableInfo->verticalHeader()->setCascadingSectionResizes(true);
    // The view takes ownership of neither the model nor the delegate; both must outlive it.
    m_pTableInfo->setModel(m_model);
    m_pTableInfo->setItemDelegate(QTableDiskDelegate::getInstance());

    // The box sits over the title of column 0, 7 pixels from the header's
    // top; the header keeps as much room below it, or the style's shorter
    // header cuts the box off.
    m_headerBox = new QCheckBox(m_pTableDisk->horizontalHeader());
    m_headerBox->setGeometry(10, 7, 16, 16);
    m_pTableDisk->horizontalHeader()->setMinimumHeight(7 + 16 + 7);
    // Called by hand to set the header box from the rows just loaded, because cellChanged is not
    // connected yet.
    OnDiskItemCheckeChanged(0, 0);

    CreateConnection();
    InitText();
}

Widget_local_record_RunningInfo::~Widget_local_record_RunningInfo()
{
    TQTreeModel::getInstance()->WriteSaveVideoPath();
}

// The first refresh runs at once, as the timer's first tick is 3 seconds away. Starting a basic
// timer that already runs restarts it, so a repeated show event does not leave two running.
void Widget_local_record_RunningInfo::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    TQTreeModel::getInstance()->refreshSpaceCells(m_pTableDisk);
    // A recording fills its volume by a few MB a minute; the sizes show it
    // within seconds.
    m_spaceTimer.start(3000, this);
}

void Widget_local_record_RunningInfo::hideEvent(QHideEvent* event)
{
    m_spaceTimer.stop();
    QFrame::hideEvent(event);
}

void Widget_local_record_RunningInfo::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_spaceTimer.timerId()) {
        QFrame::timerEvent(event);
        return;
    }
    TQTreeModel::getInstance()->refreshSpaceCells(m_pTableDisk);
}

void Widget_local_record_RunningInfo::CreateWidget()
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);

    m_pGroupBoxDisk = new QGroupBox(this);
    auto* disk = new QVBoxLayout(m_pGroupBoxDisk);
    auto* loop = new QHBoxLayout;
    m_pCheckLoop = new QCheckBox(m_pGroupBoxDisk);
    loop->addWidget(m_pCheckLoop);
    loop->addSpacing(40);
    auto* label = new QLabel(m_pGroupBoxDisk);
    m_pEditDurationDay = new QLineEdit(m_pGroupBoxDisk);
    m_pEditDurationDay->setFixedWidth(30);
    auto* label2 = new QLabel(m_pGroupBoxDisk);
    m_labels[0] = label;
    m_labels[1] = label2;
    m_pChkAutoDel = new QCheckBox(m_pGroupBoxDisk);
    loop->addWidget(label);
    loop->addWidget(m_pEditDurationDay);
    loop->addWidget(label2);
    loop->addWidget(m_pChkAutoDel);
    loop->addStretch();
    disk->addLayout(loop);
    m_pTableDisk = new QTableWidget(m_pGroupBoxDisk);
    disk->addWidget(m_pTableDisk);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    m_pBtnSave = new QPushButton(m_pGroupBoxDisk);
    saveRow->addWidget(m_pBtnSave);
    saveRow->addSpacing(50);
    disk->addLayout(saveRow);
    page->addWidget(m_pGroupBoxDisk);

    m_pBtnShowOrHide = new QPushButton(this);
    m_pBtnShowOrHide->setFixedHeight(16);
    m_pBtnShowOrHide->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    page->addWidget(m_pBtnShowOrHide);

    m_pGroupBoxInfo = new QGroupBox(this);
    auto* info = new QVBoxLayout(m_pGroupBoxInfo);
    m_pTableInfo = new TqTableView(m_pGroupBoxInfo);
    info->addWidget(m_pTableInfo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_pBtnStart = new QPushButton(m_pGroupBoxInfo);
    m_pBtnStop = new QPushButton(m_pGroupBoxInfo);
    buttons->addWidget(m_pBtnStart);
    buttons->addWidget(m_pBtnStop);
    buttons->addSpacing(50);
    info->addLayout(buttons);
    // The stretch of 1 gives the spare height to the status table, including the room that is
    // freed when the disk group is hidden.
    page->addWidget(m_pGroupBoxInfo, 1);
}

void Widget_local_record_RunningInfo::CreateConnection()
{
    connect(m_pBtnShowOrHide, &QPushButton::clicked, this, &Widget_local_record_RunningInfo::OnShowOrHideDisk);
    connect(m_pBtnSave, &QPushButton::clicked, this, &Widget_local_record_RunningInfo::OnSave);
    connect(m_pBtnStart, &QPushButton::clicked, this, &Widget_local_record_RunningInfo::OnStartCheckedRecord);
    connect(m_pBtnStop, &QPushButton::clicked, this, &Widget_local_record_RunningInfo::OnStopCheckedRecord);
    connect(m_pTableDisk, &QTableWidget::cellChanged, this, &Widget_local_record_RunningInfo::OnDiskItemCheckeChanged);
    connect(m_pTableDisk, &QTableWidget::itemDoubleClicked, this,
            &Widget_local_record_RunningInfo::OnDiskItemDoubleClick);
    connect(m_pTableDisk, &QTableWidget::currentItemChanged, this,
            &Widget_local_record_RunningInfo::currentItemChangedRes);
    // Uses clicked, not stateChanged: OnDiskItemCheckeChanged sets this box from code, and that
    // must not tick or untick the rows in turn.
    connect(m_headerBox, &QCheckBox::clicked, this, &Widget_local_record_RunningInfo::OnCheckDisk);
    connect(m_pCheckLoop, &QCheckBox::stateChanged, this, &Widget_local_record_RunningInfo::OnLoopStateChanged);
    connect(m_pTableInfo->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Widget_local_record_RunningInfo::onHeaderClicked);
    if (TQLocalRecordFileMng* files = TQLocalRecordFileMng::getInstance())
        connect(this, &Widget_local_record_RunningInfo::StopOrStartRecord, files,
                &TQLocalRecordFileMng::dirFullNoRecordChanege);
}

void Widget_local_record_RunningInfo::InitText()
{
    m_pGroupBoxDisk->setTitle(LoadStringFromID(1261));
    m_pCheckLoop->setText(LoadStringFromID(1262));
    // The array holds plain QWidget pointers; the cast holds because CreateWidget puts a QLabel in
    // both places.
    static_cast<QLabel*>(m_labels[0])->setText(LoadStringFromID(1263));
    static_cast<QLabel*>(m_labels[1])->setText(LoadStringFromID(1264));
    m_pChkAutoDel->setText(LoadStringFromID(2125));
    m_pBtnSave->setText(LoadStringFromID(1265));
    m_pGroupBoxInfo->setTitle(LoadStringFromID(1266));
    m_pBtnStart->setText(LoadStringFromID(1267));
    m_pBtnStop->setText(LoadStringFromID(1268));
}

void Widget_local_record_RunningInfo::OnShowOrHideDisk()
{
    const bool hide = m_pGroupBoxDisk->isVisible();
    m_pGroupBoxDisk->setVisible(!hide);
    m_pBtnShowOrHide->setIcon(
        QIcon(Model_IconProvider::GetByName(hide ? QStringLiteral("show-up") : QStringLiteral("hide-down"))));
}

void Widget_local_record_RunningInfo::OnLoopStateChanged() { m_pEditDurationDay->setEnabled(m_pCheckLoop->isChecked()); }

// A click on a tristate box steps from unchecked to partial to checked and back to unchecked.
// Partial therefore counts as a wish to tick: from no row ticked the click gives partial, and
// every row gets ticked. Each row that changes fires cellChanged, so OnDiskItemCheckeChanged
// recounts and sets the header box to its final state.
void Widget_local_record_RunningInfo::OnCheckDisk()
{
    const Qt::CheckState state = m_headerBox->checkState();
    m_headerBox->setTristate(false);
    const Qt::CheckState rows = state == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < m_pTableDisk->rowCount(); ++i)
        if (QTableWidgetItem* item = m_pTableDisk->item(i, 0))
            item->setCheckState(rows);
}

// Recounts all rows whichever one changed. With 3 rows, 2 ticked give partial and 3 give checked.
// An empty table gives unchecked, because the test for 0 comes before the comparison with the row
// count.
void Widget_local_record_RunningInfo::OnDiskItemCheckeChanged(int, int column)
{
    if (column != 0 || !m_headerBox)
        return;
    int checked = 0;
    const int rows = m_pTableDisk->rowCount();
    for (int i = 0; i < rows; ++i)
        if (QTableWidgetItem* item = m_pTableDisk->item(i, 0); item && item->checkState() == Qt::Checked)
            ++checked;
    m_headerBox->setTristate(true);
    m_headerBox->setCheckState(checked == 0 ? Qt::Unchecked : checked == rows ? Qt::Checked : Qt::PartiallyChecked);
}

// Opens a folder chooser over a path cell. It needs the schedule right, no open local playback,
// and a row other than the one the tree model reports as the current save path.
void Widget_local_record_RunningInfo::OnDiskItemDoubleClick(QTableWidgetItem* item)
{
    if (!item || item->column() != 1)
        return;
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!rights || !rights->isPermissionLocalRecordSchedule())
        return;
    TQTreeModel* tree = TQTreeModel::getInstance();
    if (tree->localPlaybackOpen) {
        Msg() << LoadStringFromID(1257);
        return;
    }
    if (item->row() == tree->getCurVideoSavePathIndex()) {
        Msg() << LoadStringFromID(1258);
        return;
    }
    // There is one m_chooser pointer, so a chooser still open in another row is closed first and
    // its folder kept in its own cell.
    closeChooser(nullptr);
    m_chooser = new TqFileComboBox(m_pTableDisk);
    m_chooser->addItem(item->text());
    m_chooser->setTitle(LoadStringFromID(1259));
    m_chooser->setFileMode(QFileDialog::Directory);
    m_chooser->setFileOption(QFileDialog::ShowDirsOnly);
    m_chooser->setCurrentDir(item->text());
    // Connected after the cell's own text is added, so filling the chooser does not write back to
    // the table.
    connect(m_chooser, &QComboBox::currentTextChanged, this, &Widget_local_record_RunningInfo::currentIndexChangedRes);
    m_pTableDisk->setCellWidget(item->row(), 1, m_chooser);
}

// Writes to the current item, which is the double-clicked cell while its chooser is open. The
// cellChanged this fires is for column 1, which the header count ignores.
void Widget_local_record_RunningInfo::currentIndexChangedRes(const QString& folder)
{
    if (QTableWidgetItem* item = m_pTableDisk->currentItem())
        item->setText(folder);
}

// Finds the chooser's row by looking for its widget in column 1. A null item means the cell of
// that row receives the text. The text is read before removeCellWidget, which also disposes of the
// chooser; the pointer is then cleared so that nothing uses it afterwards.
void Widget_local_record_RunningInfo::closeChooser(QTableWidgetItem* item)
{
    if (!m_chooser)
        return;
    for (int row = 0; row < m_pTableDisk->rowCount(); ++row)
        if (m_pTableDisk->cellWidget(row, 1) == m_chooser) {
            if (QTableWidgetItem* cell = item ? item : m_pTableDisk->item(row, 1))
                cell->setText(m_chooser->currentText());
            m_pTableDisk->removeCellWidget(row, 1);
            break;
        }
    m_chooser = nullptr;
}

// Closes the chooser when the selection leaves its cell. The previous item is passed on because
// the table's current item is already the new one.
void Widget_local_record_RunningInfo::currentItemChangedRes(QTableWidgetItem* current, QTableWidgetItem* previous)
{
    if (!previous || previous == current || previous->column() != 1 || !m_chooser || !m_chooser->isVisible())
        return;
    if (m_pTableDisk->cellWidget(previous->row(), 1) == m_chooser)
        closeChooser(previous);
}

// The number of days is checked before anything is stored, so a field that holds no number leaves
// the settings and the paths as they were.
void Widget_local_record_RunningInfo::OnSave()
{
    bool number = false;
    const int days = m_pEditDurationDay->text().toInt(&number, 10);
    if (!number) {
        m_pEditDurationDay->setFocus();
        QToolTip::showText(m_pEditDurationDay->mapToGlobal(QPoint(0, 0)), LoadStringFromID(1260), m_pEditDurationDay);
        return;
    }
    // Brings the folder of an open chooser into its cell before the rest is saved.
    closeChooser(nullptr);
    TQAppSettings* settings = TQAppSettings::instance();
    settings->localRecordSaveIsCover.setValue(m_pCheckLoop->isChecked());
    settings->localRecordAutoCover.setValue(m_pChkAutoDel->isChecked());
    settings->localRecordDurationDays.setValue(days);
    TQTreeModel* tree = TQTreeModel::getInstance();
    // The table row doubles as the index of the path in the tree model, so the rows must keep the
    // order in which they were loaded.
    for (int i = 0; i < m_pTableDisk->rowCount(); ++i)
        if (QTableWidgetItem* item = m_pTableDisk->item(i, 0))
            tree->modifyLocalVideoSavePathState(i, item->checkState());
    // Emitted after the settings are stored, so a directly connected receiver that reads them
    // finds the new values.
    emit StopOrStartRecord(m_pCheckLoop->isChecked());
    Msg() << LoadStringFromID(844);
}

void Widget_local_record_RunningInfo::OnStartCheckedRecord() { m_model->StartCheckedRecord(); }

void Widget_local_record_RunningInfo::OnStopCheckedRecord() { m_model->StopCheckedRecord(); }

// A click on the first column ticks every channel unless all are ticked already, in which case it
// unticks them; a partly ticked table becomes fully ticked. The header state is set from a fresh
// count after the rows have changed.
void Widget_local_record_RunningInfo::onHeaderClicked(int section)
{
    if (section != 0)
        return;
    // The ticks as they are, not the header's last picture: the schedule
    // page's tree ticks channels too.
    const bool allTicked = m_model->GetChannelCheckState() == 1;
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_model->setData(m_model->index(row, 0), allTicked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    m_model->SetCheckState(m_model->GetChannelCheckState());
}
