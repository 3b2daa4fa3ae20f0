/*
 * Lets a user with the right edit what each alarm kind of a strategy sets off, and passes the
 * shown strategy to the channel tree. A click in the list leads to itemClickRes, which fetches the
 * strategy's configurations from the store into m_shown and fills the three panels.
 * SaveConcreteStrategy goes the other way: it checks the fields, writes them into those same
 * objects, has the store save them and copies the sound switches to the devices. List rows and the
 * store's strategies must keep the same order, because the row number is the store's index.
 */
#include "Widget_AlarmConfig.h"

#include "AlarmSaveCheck.h"
#include "TQAlarmConfig.h"
#include "TQAlarmConfigModelMng.h"
#include "TQAlarmConfigStrategy.h"

#include <CXmlLanguage.h>
#include <TQCheckRoleDelegate.h>
#include <DevMsgDistributor.h>
#include <Dialog_Base.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAlarmSoundConfig.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQUsersModel.h>
#include <TqFileComboBox.h>
#include <Widget_ConfirmBox.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The result of exec() is handed on unchanged; delStraTegy goes ahead only when it is 0.
int askWithConfirmBox(const QString& question)
{
    Dialog_Base dialog(new Widget_ConfirmBox(question, nullptr, false), LoadStringFromID(1633));
    dialog.activateWindow();
    return dialog.exec();
}

// A minutes field in its row: caption, field, unit.
QLineEdit* minutesRow(QWidget* panel, QGridLayout* grid, int row, int caption, QLabel** unitOut = nullptr)
{
    auto* box = new QHBoxLayout;
    box->setSpacing(2);
    auto* label = new QLabel(LoadStringFromID(caption), panel);
    auto* field = new QLineEdit(panel);
    field->setFixedWidth(70);
    // The validator blocks letters and numbers above 10, yet lets a field be emptied or hold 0
    // while typing, which is why saving checks the texts again.
    field->setValidator(new QIntValidator(1, 10, field));
    auto* unit = new QLabel(LoadStringFromID(856), panel);
    box->addWidget(label);
    box->addWidget(field);
    box->addWidget(unit);
    box->addStretch();
    grid->addLayout(box, row, 1);
    if (unitOut)
        *unitOut = unit;
    return field;
}

QCheckBox* box(QWidget* panel, int text)
{
    auto* b = new QCheckBox(LoadStringFromID(text), panel);
    b->setFixedWidth(150);
    return b;
}

TqFileComboBox* soundRow(QWidget* panel, QGridLayout* grid, int row)
{
    auto* caption = new QLabel(LoadStringFromID(841), panel);
    caption->setFixedWidth(110);
    // Both widgets start hidden, yet the selector still carries the sound path from
    // intiShowStrategy to SaveConcreteStrategy.
    caption->hide();
    auto* selector = new TqFileComboBox(panel);
    selector->setFixedWidth(200);
    selector->hide();
    grid->addWidget(caption, row, 0);
    grid->addWidget(selector, row, 1);
    return selector;
}

} // namespace

