/*
 * Collects device descriptions in two stages and shows them as rows of a tree. A click gathers the
 * devices of the groups into m_pending and starts DeviceInfoQuery; each record it reports through
 * found becomes an HTTP request in sendRequest(). The shared network manager brings the replies to
 * HttpreplyFinished(), which adds rows in the order the replies finish, not in the order of the
 * devices.
 */
#include "Widget_DevInfo.h"

#include "DeviceInfoQuery.h"
#include "DeviceInfoTree.h"

#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQGroup.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLog.h>

#include <TQLogging.h>
#include <QDebug>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// One connection to the manager's finished signal serves every request, so sendRequest() need not
// connect the single replies.
Widget_DevInfo::Widget_DevInfo(QWidget* parent)
    : QFrame(parent)
    , m_search(new QPushButton(QStringLiteral("Search Device"), this))
    , m_tree(new QTreeWidget(this))
    , m_manager(new QNetworkAccessManager(this))
    , m_query(new DeviceInfoQuery(this))
{
    setHostWindow(parent);
    setAutoFillBackground(true);
    m_search->setObjectName(QStringLiteral("Search_2"));
    m_search->setFixedSize(124, 23);
    m_tree->setColumnCount(9);
    m_tree->setHeaderLabels(DeviceInfoTree::headerLabels());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_search);
    layout->addWidget(m_tree);
    connect(m_search, &QPushButton::clicked, this, &Widget_DevInfo::OnOKButtonClic);
    connect(m_manager, &QNetworkAccessManager::finished, this, &Widget_DevInfo::HttpreplyFinished);
    connect(m_query, &DeviceInfoQuery::found, this, &Widget_DevInfo::sendRequest);
}

Widget_DevInfo::~Widget_DevInfo()
{
    // Before the devices' sessions may stop: the reads hold their gates.
    m_query->cancel();
}

void Widget_DevInfo::OnOKButtonClic()
{
    // The list is rebuilt on each click, since openGroupRequest() only appends. Without a groups
    // model the query starts with an empty list.
    m_pending.clear();
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    if (groups) {
        for (TQGroup* group : groups->toList())
            if (group)
                openGroupRequest(group);
    }
    m_tree->clear();
    m_query->start(m_pending);
}

void Widget_DevInfo::openGroupRequest(TQGroup* group)
{
    // The list is copied, so the loop below runs over this snapshot. An empty group gives a
    // message and adds nothing, while the remaining groups are still gathered.
    const QList<TQGroupDevice*> placed = *group->toList();
    if (placed.isEmpty()) {
        Msg() << QStringLiteral("No Device in Group!");
        return;
    }
    // A device placed in two groups is asked, and listed, twice.
    for (TQGroupDevice* d : placed)
        m_pending.append(d->getRealDevice());
}

void Widget_DevInfo::sendRequest(int, bool ok, const QByteArray& record)
{
    // A device that did not give its record is not asked: the empty
    // record's address would be this machine.
    if (!ok)
        return;
    const QUrl url = DeviceInfoTree::urlFromNetworkRecord(record);
    if (!url.isValid())
        return;
    QNetworkRequest request(url);
    // A transfer that stalls for 10000 ms, ten seconds, is aborted. An aborted reply also emits
    // finished, so it reaches HttpreplyFinished() and is released there.
    request.setTransferTimeout(HttpTimeoutMs);
    m_manager->get(request);
}

void Widget_DevInfo::HttpreplyFinished(QNetworkReply* reply)
{
    // Read at most one byte past the limit: a larger body is refused whole.
    const QByteArray body = reply->read(DeviceInfoTree::MaxBody + 1);
    // The reply is still emitting its signal here, so it must not be deleted directly; deletion
    // waits for the event loop.
    reply->deleteLater();
    qCDebug(lcDevices) << "device information" << body.size() << "bytes";
    // A null item adds no row. The tree takes ownership of an added item and frees it at the next
    // clear().
    if (QTreeWidgetItem* item = DeviceInfoTree::itemFor(body))
        m_tree->addTopLevelItem(item);
}

void Widget_DevInfo::keyPressEvent(QKeyEvent* event)
{
    // Enter is logged as a search operation but starts no query. The event is then ignored for
    // every key, so the parent widget still receives it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        TQLog::LogSearchOperation();
    event->ignore();
}
