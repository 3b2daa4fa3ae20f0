/*
 * Puts the map list and the canvas in one row beside the channel tree and shows one of the two at
 * a time, with a bar whose buttons follow the mode. A map picked in the list reaches
 * editEmapResponse, which records it in the list's history, swaps the list area for the canvas and
 * starts in preview. Previous and Next both go through goThroughHistory, which walks that history
 * and sets the two step buttons last. The hidden flags of m_scroll and m_canvas are the state
 * other slots branch on, so code that swaps the views has to change both.
 */
#include "widget_Emap.h"

#include "EmapPictureFiles.h"
#include "EmapRights.h"
#include "TQEMapsModel.h"
#include "TQEditEmapWidget.h"
#include "TQEmap.h"
#include "TQEmapForwordAndBackup.h"
#include "TQEmapObjectTable.h"
#include "TQEmapPreview.h"
#include "TQEmapShowWidget.h"
#include "TQEmapTreeView.h"
#include "TQPicLable.h"
#include "TqItemDelegateForHotSpot.h"
#include "Widget_AddEmap.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <FadedIcon.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>
#include <TQUsersModel.h>
#include <Widget_ConfirmBox.h>

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

// The steps build on one another. createForm() makes the widgets the rest use, m_scroll has to
// exist before setStyle() puts the list in it, and the signals are connected once the first state
// stands: list shown, canvas hidden. MapList goes into the history first because the list is the
// first thing on view.
widget_Emap::widget_Emap(QWidget* parent)
    : QFrame(parent)
{
    createForm();
    setParent1(parent);
    m_pTreeView->setModel(Model_ServiceLocator::getGroups());
    m_pTreeView->setShownOnMap([this](int channelId) { return m_canvas->checkEmapObjectInMap(channelId); });
    m_list->history()->setFirstCurData(TQEmapForwordAndBackup::MapList);
    initPicListButtonShow();
    initTree();
    m_scroll = new QScrollArea(this);
    setStyle();
    createConnections();
    curUserRightEmapShow();
    m_pMapPreview->setText(LoadStringFromID(1357));
    m_pMapEdit->setText(LoadStringFromID(1358));
}

// Qt deletes the child widgets in the base class's destructor, after this body, so the canvas can
// still save its state and close its preview windows here.
widget_Emap::~widget_Emap()
{
    m_canvas->saveStateToDB();
    m_canvas->closePreViewWin();
}

