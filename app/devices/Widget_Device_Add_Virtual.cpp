/*
 * Joins two trees and their buttons into one editor. Add, Modify and Delete go straight to the
 * virtual tree's slots; the import buttons take the current device or the whole list from the real
 * tree and pass it to the virtual tree, which holds the edits. OnYes collects the virtual tree's
 * devices into a result and sends it with doneRequest, while OnCancel sends none.
 */
#include "Widget_Device_Add_Virtual.h"

#include "TQRealDeviceTree.h"
#include "TQVirtualDeviceTree.h"
#include "ui_Widget_Device_Add_Virtual.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

Widget_Device_Add_Virtual::Widget_Device_Add_Virtual(QWidget* parent)
    : Widget_DialogBase(parent)
    , m_ui(std::make_unique<Ui_Widget_Device_Add_Virtual>())
{
    m_ui->setupUi(this);

    connect(m_ui->m_pBtnAdd, &QPushButton::clicked, m_ui->m_pTreeVirtualDev, &TQVirtualDeviceTree::OnAddDev);
    connect(m_ui->m_pBtnModify, &QPushButton::clicked, m_ui->m_pTreeVirtualDev, &TQVirtualDeviceTree::OnModify);
    connect(m_ui->m_pBtnDelete, &QPushButton::clicked, m_ui->m_pTreeVirtualDev, &TQVirtualDeviceTree::OnDelete);
    connect(m_ui->m_pBtnImport, &QPushButton::clicked, this, &Widget_Device_Add_Virtual::OnImport);
    connect(m_ui->m_pBtnImportAll, &QPushButton::clicked, this, &Widget_Device_Add_Virtual::OnImportAll);
    connect(m_ui->m_pTreeVirtualDev, &QTreeWidget::itemClicked, this, &Widget_Device_Add_Virtual::OnRightTreeItemClicked);
    connect(m_ui->m_pBtnOk, &QPushButton::clicked, this, &Widget_Device_Add_Virtual::OnYes);
    connect(m_ui->m_pBtnCancel, &QPushButton::clicked, this, &Widget_Device_Add_Virtual::OnCancel);

    for (QPushButton* b : {m_ui->m_pBtnImport, m_ui->m_pBtnImportAll, m_ui->m_pBtnAdd, m_ui->m_pBtnModify,
                           m_ui->m_pBtnDelete})
        b->setObjectName(QStringLiteral("pushbutton"));
    const QSize small(18, 18);
    m_ui->m_pBtnAdd->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("add"))));
    m_ui->m_pBtnModify->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("modify"))));
    m_ui->m_pBtnDelete->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("delete"))));
    for (QPushButton* b : {m_ui->m_pBtnAdd, m_ui->m_pBtnModify, m_ui->m_pBtnDelete})
        b->setIconSize(small);

    m_ui->label->setText(LoadStringFromID(972));
    m_ui->m_pBtnImport->setText(LoadStringFromID(973));
    m_ui->m_pBtnImportAll->setText(LoadStringFromID(974));
    m_ui->label_2->setText(LoadStringFromID(975));
    m_ui->m_pBtnAdd->setText(LoadStringFromID(1627));
    m_ui->m_pBtnModify->setText(LoadStringFromID(1628));
    m_ui->m_pBtnDelete->setText(LoadStringFromID(1629));
    m_ui->m_pBtnOk->setText(LoadStringFromID(1498));
    m_ui->m_pBtnCancel->setText(LoadStringFromID(1496));
}

// Defined here, where the form class is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
Widget_Device_Add_Virtual::~Widget_Device_Add_Virtual() = default;

void Widget_Device_Add_Virtual::OnImport()
{
    // Import receives -1 unless GetCurrentDevice puts a channel in its place.
    int channel = -1;
    if (TQDevice* device = m_ui->m_pTreeRealDev->GetCurrentDevice(channel))
        m_ui->m_pTreeVirtualDev->Import(device, channel, true);
}

void Widget_Device_Add_Virtual::OnImportAll()
{
    const QList<TQDevice*> list = m_ui->m_pTreeRealDev->GetDevicesList();
    if (!list.isEmpty())
        m_ui->m_pTreeVirtualDev->ImportAll(list);
}

// Modify works on a virtual device itself, which is a top-level item. A member has a parent item
// and switches the button off, as does a null item.
void Widget_Device_Add_Virtual::OnRightTreeItemClicked(QTreeWidgetItem* item, int)
{
    m_ui->m_pBtnModify->setEnabled(item && !item->parent());
}

void Widget_Device_Add_Virtual::OnYes()
{
    // Switched off before the emit, since a receiver may close or destroy the dialog there, and
    // the tree would otherwise take back the marks of edits that were accepted.
    m_ui->m_pTreeVirtualDev->setRollback(false);
    emit doneRequest(ResultAccepted, new VirtualDevicesResult(m_ui->m_pTreeVirtualDev->GetVirtualDevsList()));
}

void Widget_Device_Add_Virtual::OnCancel()
{
    emit doneRequest(ResultCancel, nullptr);
}
