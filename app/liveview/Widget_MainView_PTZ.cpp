/*
 * Builds a PTZ control panel and turns its buttons into request signals. Held movement and lens
 * buttons go through eventFilter(), which emits a start on press and a stop on release at the
 * slider's speed; preset and cruise buttons emit theirs on a click. Presets are handled as 0-based
 * rows, and presetEditSuccess() and presetDeleteSuccess() keep a mark per row that presetDelete()
 * relies on. LiveEdition::brelvane() chooses between number boxes and table pages, a difference
 * currentPreset() hides from the commands. The constructor's steps must keep their order, since
 * each uses what the earlier ones built.
 */
#include "Widget_MainView_PTZ.h"

#include "LiveEdition.h"
#include "LiveToast.h"
#include "PtzBlinkingButton.h"
#include "PtzControlRequest.h"
#include "PtzPatrolTable.h"
#include "widget_mainview_ptz_preset_informatiom.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <TqComboBox.h>
#include <TqItemDelegate.h>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Starts false, so the first click on the rotation button starts a scan. It follows the clicks
// alone; no answer from a device sets it.
bool Widget_MainView_PTZ::s_autoScanOn = false;

namespace {

// Size of both the preset table and the preset box. Rows or indexes 0 to 254 stand for presets 1
// to 255.
constexpr int kPresets = 255;

QIcon icon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

// The button is made without a parent: the layout it is put in gives it one, and a button outside
// a layout needs setParent(). A default QSize is invalid, so leaving out the size, or passing {},
// keeps the button free to resize. The icon size has no effect without an icon name.
template <typename Button>
Button* button(const char* name, QSize fixed = {}, const char* iconName = nullptr, QSize iconSize = {15, 15})
{
    auto* b = new Button;
    b->setObjectName(QString::fromLatin1(name));
    if (fixed.isValid())
        b->setFixedSize(fixed);
    if (iconName) {
        b->setIcon(icon(iconName));
        b->setIconSize(iconSize);
    }
    return b;
}

// The device keeps these presets for functions of its own (33, 34 and 92
// to 99); a set from the panel would overwrite them.
bool reservedRow(int row)
{
    // Rows count from 0 and presets from 1: row 32 is preset 33, and rows 91 to 98 are presets 92
    // to 99. Preset 100, row 99, is free again.
    return row == 32 || row == 33 || (row >= 91 && row <= 98);
}

// Selecting whole rows lets a click in either column choose the preset. Editing is off because the
// text of the mark column is data: presetDelete() reads it to decide whether a preset exists.
void hideTableChrome(QTableWidget* table)
{
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

} // namespace

Widget_MainView_PTZ::Widget_MainView_PTZ(QWidget* parent)
    : Widget_DialogBase(parent)
{
    CreateWidget();
    Init();
    Connect();
    InitText();
}

Widget_MainView_PTZ::~Widget_MainView_PTZ() = default;

// Builds the controls of both editions and stores them in m_ui; Init() hides those the running
// edition does not use. The other methods can therefore use the pointers without null tests. The
// outer layout belongs to this panel, so the widgets placed in it or in its inner layouts become
// children of the panel.
void Widget_MainView_PTZ::CreateWidget()
{
    Form& u = m_ui;
    resize(236, 432);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_3"));
    top->setContentsMargins(6, 6, 6, 0);
    auto* pad = new QGridLayout;
    pad->setObjectName(QStringLiteral("gridLayout"));
    pad->setSpacing(13);
    const QSize b32(32, 32);
    u.left_top_left = button<QPushButton>("left_top_left", b32, "mainview_ptz_upperleft");
    u.left_top_above = button<QPushButton>("left_top_above", b32, "mainview_ptz_up");
    u.left_top_right = button<QPushButton>("left_top_right", b32, "mainview_ptz_upperright");
    u.left_middle_left = button<QPushButton>("left_middle_left", b32, "mainview_ptz_left");
    u.left_middle_middle = button<QPushButton>("left_middle_middle", b32, "mainview_ptz_rotation");
    u.left_middle_right = button<QPushButton>("left_middle_right", b32, "mainview_ptz_right");
    u.left_bottom_left = button<QPushButton>("left_bottom_left", b32, "mainview_ptz_lowerleft");
    u.left_bottom_below = button<QPushButton>("left_bottom_below", b32, "mainview_ptz_lower");
    u.left_bottom_right = button<QPushButton>("left_bottom_right", b32, "mainview_ptz_lowerright");
    // The arrays mirror the screen, row by row, so that one pair of loops can fill both grids.
    QPushButton* padGrid[3][3] = {{u.left_top_left, u.left_top_above, u.left_top_right},
                                  {u.left_middle_left, u.left_middle_middle, u.left_middle_right},
                                  {u.left_bottom_left, u.left_bottom_below, u.left_bottom_right}};
    auto* lens = new QGridLayout;
    lens->setObjectName(QStringLiteral("gridLayout_2"));
    lens->setContentsMargins(5, 0, 0, 0);
    lens->setSpacing(13);
    u.right_top_plus = button<QPushButton>("right_top_plus", b32, "mainview_ptz_plus");
    u.right_top_search = button<QPushButton>("right_top_search", b32, "mainview_ptz_amplifition", {18, 18});
    u.right_top_minus = button<QPushButton>("right_top_minus", b32, "mainview_ptz_minus");
    u.right_middle_plus = button<QPushButton>("right_middle_plus", b32, "mainview_ptz_plus");
    u.right_middle_middle = button<QPushButton>("right_middle_middle", b32, "mainview_ptz_rightmiddle");
    u.right_middle_minus = button<QPushButton>("right_middle_minus", b32, "mainview_ptz_minus");
    u.right_bottom_plus = button<QPushButton>("right_bottom_plus", b32, "mainview_ptz_plus");
    u.right_bottom_middle = button<QPushButton>("right_bottom_middle", b32, "mainview_ptz_rightdown");
    u.right_bottom_minus = button<QPushButton>("right_bottom_minus", b32, "mainview_ptz_minus");
    QPushButton* lensGrid[3][3] = {{u.right_top_plus, u.right_top_search, u.right_top_minus},
                                   {u.right_middle_plus, u.right_middle_middle, u.right_middle_minus},
                                   {u.right_bottom_plus, u.right_bottom_middle, u.right_bottom_minus}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            pad->addWidget(padGrid[r][c], r, c);
            lens->addWidget(lensGrid[r][c], r, c);
        }
    }
    // The lens labels look like buttons but are only captions.
    for (QPushButton* label : {u.right_top_search, u.right_middle_middle, u.right_bottom_middle})
        label->setStyleSheet(QStringLiteral("background-color: transparent;\nborder: none;"));
    top->addLayout(pad);
    top->addLayout(lens);
    outer->addLayout(top);