void widget_Emap::createForm()
{
    setObjectName(QStringLiteral("widget_Emap"));
    setWindowTitle(QStringLiteral("Form"));
    resize(743, 619);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("m_verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_row = new QHBoxLayout;
    m_row->setObjectName(QStringLiteral("m_lLayout"));
    m_row->setSpacing(0);
    m_pTreeView = new TQEmapTreeView(this);
    m_pTreeView->setFixedWidth(200);
    m_pShow = new QPushButton(this);
    m_pShow->setCheckable(true);
    m_pShow->setFixedWidth(10);
    m_canvas = new TQEditEmapWidget(this);
    m_canvas->setObjectName(QStringLiteral("widget_2"));
    // The list gets a parent here but no place in m_row; setStyle() puts it into the scroll area,
    // which then takes the place beside the canvas.
    m_list = new TQEmapPreview(Model_ServiceLocator::getEmapmodel(), this);
    m_list->setObjectName(QStringLiteral("widget"));
    m_row->addWidget(m_pTreeView);
    m_row->addWidget(m_pShow);
    m_row->addWidget(m_canvas);
    column->addLayout(m_row);

    auto* bar = new QFrame(this);
    // setStyle() finds the frame by this name, so the two strings have to agree.
    bar->setObjectName(QStringLiteral("m_pTitlebar"));
    bar->setMinimumSize(5, 40);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* modes = new QHBoxLayout;
    modes->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto pushButton = [&](bool checkable) {
        auto* b = new QPushButton(bar);
        b->setMinimumSize(80, 30);
        b->setMaximumSize(150, 30);
        b->setCheckable(checkable);
        modes->addWidget(b);
        return b;
    };
    m_pMapPreview = pushButton(true);
    m_pMapEdit = pushButton(true);
    m_pMapExport = pushButton(false);
    barLayout->addLayout(modes);
    // This spacer and the one after the last tool button both expand, so they share the spare
    // width and hold the tool buttons together between them.
    barLayout->addItem(new QSpacerItem(88, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto toolButton = [&](const char* text) {
        auto* b = new QToolButton(bar);
        b->setText(QLatin1String(text));
        b->setFixedSize(30, 30);
        b->setIconSize(QSize(30, 30));
        barLayout->addWidget(b);
        return b;
    };
    m_pBackUpPicList = toolButton("B_L");
    m_pAddMap = toolButton("E_a");
    m_pEditMap = toolButton("E_m");
    m_pDelMap = toolButton("E_d");
    m_pAddHotRegion = toolButton("O_a");
    m_pModifyHotSPot = toolButton("O_m");
    m_pDelhotSpot = toolButton("O_d");
    m_pClearAlarm = toolButton("C_A");
    m_pBackupParMap = toolButton("B_p");
    m_pNext = toolButton("N");
    barLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(bar);
}

void widget_Emap::initTree()
{
    // The model is handed the channel ids found in the e-map object table. Without a groups model
    // this step is skipped and the tree is still set up.
    if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
        groups->searchChannelsForEmap(TQEmapObjectTable().getAllChannleIds());
    m_pTreeView->setObjectName(QStringLiteral("TreeView"));
    m_pTreeView->header()->hide();
    m_pTreeView->setAnimated(true);
    m_pTreeView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A view does not take ownership of its delegate; the tree as parent is what deletes it.
    m_pTreeView->setItemDelegate(new TqItemDelegateForHotSpot(m_pTreeView));
    m_pTreeView->setIconSize(QSize(25, 25));
}

// Besides the looks, this sets the first state that listShown() and canvasShown() report, so it
// has to run before anything that asks them.
void widget_Emap::setStyle()
{
    const TQAppSettings* settings = Model_ServiceLocator::getSettings();
    // A button the user may not press looks so.
    auto icon = [](const char* name) {
        return withFadedDisabled(QIcon(Model_IconProvider::GetByName(QLatin1String(name))));
    };
    m_pShow->setObjectName(QStringLiteral("showorhide"));
    m_pShow->setIcon(icon("hide"));
    for (QPushButton* b : {m_pMapPreview, m_pMapEdit, m_pMapExport})
        b->setObjectName(QStringLiteral("EmapModelButton"));
    m_pMapPreview->setToolTip(LoadStringFromID(1370));
    m_pMapEdit->setToolTip(LoadStringFromID(1369));
    m_pMapExport->setText(LoadStringFromID(2126));
    struct Tool
    {
        QToolButton* button;
        const char* icon;
        int tip;
    };
    // A null icon leaves the button without one here. The two object tools get theirs in
    // showObjectTools(), since the picture depends on what kind of object is selected.
    const Tool tools[] = {{m_pBackUpPicList, "emap-piclist", 1368}, {m_pAddMap, "emap-add", 1367},
                          {m_pEditMap, "emap-modify", 1362},        {m_pDelMap, "emap-del", 1361},
                          {m_pAddHotRegion, "emap-hot-region-add", 1359}, {m_pModifyHotSPot, nullptr, 1363},
                          {m_pDelhotSpot, nullptr, 1360},           {m_pClearAlarm, "clear-alarm", 1366},
                          {m_pBackupParMap, "emap-previous", 1364}, {m_pNext, "emap-next", 1365}};
    for (const Tool& t : tools) {
        t.button->setObjectName(QStringLiteral("controlbutton"));
        t.button->setToolTip(LoadStringFromID(t.tip));
        if (t.icon)
            t.button->setIcon(icon(t.icon));
    }
    // The rename means that the old name finds the bar only once; later lookups have to use
    // EMapTitleBar.
    if (auto* bar = findChild<QFrame*>(QStringLiteral("m_pTitlebar")))
        bar->setObjectName(QStringLiteral("EMapTitleBar"));
    m_pMapEdit->setChecked(false);
    m_pMapPreview->setChecked(true);
    m_list->show();
    m_canvas->hide();
    m_row->removeWidget(m_list);
    m_scroll->setObjectName(QStringLiteral("EmappreviewScroll"));
    // setWidget() makes the list a child of the scroll area, which from then on owns it. Being
    // resizable, the area stretches the list to its own size instead of keeping the list's.
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(true);
    m_row->addWidget(m_scroll);
    if (settings->bool_support_company_MUDREK) {
        m_pMapPreview->setStyleSheet(QStringLiteral("color:rgb(0,175,152)"));
        m_pMapEdit->setStyleSheet(QStringLiteral("color:rgb(0,175,152)"));
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea, TQEmapPreview { background: rgb(255,255,255); } "
                                              "QScrollArea { border: 1px solid rgb(1,193,172); } TQEmapPreview QLabel { color: rgb(20,20,28); }"));
    } else {
        // The ground of the map list only: as a bare declaration it would reach
        // every button and name on it and take their own colours away.
        m_scroll->setStyleSheet(QStringLiteral("QScrollArea, TQEmapPreview { background: rgb(160,160,181); } "
                                              "QScrollArea { border: 1px solid rgb(139,137,137); } "
                                              "TQEmapPreview QLabel { color: rgb(20,20,28); }"));
    }
    // An explicit show() clears the hidden flag even while the tab itself is not on screen yet, so
    // listShown() is true from here on.
    m_scroll->show();
    // None of the button sets below touch the export button, so the setting read here decides for
    // the life of the tab.
    m_pMapExport->setVisible(settings->bool_support_company_KQ);
}

void widget_Emap::createConnections()
{
    connect(m_pShow, &QPushButton::clicked, this, &widget_Emap::showTree);
    connect(m_pMapPreview, &QPushButton::clicked, this, &widget_Emap::showMapPreview);
    connect(m_pMapEdit, &QPushButton::clicked, this, &widget_Emap::showMapEdit);
    connect(m_pMapExport, &QPushButton::clicked, this, &widget_Emap::exportMap);
    connect(m_pBackUpPicList, &QToolButton::clicked, this, &widget_Emap::showPicList);
    connect(m_list, &TQEmapPreview::editEmapRequest, this, &widget_Emap::editEmapResponse);
    connect(m_canvas, &TQEditEmapWidget::showEditEmapObjectButton, this, &widget_Emap::showObjectTools);
    connect(m_canvas, &TQEditEmapWidget::jumpTOTargetMap, this, &widget_Emap::jumpTOTargetMapRes);
    // To the button's signal, not a click: it reaches the slot while the
    // button is hidden too (the slot checks the right itself).
    connect(m_canvas, &TQEditEmapWidget::modifyMapReq, m_pEditMap, [this] { emit m_pEditMap->clicked(); });
    connect(m_canvas, &TQEditEmapWidget::pressEmaoObjectReq, this, &widget_Emap::pressObjectResponse);
    connect(m_canvas, &TQEditEmapWidget::addEmapResButtonShowReq, this, &widget_Emap::addEmapResButtonShow);
    connect(m_pBackupParMap, &QToolButton::clicked, this, &widget_Emap::backup);
    connect(m_pNext, &QToolButton::clicked, this, &widget_Emap::next);
    connect(m_pAddMap, &QToolButton::clicked, this, &widget_Emap::addMap);
    connect(m_pDelMap, &QToolButton::clicked, this, &widget_Emap::deleteMap);
    connect(m_pEditMap, &QToolButton::clicked, this, &widget_Emap::modifyEmapResponse);
    connect(m_pModifyHotSPot, &QToolButton::clicked, m_canvas, &TQEditEmapWidget::modifyEmapObject);
    // deleteEmapObject is overloaded; the empty qOverload picks the form without arguments, which
    // lets the button's checked flag be dropped.
    connect(m_pDelhotSpot, &QToolButton::clicked, m_canvas, qOverload<>(&TQEditEmapWidget::deleteEmapObject));
    connect(m_pAddHotRegion, &QToolButton::clicked, m_canvas, &TQEditEmapWidget::addHotRegion);
    connect(m_pTreeView, &QTreeView::clicked, this, &widget_Emap::pressTreeChannel);
    connect(m_pClearAlarm, &QToolButton::clicked, m_canvas, &TQEditEmapWidget::clearAllAlarm);
    connect(m_list, &TQEmapPreview::deleteEmapUpdateTree, m_canvas, &TQEditEmapWidget::forgetChannelsLeftMaps);
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &widget_Emap::curUserChangeRes);
}