Widget_AlarmConfig::Widget_AlarmConfig(QWidget* parent, TQAlarmConfigModelMng* store)
    : QFrame(parent), m_store(store ? store : TQAlarmConfigModelMng::getInstance()), m_ask(askWithConfirmBox)
{
    setObjectName(QStringLiteral("Widget_AlarmConfig"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setHostWindow(parent);
    // The order counts: init fills the panels createWidget made, and CreateConnect follows so that
    // this first filling runs no slot.
    createWidget();
    init();
    setStyle();
    CreateConnect();
    // Comes after init, since the minutes fields depend on the boxes it has checked.
    setAllDisable(!hasRight());
    InitText();
}

Widget_AlarmConfig::~Widget_AlarmConfig() = default;

bool Widget_AlarmConfig::hasRight() const
{
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    return rights && rights->isPermissionAlrmConfig();
}

void Widget_AlarmConfig::createWidget()
{
    auto* page = new QHBoxLayout(this);
    page->setObjectName(QStringLiteral("horizontalLayout_3"));
    page->setSpacing(8);
    page->setContentsMargins(4, 4, 4, 4);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("m_pTreeView"));
    m_tree->setFixedWidth(210);
    page->addWidget(m_tree);

    auto* strategies = new QVBoxLayout;
    strategies->setObjectName(QStringLiteral("verticalLayout_2"));
    strategies->setSpacing(20);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setFixedWidth(200);
    strategies->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_new = new QPushButton(this);
    m_new->setObjectName(QStringLiteral("m_pNewStartrgy"));
    m_new->setMinimumWidth(50);
    m_new->setMaximumWidth(110);
    m_new->setFixedHeight(30);
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("m_pDelStrategy"));
    m_delete->setMinimumWidth(50);
    m_delete->setMaximumWidth(70);
    m_delete->setFixedHeight(30);
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    strategies->addLayout(buttons);
    page->addLayout(strategies);

    auto* panels = new QVBoxLayout;
    panels->setObjectName(QStringLiteral("verticalLayout_5"));
    panels->setSpacing(30);
    panels->setContentsMargins(0, 20, 0, 0);
    // This order is the order on the screen and the index into m_titles, which InitText relies on:
    // 0 motion, 1 video loss, 2 alarm input.
    Panel* all[3] = {&m_motion, &m_videoLoss, &m_input};
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        m_titles[i] = new QLabel(this);
        all[i]->frame = new QFrame(this);
        all[i]->frame->setFrameShape(QFrame::StyledPanel);
        all[i]->frame->setFrameShadow(QFrame::Raised);
        column->addWidget(m_titles[i]);
        column->addWidget(all[i]->frame);
        panels->addLayout(column, 1);
    }
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    m_save = new QPushButton(this);
    m_save->setObjectName(QStringLiteral("m_strategySave"));
    m_save->setFixedHeight(30);
    saveRow->addWidget(m_save);
    saveRow->addStretch(1);
    panels->addLayout(saveRow);
    page->addLayout(panels, 1);

    // Motion and alarm input: snapshot, recording, pop-up, sound.
    for (Panel* p : {&m_motion, &m_input}) {
        auto* grid = new QGridLayout(p->frame);
        grid->setContentsMargins(40, 20, 10, 20);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        p->capture = box(p->frame, 840);
        grid->addWidget(p->capture, 0, 0);
        p->record = box(p->frame, 838);
        grid->addWidget(p->record, 1, 0);
        // Only the motion panel keeps its unit label, which setAllDisable switches with the rest.
        p->recordMinutes = minutesRow(p->frame, grid, 1, 848, p == &m_motion ? &m_motionUnit : nullptr);
        p->popup = box(p->frame, 839);
        grid->addWidget(p->popup, 2, 0);
        p->popupMinutes = minutesRow(p->frame, grid, 2, 851);
        p->sound = box(p->frame, 861);
        grid->addWidget(p->sound, 3, 0);
        p->soundFile = soundRow(p->frame, grid, 4);
    }
    // The snapshot count is carried through, never shown.
    auto* countRow = new QHBoxLayout;
    countRow->setContentsMargins(0, 0, 0, 0);
    auto* countCaption = new QLabel(LoadStringFromID(853), m_input.frame);
    m_input.snapshotCount = new QLineEdit(m_input.frame);
    countCaption->hide();
    m_input.snapshotCount->hide();
    countRow->addWidget(countCaption);
    countRow->addWidget(m_input.snapshotCount);
    // The cast holds because the loop above gave this frame a QGridLayout; the cell beside the
    // snapshot box is still free.
    static_cast<QGridLayout*>(m_input.frame->layout())->addLayout(countRow, 0, 1);

    // Video loss has a sound box and a selector but no snapshot, recording or pop-up widgets, so
    // loops over the panels use those pointers only after a null test.
    auto* grid = new QGridLayout(m_videoLoss.frame);
    grid->setContentsMargins(40, 20, 10, 20);
    grid->setHorizontalSpacing(6);
    grid->setAlignment(Qt::AlignLeft);
    m_videoLoss.sound = box(m_videoLoss.frame, 861);
    grid->addWidget(m_videoLoss.sound, 0, 0, Qt::AlignLeft);
    m_videoLoss.soundFile = soundRow(m_videoLoss.frame, grid, 1);
}