    auto* speed = new QHBoxLayout;
    speed->setObjectName(QStringLiteral("horizontalLayout_5"));
    speed->setSpacing(2);
    u.sliderminusButton = button<QToolButton>("sliderminusButton", {25, 20}, "mainview_ptz_minus");
    u.ptzhorizontalSlider = new QSlider(Qt::Horizontal);
    u.ptzhorizontalSlider->setObjectName(QStringLiteral("ptzhorizontalSlider"));
    u.ptzhorizontalSlider->setFixedSize(135, 20);
    u.sliderplusButton = button<QToolButton>("sliderplusButton", {25, 20}, "mainview_ptz_plus");
    speed->addWidget(u.sliderminusButton);
    speed->addWidget(u.ptzhorizontalSlider);
    speed->addWidget(u.sliderplusButton);
    outer->addLayout(speed);

    auto smallTool = [](const char* name, const char* iconName) {
        auto* b = button<QToolButton>(name, {}, iconName);
        b->setMaximumSize(25, 25);
        return b;
    };
    auto* presetRow = new QHBoxLayout;
    presetRow->setObjectName(QStringLiteral("horizontalLayout_6"));
    u.m_pLabPreset = new QLabel;
    u.m_pLabPreset->setObjectName(QStringLiteral("m_pLabPreset"));
    u.m_pLabPreset->setMaximumWidth(50);
    u.m_pComPreset = new QComboBox;
    u.m_pComPreset->setObjectName(QStringLiteral("m_pComPreset"));
    u.m_pComPreset->setFixedWidth(70);
    u.m_pBtnAdd = smallTool("m_pBtnAdd", "mainview_ptz_plus");
    u.m_pBtnDel = smallTool("m_pBtnDel", "mainview_ptz_minus");
    u.m_pBtnGoto = smallTool("m_pBtnGoto", "mainview_ptz_start");
    presetRow->addWidget(u.m_pLabPreset);
    presetRow->addStretch();
    presetRow->addWidget(u.m_pComPreset);
    presetRow->addStretch();
    presetRow->addWidget(u.m_pBtnAdd);
    presetRow->addWidget(u.m_pBtnDel);
    presetRow->addWidget(u.m_pBtnGoto);
    outer->addLayout(presetRow);