// Runs once at start and again whenever the current user changes. Buttons are only enabled or
// disabled; which of them show is left to the button sets.
void widget_Emap::curUserRightEmapShow()
{
    const bool may = EmapRights::mayEdit();
    for (QWidget* b : std::initializer_list<QWidget*>{m_pMapPreview, m_pMapEdit, m_pAddMap, m_pEditMap, m_pDelMap,
                                                      m_pAddHotRegion, m_pBackupParMap, m_pBackUpPicList,
                                                      m_pClearAlarm, m_pDelhotSpot, m_pModifyHotSPot})
        b->setEnabled(may);
    // The list's own Add Map does what the bar's does.
    m_list->setAddEnabled(may);
    // This holds for a user with the right too: after a change of user the canvas is out of edit
    // mode, and editing has to be chosen again.
    m_canvas->setEditMode(false);
}

void widget_Emap::curUserChangeRes() { curUserRightEmapShow(); }

// ---- button sets

void widget_Emap::initPicListButtonShow()
{
    // The set for the map list: adding, modifying and deleting whole maps. Previous and Next are
    // hidden because at the start there is nowhere to step; backToList() shows Previous again
    // after calling this.
    m_pMapPreview->hide();
    m_pMapEdit->hide();
    m_pAddMap->show();
    m_pEditMap->show();
    m_pDelMap->show();
    m_pAddHotRegion->hide();
    m_pBackupParMap->hide();
    m_pBackUpPicList->hide();
    m_pClearAlarm->hide();
    m_pDelhotSpot->hide();
    m_pModifyHotSPot->hide();
    m_pNext->hide();
}