void Widget_AlarmConfig::init()
{
    if ((m_groups = Model_ServiceLocator::getGroups())) {
        m_tree->setModel(m_groups);
        m_tree->setItemDelegate(new TQAlarmCionfigDelege(m_tree));
    }
    m_tree->setObjectName(QStringLiteral("TreeView"));
    m_tree->header()->hide();
    m_tree->setAnimated(true);
    m_tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tree->setIconSize(QSize(25, 25));

    m_store->changeAlarmConfigStrategysToListWidget(m_list);
    if (m_list->count() > 0) {
        itemClickRes(m_list->item(0));
        m_list->setCurrentRow(0);
    }
}

void Widget_AlarmConfig::setStyle()
{
    for (Panel* p : {&m_motion, &m_videoLoss, &m_input}) {
        p->frame->setObjectName(QStringLiteral("AlarmSettingPanel"));
        p->soundFile->setTitle(LoadStringFromID(841));
        p->soundFile->setFileMode(QFileDialog::ExistingFile);
    }
}

void Widget_AlarmConfig::CreateConnect()
{
    connect(m_new, &QPushButton::clicked, this, &Widget_AlarmConfig::addStrategy);
    connect(m_delete, &QPushButton::clicked, this, &Widget_AlarmConfig::delStraTegy);
    connect(m_save, &QPushButton::clicked, this, &Widget_AlarmConfig::SaveConcreteStrategy);
    // textEdited comes only from typing, not from setText, so filling the panels raises no tool
    // tip.
    for (QLineEdit* field : {m_motion.recordMinutes, m_motion.popupMinutes, m_input.recordMinutes,
                             m_input.popupMinutes, m_input.snapshotCount})
        connect(field, &QLineEdit::textEdited, this, &Widget_AlarmConfig::validateLineEdit);
    // The snapshot boxes are left out because no field depends on them.
    for (QCheckBox* b : {m_motion.record, m_motion.popup, m_input.record, m_input.popup, m_motion.sound,
                         m_input.sound, m_videoLoss.sound})
        connect(b, &QCheckBox::stateChanged, this, &Widget_AlarmConfig::stateChangedRes);
    connect(m_tree, &QTreeView::doubleClicked, this, &Widget_AlarmConfig::clickTreeItemRes);
    // itemClicked comes from the mouse alone; code that selects a row has to call itemClickRes
    // itself.
    connect(m_list, &QListWidget::itemClicked, this, &Widget_AlarmConfig::itemClickRes);
    connect(m_list, &QListWidget::currentItemChanged, this, &Widget_AlarmConfig::currentItemChangedres);
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_AlarmConfig::curUserChangeRes);
}

void Widget_AlarmConfig::InitText()
{
    m_titles[0]->setText(LoadStringFromID(855));
    m_titles[1]->setText(LoadStringFromID(837));
    m_titles[2]->setText(LoadStringFromID(857));
    m_new->setText(LoadStringFromID(854));
    m_delete->setText(LoadStringFromID(858));
    m_save->setText(LoadStringFromID(845));
}

void Widget_AlarmConfig::clearAll()
{
    for (Panel* p : {&m_motion, &m_videoLoss, &m_input}) {
        // Unchecking a checked box also runs stateChangedRes once the slots are connected, which
        // disables the field beside it.
        for (QCheckBox* b : {p->capture, p->record, p->popup, p->sound})
            if (b)
                b->setChecked(false);
        for (QLineEdit* f : {p->recordMinutes, p->popupMinutes, p->snapshotCount})
            if (f)
                f->clear();
        p->soundFile->clear();
    }
}