    auto* cruiseRow = new QHBoxLayout;
    cruiseRow->setObjectName(QStringLiteral("horizontalLayout_7"));
    u.m_pLabCruise = new QLabel;
    u.m_pLabCruise->setObjectName(QStringLiteral("m_pLabCruise"));
    u.m_pLabCruise->setMaximumWidth(50);
    u.m_pComCruise = new QComboBox;
    u.m_pComCruise->setObjectName(QStringLiteral("m_pComCruise"));
    u.m_pComCruise->setFixedWidth(70);
    u.m_pBtnStart = smallTool("m_pBtnStart", "mainview_ptz_start");
    u.m_pBtnStop = smallTool("m_pBtnStop", "mainview_ptz_stop");
    cruiseRow->addWidget(u.m_pLabCruise);
    cruiseRow->addStretch();
    cruiseRow->addWidget(u.m_pComCruise);
    cruiseRow->addStretch();
    cruiseRow->addWidget(u.m_pBtnStart);
    cruiseRow->addWidget(u.m_pBtnStop);
    outer->addLayout(cruiseRow);

    auto* pages = new QHBoxLayout;
    pages->setObjectName(QStringLiteral("horizontalLayout_2"));
    pages->setSpacing(13);
    u.presetButton = button<QPushButton>("presetButton");
    u.presetButton->setMinimumSize(67, 27);
    u.presetButton->setMaximumSize(100, 27);
    u.patternButton = button<QPushButton>("patternButton", {67, 27});
    u.patrolButton = button<QPushButton>("patrolButton");
    u.patrolButton->setMinimumSize(67, 23);
    u.patrolButton->setMaximumSize(67, 27);
    pages->addWidget(u.presetButton);
    pages->addWidget(u.patternButton);
    pages->addWidget(u.patrolButton);
    outer->addLayout(pages);

    u.ptzstackedWidget = new QStackedWidget;
    u.ptzstackedWidget->setObjectName(QStringLiteral("ptzstackedWidget"));
    u.ptzstackedWidget->setMinimumHeight(150);

    // Page 0: the preset table under its buttons.
    u.presetpage = new QWidget;
    u.presetpage->setObjectName(QStringLiteral("presetpage"));
    auto* presetLayout = new QVBoxLayout(u.presetpage);
    auto* presetButtons = new QHBoxLayout;
    presetButtons->setObjectName(QStringLiteral("horizontalLayout_4"));
    presetButtons->addStretch();
    auto pageTool = [](const char* name, const char* iconName) {
        auto* b = button<QToolButton>(name, {}, iconName);
        b->setMinimumSize(20, 20);
        return b;
    };
    u.m_preset_play = pageTool("m_preset_play", "mainview_ptz");
    u.m_preset_edit = pageTool("m_preset_edit", "mainview_ptz_pen");
    u.m_preset_delete = pageTool("m_preset_delete", "mainview_ptz_eas");
    presetButtons->addWidget(u.m_preset_play);
    presetButtons->addWidget(u.m_preset_edit);
    presetButtons->addWidget(u.m_preset_delete);
    presetLayout->addLayout(presetButtons);
    u.presettable = new QTableWidget(kPresets, 2);
    u.presettable->setObjectName(QStringLiteral("presettable"));
    presetLayout->addWidget(u.presettable);
    // The order in which the pages are added gives their indexes: slot_1(), slot_2() and slot_3()
    // select 0, 1 and 2 by number. A page inserted before these would shift them.
    u.ptzstackedWidget->addWidget(u.presetpage);