void widget_Emap::showPreviewbutton()
{
    // The set for looking at a map: stepping back, returning to the list and clearing alarms, with
    // nothing that edits. Next is left as it is, since only the history can tell whether it
    // belongs there.
    m_pMapPreview->show();
    m_pMapEdit->show();
    m_pAddMap->hide();
    m_pEditMap->hide();
    m_pDelMap->hide();
    m_pAddHotRegion->hide();
    m_pBackupParMap->show();
    m_pBackUpPicList->show();
    m_pClearAlarm->show();
    m_pDelhotSpot->hide();
    m_pModifyHotSPot->hide();
}

void widget_Emap::showMapEditButton()
{
    // The set for editing a map. The two object tools stay hidden until the canvas reports an
    // object through showObjectTools().
    m_pMapPreview->show();
    m_pMapEdit->show();
    m_pAddMap->hide();
    m_pEditMap->show();
    m_pDelMap->show();
    m_pAddHotRegion->show();
    m_pBackupParMap->hide();
    m_pBackUpPicList->show();
    m_pClearAlarm->hide();
    m_pDelhotSpot->hide();
    m_pModifyHotSPot->hide();
}

void widget_Emap::addEmapResButtonShow()
{
    // A user without the e-map right keeps a new map in preview mode.
    if (!EmapRights::mayEdit()) {
        m_canvas->setEditMode(false);
        return;
    }
    m_pEditMap->show();
    m_pDelMap->show();
    m_pAddHotRegion->show();
    m_pClearAlarm->hide();
}

// isHidden() reads the widget's own flag, whereas isVisible() would also be false while the whole
// tab is out of sight. saveLastStatus() and the slots need the answer in both cases.
bool widget_Emap::listShown() const { return !m_scroll->isHidden(); }

bool widget_Emap::canvasShown() const { return !m_canvas->isHidden(); }

// ---- tree

void widget_Emap::showTree(bool)
{
    // The tree's own hidden flag decides, not the button's checked state, so the argument is
    // ignored. The icon names the action that the next click performs.
    const bool shown = !m_pTreeView->isHidden();
    m_pTreeView->setVisible(!shown);
    m_pShow->setIcon(QIcon(Model_IconProvider::GetByName(shown ? QStringLiteral("show") : QStringLiteral("hide"))));
}

void widget_Emap::pressTreeChannel(const QModelIndex& index)
{
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    // The type has to be checked before the cast below: the tree also holds groups and devices,
    // and a static_cast would take their objects for channels without complaint.
    if (!groups || groups->objectTypeFromindex(index) != TQGroupsModel::GROUP_CHANNEL_TYPE)
        return;
    auto* channel = static_cast<TQGroupChannel*>(groups->objectPointFromIndex(index));
    if (!channel)
        return;
    // The click goes to whichever view is up: the list gets the channel id for its thumbnails, the
    // canvas selects the object. If both or neither were shown, nothing would happen.
    if (listShown() && !canvasShown())
        m_list->pressEmapStyleSheet(int(channel->ID));
    else if (!listShown() && canvasShown())
        m_canvas->choiceEmapObject(int(channel->ID));
}