void Widget_AlarmConfig::intiShowStrategy()
{
    const bool right = hasRight();
    // Sets the enabled state by hand because stateChanged is silent when a box keeps its state:
    // after clearAll an unchecked setting changes nothing, yet its field must be disabled. A
    // checked setting enables the field only with the right; without it the field stays as it was.
    auto follow = [right](QWidget* field, bool checked) {
        if (!checked)
            field->setEnabled(false);
        else if (right)
            field->setEnabled(true);
    };
    for (const TQAlarmConfig* c : std::as_const(m_shown)) {
        // Kinds 0, 1 and 2 go to motion, alarm input and video loss; a row of another kind is
        // skipped.
        Panel* p = c->AlarmType == 0 ? &m_motion : c->AlarmType == 1 ? &m_input : c->AlarmType == 2 ? &m_videoLoss : nullptr;
        if (!p)
            continue;
        if (p->capture)
            p->capture->setChecked(c->TriggerCapture);
        if (p->record) {
            p->record->setChecked(c->TriggerRecord);
            p->recordMinutes->setText(QString::number(c->TriggerRecordTime));
            follow(p->recordMinutes, c->TriggerRecord);
            p->popup->setChecked(c->TriggerPopup);
            p->popupMinutes->setText(QString::number(c->TriggerPopupTime));
            follow(p->popupMinutes, c->TriggerPopup);
        }
        // Put in front and made current, so that currentText() gives the same path back on saving.
        p->soundFile->insertItem(0, c->SoundFilePath);
        p->soundFile->setCurrentIndex(0);
        p->sound->setChecked(c->TriggerSound);
        follow(p->soundFile, c->TriggerSound);
        if (p->snapshotCount)
            p->snapshotCount->setText(QString::number(c->CapturePicCount));
    }
}

void Widget_AlarmConfig::itemClickRes(QListWidgetItem* item)
{
    const int row = item ? m_list->row(item) : -1;
    if (row < 0 || row >= m_list->count())
        return;
    // Cleared before the count is tested, so a strategy without exactly three configurations
    // leaves empty panels instead of the previous values.
    clearAll();
    // These are the store's own objects, not copies; saving edits them in place.
    m_shown = m_store->getAlarmConfig(row);
    if (m_shown.size() == 3) {
        intiShowStrategy();
        if (m_groups)
            m_groups->updateTreeForAlarmStategyID(m_shown.first()->StrategyID);
    } else {
        Msg() << LoadStringFromID(842);
    }
}

void Widget_AlarmConfig::currentItemChangedres(QListWidgetItem*, QListWidgetItem*)
{
    // Moving the current row with the keyboard shows nothing new: a click
    // shows a strategy.
}

void Widget_AlarmConfig::stateChangedRes(int state)
{
    QWidget* field = nullptr;
    const QObject* from = sender();
    // The sender tells which box changed: for the pop-up box of the motion panel, field becomes
    // m_motion.popupMinutes. A box without a field leaves it null.
    for (Panel* p : {&m_motion, &m_videoLoss, &m_input}) {
        if (from == p->record)
            field = p->recordMinutes;
        else if (from == p->popup)
            field = p->popupMinutes;
        else if (from == p->sound)
            field = p->soundFile;
    }
    if (!field)
        return;
    if (state == Qt::Unchecked)
        field->setEnabled(false);
    else if (hasRight())
        field->setEnabled(true);
}

// The list and the tree are not touched, so a user without the right can still look through the
// strategies.
void Widget_AlarmConfig::setAllDisable(bool disable)
{
    for (Panel* p : {&m_motion, &m_videoLoss, &m_input}) {
        for (QCheckBox* b : {p->capture, p->record, p->popup, p->sound})
            if (b)
                b->setEnabled(!disable);
        p->soundFile->setEnabled(!disable);
        if (p->record) {
            // Needs both the box and the right: with recording checked and pop-up unchecked, a
            // user who gains the right can edit the recording minutes but not the pop-up minutes.
            p->recordMinutes->setEnabled(p->record->isChecked() && !disable);
            p->popupMinutes->setEnabled(p->popup->isChecked() && !disable);
        }
    }
    m_input.snapshotCount->setEnabled(!disable);
    if (m_motionUnit)
        m_motionUnit->setEnabled(!disable);
    m_new->setEnabled(!disable);
    m_delete->setEnabled(!disable);
    m_save->setEnabled(!disable);
}

