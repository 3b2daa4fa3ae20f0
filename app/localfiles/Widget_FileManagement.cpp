/*
 * Builds the page in code and connects its parts: a group tree on the left, a narrow button that
 * folds it away, two search tabs, and a button row below. Tree clicks go to both search panels,
 * while Delete and Save As act on the panel of the tab in front, which currentPanel() finds. The
 * panels report back through checkStatusRequest, and together with tab changes this decides
 * whether the tree can be used.
 */
#include "Widget_FileManagement.h"

#include "CaptureSearchWidget.h"
#include "VideoSearchWidget.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQGroupsModel.h>
#include <TqItemDelegate.h>
#include <Window_Main.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Delegates to the constructor below, with the groups model taken from the service locator.
Widget_FileManagement::Widget_FileManagement(QWidget* parent)
    : Widget_FileManagement(Model_ServiceLocator::getGroups(), parent)
{
}

Widget_FileManagement::Widget_FileManagement(TQGroupsModel* groups, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Widget_FileManagement"));
    resize(630, 496);
    setHostWindow(parent);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    auto* mainRow = new QHBoxLayout;
    mainRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    mainRow->setSpacing(0);

    m_treeFrame = new QFrame(this);
    m_treeFrame->setObjectName(QStringLiteral("m_pGroupTreeWidget"));
    m_treeFrame->setFixedWidth(205);
    m_treeFrame->setFrameShape(QFrame::StyledPanel);
    m_treeFrame->setFrameShadow(QFrame::Raised);
    auto* treeGrid = new QGridLayout(m_treeFrame);
    treeGrid->setObjectName(QStringLiteral("gridLayout"));
    treeGrid->setSpacing(0);
    treeGrid->setContentsMargins(0, 0, 0, 0);
    auto* treeLayout = new QVBoxLayout;
    treeLayout->setObjectName(QStringLiteral("m_pGroupLayout"));
    treeLayout->setSpacing(0);
    treeGrid->addLayout(treeLayout, 0, 0);

    m_tree = new QTreeView(m_treeFrame);
    m_tree->setAnimated(true);
    m_tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tree->header()->setVisible(false);
    // The hidden header still sets the column width. Sized to its contents and not stretched, it
    // lets a long name run wider than the fixed frame, where it can be scrolled to.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setIconSize(QSize(25, 25));
    // setItemDelegate does not take ownership, so the page is made the delegate's parent and
    // deletes it.
    m_delegate = new TqItemDelegate(this);
    m_tree->setItemDelegate(m_delegate);
    // The tree and both panels get the same model, so an index from a tree click belongs to the
    // model the panels hold. The view does not take ownership of it.
    m_tree->setModel(groups);
    treeLayout->addWidget(m_tree, 1);
    treeLayout->setSpacing(3);
    mainRow->addWidget(m_treeFrame);

    m_show = new QPushButton(this);
    m_show->setObjectName(QStringLiteral("showorhide"));
    m_show->setMaximumWidth(10);
    m_show->setIconSize(QSize(8, 8));
    m_show->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("hide"))));
    mainRow->addWidget(m_show);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    // The stretch of 1 gives the tabs the width left over, including that of the tree frame once
    // it is hidden.
    mainRow->addWidget(m_tabs, 1);
    grid->addLayout(mainRow, 0, 0);

    auto* buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("frame"));
    buttons->setFrameShape(QFrame::StyledPanel);
    buttons->setFrameShadow(QFrame::Raised);
    auto* buttonGrid = new QGridLayout(buttons);
    buttonGrid->setObjectName(QStringLiteral("gridLayout_2"));
    buttonGrid->setContentsMargins(0, 0, 0, 0);
    buttonGrid->setHorizontalSpacing(20);
    buttonGrid->setVerticalSpacing(5);
    auto makeButton = [buttons](const char* name, const char* icon) {
        auto* b = new QToolButton(buttons);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("..."));
        b->setIcon(QIcon(Model_IconProvider::GetByName(QLatin1String(icon))));
        b->setFixedSize(35, 35);
        b->setIconSize(QSize(33, 33));
        return b;
    };
    m_delete = makeButton("m_pDeleteBtn", "delete-icon");
    m_saveAs = makeButton("m_pSaveAsBtn", "Save-icon");
    // Expanding spacers in the first and last columns share the free width and keep the two
    // buttons centred.
    buttonGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    buttonGrid->addWidget(m_delete, 0, 1);
    buttonGrid->addWidget(m_saveAs, 0, 2);
    buttonGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    grid->addWidget(buttons, 1, 0);

    m_pictures = new CaptureSearchWidget(groups, m_tabs);
    // The lambda is the panel's link to the main window's player.
    m_records = new VideoSearchWidget(
        groups, [](const QString& file, quint64 time) { Window_Main::openVideo(file, time); }, m_tabs);
    m_tabs->addTab(m_pictures, LoadStringFromID(1008));
    m_tabs->addTab(m_records, LoadStringFromID(1009));

    connect(m_delete, &QToolButton::clicked, this, &Widget_FileManagement::deleteFiles);
    connect(m_saveAs, &QToolButton::clicked, this, &Widget_FileManagement::savaAs);
    connect(m_show, &QPushButton::clicked, this, &Widget_FileManagement::showOrHideWidget);
    // Both panels hear the click, whichever tab is in front, so the one behind also learns of the
    // group.
    connect(m_tree, &QTreeView::clicked, m_pictures, &FileSearchWidget::doTreeItemClicked);
    connect(m_tree, &QTreeView::clicked, m_records, &FileSearchWidget::doTreeItemClicked);
    connect(m_pictures, &FileSearchWidget::checkStatusRequest, this, &Widget_FileManagement::checkStatus);
    connect(m_records, &FileSearchWidget::checkStatusRequest, this, &Widget_FileManagement::checkStatus);
    // Connected after the tabs are added: the first addTab already emits currentChanged, which
    // would run checkStatus during construction.
    connect(m_tabs, &QTabWidget::currentChanged, this, &Widget_FileManagement::checkStatus);
}

Widget_FileManagement::~Widget_FileManagement() = default;

FileSearchWidget* Widget_FileManagement::currentPanel() const
{
    // Null when there is no current tab or it is not a search panel, so callers test the result.
    return qobject_cast<FileSearchWidget*>(m_tabs->currentWidget());
}

void Widget_FileManagement::deleteFiles()
{
    if (FileSearchWidget* panel = currentPanel())
        panel->deleteSelectedFiles();
}

void Widget_FileManagement::savaAs()
{
    if (FileSearchWidget* panel = currentPanel())
        panel->saveAs();
}

void Widget_FileManagement::showOrHideWidget()
{
    // isHidden() looks at the frame's own flag. isVisible() would also be false while the page
    // itself is not on screen.
    const bool show = m_treeFrame->isHidden();
    m_treeFrame->setVisible(show);
    // The icon names the next action: "hide" while the tree is shown, "show" while it is folded
    // away.
    m_show->setIcon(QIcon(Model_IconProvider::GetByName(show ? QStringLiteral("hide") : QStringLiteral("show"))));
}

void Widget_FileManagement::checkStatus()
{
    FileSearchWidget* panel = currentPanel();
    // Search option 1 of the panel in front disables the tree; another option, or no panel,
    // enables it. The option belongs to a panel, so the answer can change with the tab.
    m_tree->setEnabled(!panel || panel->searchOptionIndex() != 1);
}