// The counterpart of pressTreeChannel(): an object pressed on the canvas selects its channel in
// the tree. An id missing from the canvas's channel map gives a null channel and leaves the tree
// alone.
void widget_Emap::pressObjectResponse(int channelId)
{
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    TQGroupChannel* channel = m_canvas->channelMap().value(channelId);
    if (!groups || !channel)
        return;
    const QModelIndex index = groups->indexFromObject(channel);
    if (!index.isValid())
        return;
    // A channel sits two levels down, so its parent is the device and the parent of that the
    // group. Both are opened from the top, so that the row can be seen once it is current.
    const QModelIndex device = index.parent();
    const QModelIndex group = device.parent();
    if (group.isValid() && !m_pTreeView->isExpanded(group))
        m_pTreeView->expand(group);
    if (device.isValid() && !m_pTreeView->isExpanded(device))
        m_pTreeView->expand(device);
    // Setting the current index does not emit clicked(), so pressTreeChannel() is not called back
    // and the two selections cannot chase each other.
    m_pTreeView->setCurrentIndex(index);
}

// ---- opening maps and modes

void widget_Emap::editEmapResponse(TQPicLable* label, bool fromHistory)
{
    if (!label || !label->getEmap())
        return;
    // A map reached by stepping is in the history already; pushing it again would record the step
    // itself as a new visit.
    if (!fromHistory)
        m_list->history()->pushData(int(label->getEmap()->ID));
    // These two suit a newly opened map. When the map comes from a step, goThroughHistory() sets
    // both buttons again afterwards from the history.
    m_pBackupParMap->show();
    m_pNext->hide();
    m_pMapPreview->setChecked(true);
    m_pMapEdit->setChecked(false);
    m_scroll->hide();
    m_canvas->show();
    previewMode();
    // The list area keeps its size while hidden, so its width and height still tell the canvas how
    // much room there is.
    m_canvas->init(label, m_scroll->width(), m_scroll->height());
}

// The checked button is the mode that can be switched to, not the current one: in preview, Edit is
// checked and Preview is not. Both are set explicitly because a click has already toggled the
// checkable button before its slot runs.
void widget_Emap::previewMode()
{
    showPreviewbutton();
    m_canvas->setEditMode(false);
    if (m_pMapPreview->isChecked())
        m_pMapPreview->setChecked(false);
    if (!m_pMapEdit->isChecked())
        m_pMapEdit->setChecked(true);
}

void widget_Emap::showMapPreview(bool)
{
    if (!EmapRights::mayEdit())
        return;
    previewMode();
}

void widget_Emap::showMapEdit(bool)
{
    if (!EmapRights::mayEdit())
        return;
    showMapEditButton();
    m_canvas->setEditMode(true);
    // The reverse of previewMode(): while editing, Preview is the checked one.
    m_pMapPreview->setChecked(true);
    m_pMapEdit->setChecked(false);
}

// Leaves the history alone, so showPicList() can record the return as a new visit while
// goThroughHistory() uses it for a step. The canvas's state is saved before it is hidden.
void widget_Emap::backToList()
{
    m_canvas->saveStateToDB();
    m_scroll->show();
    m_canvas->hide();
    initPicListButtonShow();
    m_pBackupParMap->show();
    m_pNext->hide();
}

void widget_Emap::showPicList()
{
    if (!EmapRights::mayEdit())
        return;
    m_list->history()->pushData(TQEmapForwordAndBackup::MapList);
    backToList();
}

void widget_Emap::jumpTOTargetMapRes(int mapId, bool)
{
    // The state of the map being left has to be saved before another one takes its place on the
    // canvas.
    m_canvas->saveStateToDB();
    m_list->openEmapByID(mapId, false);
}

// ---- history

void widget_Emap::backup()
{
    if (!EmapRights::mayEdit())
        return;
    // The step is taken while the arguments are evaluated, so canBackup is asked later from the
    // new position.
    goThroughHistory(m_list->history()->backup(), 1377, m_pBackupParMap, m_pNext, &TQEmapForwordAndBackup::canBackup);
}