    // Page 1: cruise start and stop, where the edit and video buttons sat.
    u.patternpage = new QWidget;
    u.patternpage->setObjectName(QStringLiteral("patternpage"));
    u.m_pattern_play = pageTool("m_pattern_play", "mainview_ptz");
    u.m_pattern_stop = pageTool("m_pattern_stop", "mainview-stop");
    u.m_pattern_edit = pageTool("m_pattern_edit", "mainview_ptz_pen");
    u.m_pattern_video = pageTool("m_pattern_video", "mainview_ptz_pattren_video");
    // This page has no layout, so the buttons must be given their parent and place by hand;
    // without a parent they would be windows of their own.
    for (QToolButton* b : {u.m_pattern_play, u.m_pattern_stop, u.m_pattern_edit, u.m_pattern_video})
        b->setParent(u.patternpage);
    u.m_pattern_edit->setGeometry(10, 10, 24, 24);
    u.m_pattern_video->setGeometry(44, 10, 24, 24);
    // Play and stop copy the rectangles just set, (10, 10, 24, 24) and (44, 10, 24, 24), so these
    // lines must stay below the two above. Init() hides the edit and video buttons, which keeps
    // the pairs from covering each other.
    u.m_pattern_play->setGeometry(u.m_pattern_edit->geometry());
    u.m_pattern_stop->setGeometry(u.m_pattern_video->geometry());
    u.ptzstackedWidget->addWidget(u.patternpage);

    // Page 2: the patrol path, never offered.
    u.patrolpage = new QWidget;
    u.patrolpage->setObjectName(QStringLiteral("patrolpage"));
    auto* patrolLayout = new QVBoxLayout(u.patrolpage);
    auto* patrolButtons = new QHBoxLayout;
    u.patrolBox = new TqComboBox;
    u.patrolBox->setObjectName(QStringLiteral("patrolBox"));
    u.patrolBox->setItemDelegate(new TqItemDelegate(u.patrolBox));
    u.m_patrol_play = pageTool("m_patrol_play", "mainview_ptz");
    u.m_patrol_stop = pageTool("m_patrol_stop", "mainview-stop");
    u.m_patrol_edit = pageTool("m_patrol_edit", "mainview_ptz_pen");
    patrolButtons->addWidget(u.patrolBox);
    patrolButtons->addStretch();
    patrolButtons->addWidget(u.m_patrol_play);
    patrolButtons->addWidget(u.m_patrol_stop);
    patrolButtons->addWidget(u.m_patrol_edit);
    patrolLayout->addLayout(patrolButtons);
    u.patroltable = new QTableWidget(0, 5);
    u.patroltable->setObjectName(QStringLiteral("patroltable"));
    patrolLayout->addWidget(u.patroltable);
    u.ptzstackedWidget->addWidget(u.patrolpage);
    outer->addWidget(u.ptzstackedWidget);

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    bottom->setSpacing(15);
    u.m_search = button<QPushButton>("m_search", {}, "mainview_ptz_positioning");
    u.m_light = button<QPushButton>("m_light", {}, "mainview_ptz_nonelight");
    u.m_wiper = button<QPushButton>("m_wiper", {}, "mainview_ptz_wiperleft");
    for (QPushButton* b : {u.m_search, u.m_light, u.m_wiper}) {
        b->setMinimumSize(20, 20);
        bottom->addWidget(b);
    }
    outer->addLayout(bottom);
}