void Widget_AlarmConfig::curUserChangeRes()
{
    setAllDisable(!hasRight());
}

void Widget_AlarmConfig::showTip(QLineEdit* field, int text)
{
    field->setFocus();
    QToolTip::showText(field->mapToGlobal(QPoint(0, 0)), LoadStringFromID(text), field);
}

void Widget_AlarmConfig::validateLineEdit(const QString& text)
{
    bool ok = false;
    // Only the success flag counts. Emptying a field fails here and brings up the tip, while a 0
    // passes and is left to the check on saving.
    text.toInt(&ok, 10);
    auto* field = qobject_cast<QLineEdit*>(sender());
    if (ok || !field)
        return;
    if (field == m_motion.recordMinutes || field == m_input.recordMinutes)
        showTip(field, 846);
    else if (field == m_motion.popupMinutes || field == m_input.popupMinutes)
        showTip(field, 849);
    else if (field == m_input.snapshotCount)
        showTip(field, 859);
}

void Widget_AlarmConfig::addStrategy()
{
    // Names are taken to begin with a prefix as long as text 863, and the digits behind it are the
    // strategy's number. With strategies numbered 0, 1 and 4 the new one gets 5, so gaps are not
    // filled; a name without a number there is ignored, and with none left numbering starts at 1.
    const int prefix = LoadStringFromID(863).size();
    int max = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        bool ok = false;
        const int n = m_list->item(row)->text().mid(prefix).toInt(&ok, 10);
        if (ok)
            max = qMax(max, n);
    }
    const QString name = LoadStringFromID(862).arg(max + 1);
    TQAlarmConfigStrategy* strategy = m_store->addAlarmConfigStrategy(name);
    if (!strategy)
        return;
    // The row is added only after the store has appended the strategy, both at the end, so their
    // positions stay equal.
    auto* item = new QListWidgetItem(name, nullptr, 0);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setSizeHint(QSize(0, 25));
    m_list->addItem(item);
    // Made current as well, because delStraTegy deletes the current row.
    m_list->setCurrentItem(item);
    itemClickRes(item);
    // itemClickRes tells the tree only about a strategy with all three configurations; this call
    // covers a new one whose configurations were not stored.
    if (m_groups)
        m_groups->updateTreeForAlarmStategyID(quint64(strategy->ID));
}

void Widget_AlarmConfig::delStraTegy()
{
    // With no current row this is -1, which the store refuses with a message.
    const int row = m_list->currentRow();
    if (m_ask(LoadStringFromID(860)) != 0)
        return;
    // The store deletes the strategy with its channels' assignments and
    // leaves the tree without a current strategy.
    if (!m_store->delAlarmConfigStrategy(row))
        return;
    // takeItem hands over the item, so it is deleted here; it goes only after the store's
    // deletion, which keeps both orders equal.
    delete m_list->takeItem(row);
    clearAll();
    // Saving now writes no configuration until another strategy is shown.
    m_shown.clear();
    if (m_groups)
        m_groups->updateTreeForAlarmStategyID(m_groups->m_curAlarmStrategyID);
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->alarmSoundConfig().invalidate();
}

// Brings the sound setting of one kind into the switch table of the real devices behind the
// channels that follow the strategy, matching on the assignment held in memory, which may not be
// saved yet.
void Widget_AlarmConfig::applySoundSwitches(const TQAlarmConfig* config)
{
    const quint8 bit = TQAlarmSoundConfig::soundBit(config->AlarmType);
    if (!bit || !m_groups)
        return;
    for (TQGroup* group : m_groups->toList()) {
        for (TQGroupDevice* device : *group->toList()) {
            for (TQGroupChannel* channel : *device->getChannels()) {
                TQDevice* real = channel->m_device;
                // The hub reads the table by channel number; numbers beyond
                // it (the zero channel is 200) have no switch.
                if (!real || channel->m_alarmStrategyID != qint64(config->StrategyID)
                    || channel->NO >= TQDevice::AlarmSoundChannels)
                    continue;
                // Only this kind's bit changes and the others in the entry survive: with bit 2, an
                // entry of 5 becomes 7 when switched on and 5 again when switched off.
                if (config->TriggerSound)
                    real->m_alarmSoundSwitch[channel->NO] |= bit;
                else
                    real->m_alarmSoundSwitch[channel->NO] &= ~quint32(bit);
            }
        }
    }
}