// The mirror of backup(), with the two buttons, the text and the test exchanged.
void widget_Emap::next()
{
    goThroughHistory(m_list->history()->forword(), 1376, m_pNext, m_pBackupParMap, &TQEmapForwordAndBackup::canForword);
}

void widget_Emap::goThroughHistory(int target, int nowhereText, QToolButton* way, QToolButton* wayBack,
                                   bool (TQEmapForwordAndBackup::*canGoOn)() const)
{
    // Nothing was opened, so there is nothing to save: the button for this direction goes and the
    // one for the other comes up.
    if (target == TQEmapForwordAndBackup::Nowhere) {
        Msg() << LoadStringFromID(nowhereText);
        way->hide();
        wayBack->show();
        return;
    }
    // Zero and above is a map id. For example, a step back that yields 3 saves the open map, opens
    // map 3 marked as coming from the history, and then keeps Previous only while canBackup()
    // still says yes.
    if (target >= 0) {
        m_canvas->saveStateToDB();
        m_list->openEmapByID(target, true);
    } else if (target == TQEmapForwordAndBackup::MapList && !listShown()) {
        backToList();
    }
    // This has to come last: editEmapResponse() and backToList() both show Previous and hide Next,
    // which would be wrong after a step back.
    way->setVisible((m_list->history()->*canGoOn)());
    wayBack->show();
}

// ---- maps

void widget_Emap::addMap()
{
    if (!EmapRights::mayEdit())
        return;
    m_list->addEmapResponse();
}

void widget_Emap::deleteMap()
{
    if (!EmapRights::mayEdit())
        return;
    // Only the list needs a selected thumbnail; on the canvas the open map is the one meant.
    // Asking first avoids a confirmation with nothing to delete.
    if (listShown() && !m_list->currentThumbnail()) {
        Msg() << LoadStringFromID(1371);
        return;
    }
    Dialog_Base question(new Widget_ConfirmBox(LoadStringFromID(1372)), LoadStringFromID(1633));
    if (question.exec() != ResultYes)
        return;
    if (listShown()) {
        m_list->deleteMap();
        m_canvas->deleteCurEmap();
    } else if (canvasShown()) {
        TQPicLable* open = m_canvas->getCurPicLable();
        // Clearing the selection first means that if no thumbnail holds the open picture, nothing
        // stays selected and the list deletes no other map.
        m_list->select(nullptr);
        for (TQEmapShowWidget* t : m_list->thumbnails())
            if (t->picLable() == open)
                m_list->select(t);
        // Going back to the list saves the canvas's state, so it has to happen while the map still
        // exists, before the deletions below.
        showPicList();
        m_canvas->hide();
        m_scroll->show();
        if (m_list->currentThumbnail())
            m_list->deleteMap();
        m_canvas->deleteCurEmap();
    } else {
        return;
    }
    // The list becomes the latest entry, so there is nothing ahead to step to and Next goes.
    m_list->history()->pushData(TQEmapForwordAndBackup::MapList);
    m_pBackupParMap->show();
    m_pNext->hide();
}

void widget_Emap::modifyEmapResponse()
{
    if (!EmapRights::mayEdit())
        return;
    TQPicLable* picture = nullptr;
    if (listShown()) {
        if (!m_list->currentThumbnail()) {
            Msg() << LoadStringFromID(1371);
            return;
        }
        picture = m_list->currentThumbnail()->picLable();
    } else {
        // With the list hidden, the map to modify is the one open on the canvas; without one the
        // slot ends below.
        picture = m_canvas->getCurPicLable();
    }
    if (!picture)
        return;
    auto* content = new Widget_AddEmap(Model_ServiceLocator::getEmapmodel(), picture, this);
    content->activateWindow();
    Dialog_Base frame(content, LoadStringFromID(1373));
    if (frame.exec() != ResultAccepted)
        return;
    // The dialog hands back a TQEmap with the new values, not the record in use. A result of
    // another type casts to null and nothing is changed.
    auto* copy = qobject_cast<TQEmap*>(frame.m_pResult);
    if (!copy)
        return;
    if (listShown()) {
        m_list->modifyEmapResponse(copy);
    } else if (canvasShown()) {
        // The list needs the new values as well as the canvas, or its thumbnail would still show
        // the old ones on return.
        m_canvas->modifyEMap(copy);
        m_list->modifyEmapResponse(copy);
    }
    // The copy belongs to this slot after an accepted dialog, so both calls above must be done
    // with it by now.
    delete copy;
}