// Sets the start values and hides what the edition does not offer. Once the small tool buttons
// have their common name they cannot be looked up by their own one; reach them through m_ui. The
// held movement and lens buttons keep their separate names.
void Widget_MainView_PTZ::Init()
{
    Form& u = m_ui;
    // The style sheet finds the small tool buttons by this one name.
    for (QToolButton* b : {u.m_pBtnAdd, u.m_pBtnDel, u.m_pBtnGoto, u.m_pBtnStart, u.m_pBtnStop, u.m_patrol_edit,
                           u.m_patrol_play, u.m_patrol_stop, u.m_pattern_edit, u.m_pattern_play, u.m_pattern_stop,
                           u.m_pattern_video, u.m_preset_play, u.m_preset_edit, u.m_preset_delete,
                           u.sliderminusButton, u.sliderplusButton})
        b->setObjectName(QStringLiteral("toolbutton"));
    // The slider's value is the speed sent with each movement. The 0 to 100 range matches the
    // limit that eventFilter() and startOrStopAutoScan() test before they emit.
    u.ptzhorizontalSlider->setRange(0, 100);
    u.ptzhorizontalSlider->setValue(50);
    // Must exist before initPatrolTable(), which calls start() on it, and before the connections
    // made in Connect() can fire.
    m_patrol = std::make_unique<PtzPatrolTable>(u.patroltable, this);
    initPresetTable();
    initPatrolTable();
    new PtzBlinkingButton(u.m_light, {"mainview_ptz_light", "mainview_ptz_nonelight", "mainview_ptz_light"}, this);
    new PtzBlinkingButton(u.m_wiper, {"mainview_ptz_wiperright", "mainview_ptz_wiperleft", "mainview_ptz_wiperleft"},
                          this);
    u.ptzstackedWidget->setCurrentIndex(0);

    // Hidden in both editions. With patrolButton gone no visible button leads to page 2. The casts
    // give the braced list a single element type, as it mixes QPushButton and QToolButton
    // pointers.
    for (QWidget* w : {static_cast<QWidget*>(u.m_search), static_cast<QWidget*>(u.m_light),
                       static_cast<QWidget*>(u.m_wiper), static_cast<QWidget*>(u.patrolButton),
                       static_cast<QWidget*>(u.m_pattern_edit), static_cast<QWidget*>(u.m_pattern_video)})
        w->hide();
    u.m_pattern_video->setEnabled(false);
    // Brelvane works with the preset and cruise boxes, so the pages and their two buttons go. The
    // captions between the lens buttons go too, and the lens buttons get icons that tell them
    // apart without a caption.
    if (LiveEdition::brelvane()) {
        for (QWidget* w : {static_cast<QWidget*>(u.ptzstackedWidget), static_cast<QWidget*>(u.presetButton),
                           static_cast<QWidget*>(u.patternButton), static_cast<QWidget*>(u.right_top_search),
                           static_cast<QWidget*>(u.right_middle_middle), static_cast<QWidget*>(u.right_bottom_middle)})
            w->hide();
        const std::pair<QPushButton*, const char*> lensIcons[] = {
            {u.right_top_plus, "Ptz_Zoom+"},     {u.right_top_minus, "Ptz_Zoom-"},
            {u.right_middle_plus, "Ptz_focus+"}, {u.right_middle_minus, "Ptz_Focus-"},
            {u.right_bottom_plus, "Ptz_IRIS+"},  {u.right_bottom_minus, "Ptz_IRIS-"},
        };
        for (const auto& [b, name] : lensIcons) {
            b->setIcon(icon(name));
            b->setIconSize({25, 25});
        }
    } else {
        // The other editions use the pages, so both rows of number boxes are hidden, with their
        // captions and buttons. A widget hidden this way stays hidden when the panel itself is
        // shown.
        for (QWidget* w : {static_cast<QWidget*>(u.m_pLabPreset), static_cast<QWidget*>(u.m_pLabCruise),
                           static_cast<QWidget*>(u.m_pComPreset), static_cast<QWidget*>(u.m_pComCruise),
                           static_cast<QWidget*>(u.m_pBtnAdd), static_cast<QWidget*>(u.m_pBtnDel),
                           static_cast<QWidget*>(u.m_pBtnGoto), static_cast<QWidget*>(u.m_pBtnStart),
                           static_cast<QWidget*>(u.m_pBtnStop)})
            w->hide();
    }
}

void Widget_MainView_PTZ::initPresetTable()
{
    QTableWidget* t = m_ui.presettable;
    t->setHorizontalHeaderLabels({LoadStringFromID(1055), LoadStringFromID(5301)});
    t->horizontalHeader()->setFont(QFont(QStringLiteral("Helvetica")));
    t->setColumnWidth(0, 56);
    t->setColumnWidth(1, 129);
    hideTableChrome(t);
    // The mark column's title may be longer than the 129 pixels a mark
    // needs: the column takes the rest of the table, and the table is never
    // narrower than the two titles (in the style sheet's font) need.
    t->horizontalHeader()->setStretchLastSection(true);
    // The style sheet's font applies only after polishing; without these calls the title would be
    // measured in the font from before.
    t->ensurePolished();
    t->horizontalHeader()->ensurePolished();
    // With a title that fits 129 pixels, a 1-pixel frame and a 17-pixel scroll bar the minimum is
    // 56 + 129 + 2 + 17 = 204. A longer title widens the table by the difference.
    const int markWidth = qMax(129, t->horizontalHeader()->sectionSizeHint(1));
    t->setMinimumWidth(56 + markWidth + 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width());
    for (int row = 0; row < kPresets; ++row) {
        // Numbers below 10 get a leading zero: row 0 gives 01, row 8 gives 09 and row 9 gives 10.
        const QString number = row < 9 ? tr("0") + QString::number(row + 1) : QString::number(row + 1);
        t->setItem(row, 0, new QTableWidgetItem(number));
        // The empty item is needed: a table cell without an item returns null, and presetDelete()
        // reads the text of this one without a test.
        t->setItem(row, 1, new QTableWidgetItem);
    }
    // Makes row 0 current from the start. Without a current row currentRow() is -1, and the preset
    // buttons would do nothing until a row is clicked.
    t->setCurrentCell(0, 0);
    t->selectRow(0);
}