void Widget_AlarmConfig::SaveConcreteStrategy()
{
    AlarmSaveCheck::Inputs in;
    in.inputPopupMinutes = m_input.popupMinutes->text();
    in.inputPopup = m_input.popup->isChecked();
    in.motionPopupMinutes = m_motion.popupMinutes->text();
    in.motionPopup = m_motion.popup->isChecked();
    in.motionRecordMinutes = m_motion.recordMinutes->text();
    in.motionRecord = m_motion.record->isChecked();
    in.snapshotCount = m_input.snapshotCount->text();
    in.inputRecordMinutes = m_input.recordMinutes->text();
    in.inputRecord = m_input.record->isChecked();
    // All checks run before the first write, so a bad field leaves the objects and the database as
    // they were.
    const AlarmSaveCheck::Failure failure = AlarmSaveCheck::firstFailure(in);
    if (failure.field != AlarmSaveCheck::None) {
        // failure.field is the index into this array, so its order has to match the field values
        // of AlarmSaveCheck; None was ruled out first as it names no field.
        QLineEdit* fields[] = {m_input.popupMinutes, m_motion.popupMinutes, m_motion.recordMinutes,
                               m_input.snapshotCount, m_input.recordMinutes};
        showTip(fields[failure.field], failure.tooltip);
        return;
    }
    for (TQAlarmConfig* c : std::as_const(m_shown)) {
        if (c->AlarmType == 0 || c->AlarmType == 1) {
            const Panel& p = c->AlarmType == 0 ? m_motion : m_input;
            c->TriggerCapture = p.capture->isChecked();
            c->TriggerRecord = p.record->isChecked();
            c->TriggerPopup = p.popup->isChecked();
            c->TriggerRecordTime = p.recordMinutes->text().toInt();
            c->TriggerPopupTime = p.popupMinutes->text().toInt();
            c->TriggerSound = p.sound->isChecked();
            c->SoundFilePath = p.soundFile->currentText();
            if (c->AlarmType == 1)
                c->CapturePicCount = m_input.snapshotCount->text().toInt();
        } else if (c->AlarmType == 2) {
            // The recording, pop-up and snapshot values of video loss have no widgets and keep
            // what was loaded.
            c->TriggerSound = m_videoLoss.sound->isChecked();
            c->SoundFilePath = m_videoLoss.soundFile->currentText();
        }
        m_store->SaveAlarmConfig(c);
        applySoundSwitches(c);
    }
    if (m_groups)
        m_groups->saveAlarmconfig();
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->alarmSoundConfig().invalidate();
    Msg() << LoadStringFromID(844);
}

void Widget_AlarmConfig::clickTreeItemRes(const QModelIndex& index)
{
    if (!index.isValid() || !m_groups)
        return;
    TQGroupsModel* groups = m_groups;
    // Tested first because the cast below is only right for a channel.
    if (groups->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE) {
        Msg() << LoadStringFromID(852);
        return;
    }
    auto* channel = static_cast<TQGroupChannel*>(groups->objectPointFromIndex(index));
    // A channel without a strategy, or with the one already current, leaves the page as it is.
    if (!channel || channel->m_alarmStrategyID == -1
        || channel->m_alarmStrategyID == qint64(groups->m_curAlarmStrategyID))
        return;
    TQAlarmConfigStrategy* strategy = m_store->SearchAlarmStrategyById(quint64(channel->m_alarmStrategyID));
    if (!strategy)
        return;
    // The rows carry no ID, so the strategy is found by its name; the first row with that text is
    // taken and shown.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() == strategy->Name) {
            m_list->setCurrentRow(row);
            itemClickRes(m_list->item(row));
            return;
        }
    }
}