// Called by the canvas to show or hide the modify and delete buttons for an object. Type 1 is a
// hot region and 0 a hot spot; with another value the buttons show with whatever icons and tips
// they had last.
void widget_Emap::showObjectTools(bool show, int type)
{
    if (!show) {
        m_pModifyHotSPot->hide();
        m_pDelhotSpot->hide();
        return;
    }
    m_pModifyHotSPot->show();
    m_pDelhotSpot->show();
    // A button the user may not press looks so.
    auto icon = [](const char* name) {
        return withFadedDisabled(QIcon(Model_IconProvider::GetByName(QLatin1String(name))));
    };
    if (type == 1) {
        m_pModifyHotSPot->setIcon(icon("emap-hot-region-modify"));
        m_pDelhotSpot->setIcon(icon("emap-hot-region-del"));
        m_pModifyHotSPot->setToolTip(LoadStringFromID(1374));
        m_pDelhotSpot->setToolTip(LoadStringFromID(1375));
    } else if (type == 0) {
        m_pModifyHotSPot->setIcon(icon("emap-hotspot-modify"));
        m_pDelhotSpot->setIcon(icon("emap-hotspot-del"));
        m_pModifyHotSPot->setToolTip(LoadStringFromID(1363));
        m_pDelhotSpot->setToolTip(LoadStringFromID(1360));
    }
}

// ---- saved state, export

EmapViewStatus widget_Emap::saveLastStatus() const
{
    EmapViewStatus status;
    status.emapIDIndex = m_list->history()->curData();
    // When the history has no current entry, the view on screen decides: the list gives MapList,
    // an open map its id. If neither applies, Nowhere is what gets saved.
    if (status.emapIDIndex == TQEmapForwordAndBackup::Nowhere) {
        if (listShown())
            status.emapIDIndex = TQEmapForwordAndBackup::MapList;
        else if (canvasShown() && m_canvas->getCurPicLable())
            status.emapIDIndex = int(m_canvas->getCurPicLable()->getEmap()->ID);
    }
    return status;
}

void widget_Emap::restorLastStatus(const EmapViewStatus& status) { m_list->openEmapByID(status.emapIDIndex, false); }

// Replaces whatever the list held with a single entry, since a tab shows one thing at a time.
void widget_Emap::saveStatus(ViewStatus& status) { status.Emap_status = {saveLastStatus()}; }

void widget_Emap::restoreStatus(const ViewStatus& status)
{
    // The entries are opened in turn, so with several the last one is what stays on view.
    for (const EmapViewStatus& e : status.Emap_status)
        restorLastStatus(e);
}

void widget_Emap::closePreviewWin() { m_canvas->closePreViewWin(); }

bool widget_Emap::copyDirectoryFiles(const QString& source, const QString& target, bool replace)
{
    QDir to(target);
    if (!to.exists() && !to.mkpath(to.absolutePath()))
        return false;
    // Hidden files are included. A source that is empty or missing gives no entries, and the
    // result is then true.
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : entries) {
        const QString copy = to.filePath(file.fileName());
        // QFile::copy() never overwrites. Without replace, a file of the same name in the target
        // therefore makes the copy fail and ends the run, with the files copied before it left in
        // place.
        if (replace && QFile::exists(copy))
            QFile::remove(copy);
        if (!QFile::copy(file.filePath(), copy))
            return false;
    }
    return true;
}

void widget_Emap::exportMap()
{
    auto* chooser = new QFileDialog;
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setAcceptMode(QFileDialog::AcceptSave);
    chooser->setOption(QFileDialog::ShowDirsOnly, true);
    chooser->setDirectory(QDir::homePath());
    Dialog_Base frame(chooser, LoadStringFromID(102));
    // The target is the folder the chooser is standing in, not a selected file name. Pictures of
    // the same name there are replaced.
    if (frame.exec() == ResultAccepted)
        copyDirectoryFiles(EmapPictureFiles::folder(), chooser->directory().absolutePath(), true);
}