void Widget_MainView_PTZ::initPatrolTable()
{
    QTableWidget* t = m_ui.patroltable;
    // One width for each of the five columns the table was created with; a change of the column
    // count needs a change here and in the loop.
    const int widths[] = {25, 20, 66, 40, 44};
    for (int c = 0; c < 5; ++c)
        t->setColumnWidth(c, widths[c]);
    t->horizontalHeader()->hide();
    hideTableChrome(t);
    t->setIconSize({16, 16});
    m_patrol->start();
}

// Joins each button to its action in one of two ways: a click for commands done at once, an event
// filter for those that last as long as the button is held.
void Widget_MainView_PTZ::Connect()
{
    const Form& u = m_ui;
    connect(u.presetButton, &QPushButton::clicked, this, &Widget_MainView_PTZ::slot_1);
    connect(u.patternButton, &QPushButton::clicked, this, &Widget_MainView_PTZ::slot_2);
    connect(u.patrolButton, &QPushButton::clicked, this, &Widget_MainView_PTZ::slot_3);
    connect(u.sliderminusButton, &QToolButton::clicked, this, &Widget_MainView_PTZ::slot_4);
    connect(u.sliderplusButton, &QToolButton::clicked, this, &Widget_MainView_PTZ::slot_5);
    connect(u.left_middle_middle, &QPushButton::clicked, this, &Widget_MainView_PTZ::startOrStopAutoScan);
    // The page button and the button beside the box share one slot, here and in the pairs below.
    // An edition shows one of the two, and currentPreset() finds the row that belongs to it.
    for (QToolButton* b : {u.m_preset_play, u.m_pBtnGoto})
        connect(b, &QToolButton::clicked, this, &Widget_MainView_PTZ::presetPlay);
    for (QToolButton* b : {u.m_preset_edit, u.m_pBtnAdd})
        connect(b, &QToolButton::clicked, this, &Widget_MainView_PTZ::presetedit);
    for (QToolButton* b : {u.m_preset_delete, u.m_pBtnDel})
        connect(b, &QToolButton::clicked, this, &Widget_MainView_PTZ::presetDelete);
    for (QToolButton* b : {u.m_pattern_play, u.m_pBtnStart})
        connect(b, &QToolButton::clicked, this, &Widget_MainView_PTZ::patternplay);
    for (QToolButton* b : {u.m_pattern_stop, u.m_pBtnStop})
        connect(b, &QToolButton::clicked, this, &Widget_MainView_PTZ::patternstop);
    connect(u.m_pattern_edit, &QToolButton::clicked, this, &Widget_MainView_PTZ::patternedit);
    connect(u.m_pattern_video, &QToolButton::clicked, this, &Widget_MainView_PTZ::patternvideo);
    connect(u.patroltable, &QTableWidget::cellClicked, this,
            [this](int row, int column) { m_patrol->cellClicked(row, column); });
    connect(u.m_patrol_edit, &QToolButton::clicked, this, [this] { m_patrol->editCurrent(); });
    // qOverload names the int version, as the signal has a second overload in Qt 5. Any change of
    // path clears the patrol object, including one made by code, unless signals are blocked.
    connect(u.patrolBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { m_patrol->clear(); });
    connect(u.m_patrol_play, &QToolButton::clicked, this, &Widget_MainView_PTZ::patrolPlayOrStop);
    connect(u.m_patrol_stop, &QToolButton::clicked, this, &Widget_MainView_PTZ::patrolPlayOrStop);
    connect(u.m_search, &QPushButton::clicked, this, &Widget_MainView_PTZ::msearch);

    // Held buttons: a press starts the action, its release stops it.
    const std::pair<QPushButton*, UINT> held[] = {
        {u.left_top_above, 1},    {u.left_bottom_below, 2},  {u.left_middle_left, 3},
        {u.left_middle_right, 4}, {u.left_top_left, 5},      {u.left_top_right, 6},
        {u.left_bottom_left, 7},  {u.left_bottom_right, 8},  {u.right_top_plus, 11},
        {u.right_top_minus, 12},  {u.right_middle_minus, 13}, {u.right_middle_plus, 14},
        {u.right_bottom_plus, 15}, {u.right_bottom_minus, 16},
    };
    // The map is keyed by the button's address, which is what eventFilter() receives. Codes 1 to 8
    // are the directions and 11 to 16 the lens buttons. In the middle lens row minus has the lower
    // code, 13, and plus has 14, while in the other two rows plus comes first. The centre button
    // of the pad is left out because it toggles on a click.
    for (const auto& [b, code] : held) {
        m_codes.insert(b, code);
        b->installEventFilter(this);
    }
}

// Runs after Connect(), so filling a box could already set off the slots connected to it.
void Widget_MainView_PTZ::InitText()
{
    const Form& u = m_ui;
    u.presetButton->setText(LoadStringFromID(1052));
    u.patternButton->setText(LoadStringFromID(1053));
    u.patrolButton->setText(LoadStringFromID(1054));
    u.m_pLabPreset->setText(LoadStringFromID(1052));
    u.m_pLabCruise->setText(LoadStringFromID(1053));
    u.m_pBtnAdd->setToolTip(LoadStringFromID(1046));
    u.m_pBtnDel->setToolTip(LoadStringFromID(1045));
    u.m_pBtnGoto->setToolTip(LoadStringFromID(1047));
    u.left_middle_middle->setToolTip(LoadStringFromID(1051));
    u.m_preset_play->setToolTip(LoadStringFromID(1047));
    u.m_preset_edit->setToolTip(LoadStringFromID(1046));
    u.m_preset_delete->setToolTip(LoadStringFromID(1045));
    u.m_pattern_play->setToolTip(LoadStringFromID(1048));
    u.m_pattern_stop->setToolTip(LoadStringFromID(1049));
    {
        const QSignalBlocker block(u.m_pComPreset);
        // Entry n lands at index n - 1, the same numbering as the preset table's rows, so
        // currentPreset() can return either one unchanged.
        for (int n = 1; n <= kPresets; ++n)
            u.m_pComPreset->addItem(QString::number(n));
        u.m_pComPreset->setCurrentIndex(0);
    }
    // The box has this one entry, so there is nothing to choose: patternplay() and patternstop()
    // send a fixed 0 and do not read it.
    u.m_pComCruise->addItem(QStringLiteral("1"));
    // Adding the first entry moves the index from -1 to 0, which would emit currentIndexChanged
    // and clear the patrol object. The block lasts to the end of the method.
    const QSignalBlocker block(u.patrolBox);
    for (int n = 1; n <= 16; ++n)
        u.patrolBox->addItem(QStringLiteral("Path %1").arg(n));
}

// ---- movement ---------------------------------------------------------------------------

bool Widget_MainView_PTZ::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The filter sees all events of the held buttons; only presses and releases matter here, and
    // the rest pass on.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    const int speed = m_ui.ptzhorizontalSlider->value();
    // While m_ptzEnabled is false the buttons still react to the mouse, but no request is emitted.
    if (speed > 100 || !m_ptzEnabled)
        return false;
    // The second argument is 0 for start and 1 for stop. With the slider at 50, pressing
    // left_top_above emits (1, 0, 50) and releasing it emits (1, 1, 50). The speed is read anew
    // for each event.
    const auto it = m_codes.constFind(watched);
    if (it != m_codes.constEnd())
        emit ptzNormalCtrlReq(*it, type == QEvent::MouseButtonPress ? 0 : 1, UINT(speed));
    // The button still takes the event: it is drawn pressed and clicks.
    return false;
}

// Scanning goes on after the click, unlike a held movement, so it needs a remembered state to tell
// start from stop.
void Widget_MainView_PTZ::startOrStopAutoScan()
{
    const int speed = m_ui.ptzhorizontalSlider->value();
    if (speed > 100)
        return;
    // One state for the process: a scan started on one channel is stopped
    // by the next click, whichever panel or channel it comes from.
    const bool stop = s_autoScanOn;
    s_autoScanOn = !stop;
    // Code 21 uses the same 0 for start and 1 for stop as the held buttons. At speed 50 the first
    // click emits (21, 0, 50) and the next (21, 1, 50).
    emit ptzNormalCtrlReq(21, stop ? 1 : 0, UINT(speed));
}

// The slider keeps its value within its range, so a step down at 0 changes nothing; likewise a
// step up at 100 in slot_5().
void Widget_MainView_PTZ::slot_4()
{
    m_ui.ptzhorizontalSlider->setValue(m_ui.ptzhorizontalSlider->value() - 1);
}

void Widget_MainView_PTZ::slot_5()
{
    m_ui.ptzhorizontalSlider->setValue(m_ui.ptzhorizontalSlider->value() + 1);
}

// Clears the patrol object before showing the preset page; slot_2() does the same for the cruise
// page.
void Widget_MainView_PTZ::slot_1()
{
    m_patrol->clear();
    m_ui.ptzstackedWidget->setCurrentIndex(0);
}

void Widget_MainView_PTZ::slot_2()
{
    m_patrol->clear();
    m_ui.ptzstackedWidget->setCurrentIndex(1);
}

// Leaves the patrol object as it is, unlike the other two page slots.
void Widget_MainView_PTZ::slot_3()
{
    m_ui.ptzstackedWidget->setCurrentIndex(2);
}

// ---- presets and cruise -------------------------------------------------------------------

int Widget_MainView_PTZ::currentPreset() const
{
    // Both sources count from 0 and give -1 when nothing is chosen, so callers test for a negative
    // row before they use it.
    if (LiveEdition::brelvane())
        return m_ui.m_pComPreset->currentIndex();
    return m_ui.presettable->currentRow();
}

// The signal carries the row, not the preset's number: preset 1 goes out as 0. Reserved presets
// can be called here; only setting them is refused.
void Widget_MainView_PTZ::presetPlay()
{
    const int row = currentPreset();
    if (row >= 0)
        emit ptzPresetCtrlReq(UINT(row), PtzControlRequest::GotoPreset);
}

// Only asks for the preset to be set. The table gets its mark later, in presetEditSuccess(), so a
// request that fails leaves no mark behind.
void Widget_MainView_PTZ::presetedit()
{
    const int row = currentPreset();
    if (row < 0)
        return;
    // Tested before the request goes out: choosing preset 33 gives row 32 and ends here with a
    // message.
    if (reservedRow(row)) {
        LiveToast::show(QStringLiteral("This is a special built-in PTZ point,can't be set!"));
        return;
    }
    emit ptzPresetCtrlReq(UINT(row), PtzControlRequest::SetPreset);
}

void Widget_MainView_PTZ::presetDelete()
{
    const int row = currentPreset();
    if (row < 0)
        return;
    // Only presets this panel has set are known to exist.
    if (!LiveEdition::brelvane() && m_ui.presettable->item(row, 1)->text().isEmpty())
        return;
    // Brelvane has no marks to test, so there every chosen preset reaches the question.
    ceratePtzPreset_InfoWidget(row);
}

// Asks before clearing. The dialog is modal and the row was fixed by the caller, so the answer
// applies to the preset chosen when the button was clicked. Any result but ResultAccepted emits
// nothing.
void Widget_MainView_PTZ::ceratePtzPreset_InfoWidget(int row)
{
    Dialog_Base frame(new widget_mainview_ptz_preset_informatiom, LoadStringFromID(1059));
    if (frame.exec() == ResultAccepted)
        emit ptzPresetCtrlReq(UINT(row), PtzControlRequest::ClearPreset);
}

// No row is passed in, so the mark goes on the row current at the time of the call. The wording is
// for the user alone: presetDelete() only asks whether the text is empty. A row already marked
// keeps its text.
void Widget_MainView_PTZ::presetEditSuccess()
{
    if (LiveEdition::brelvane())
        return;
    const int row = m_ui.presettable->currentRow();
    QTableWidgetItem* mark = row >= 0 ? m_ui.presettable->item(row, 1) : nullptr;
    if (mark && mark->text().isEmpty())
        mark->setText(tr("Preset completed"));
}

// Counterpart of presetEditSuccess(), working on the current row as well. With the text empty
// again, a further delete of that preset stops in presetDelete() before the question is asked.
void Widget_MainView_PTZ::presetDeleteSuccess()
{
    if (LiveEdition::brelvane())
        return;
    const int row = m_ui.presettable->currentRow();
    QTableWidgetItem* mark = row >= 0 ? m_ui.presettable->item(row, 1) : nullptr;
    if (mark && !mark->text().isEmpty())
        mark->setText(QString());
}

// The first argument is 0 for start and 1 for stop, the same sense as in ptzNormalCtrlReq. The
// panel keeps no cruise state, so a second click on start emits the request again.
void Widget_MainView_PTZ::patternplay()
{
    emit ptzCruiseCtrlReq(0, 0);
}

void Widget_MainView_PTZ::patternstop()
{
    emit ptzCruiseCtrlReq(1, 0);
}
