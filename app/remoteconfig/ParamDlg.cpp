/*
 * Keeps what a page was told of its device and looks up the rest through its parents. Session,
 * edit state and questions come from the page itself if it has them, else from the nearest page
 * above that does, so a held page works with its holder's. A control's change is queued to its
 * nearest page, whose customEvent() marks that page in the shared edit state. Notices and Save
 * results go the other way, gathered from held pages.
 */
#include "ParamDlg.h"

#include "ChannelPreview.h"
#include "PageQuestions.h"

#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

ParamDlg::ParamDlg(QWidget* parent) : Widget_DialogBase(parent), infoLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("pageWidget"));
    infoLabel->setObjectName(QStringLiteral("info"));
    infoLabel->setFixedSize(560, 50);
    infoLabel->setWordWrap(true);
    // An explicitly hidden child stays hidden when its parent is shown, until it is shown itself.
    setVisible(false);
}

void ParamDlg::SetServerInfo(_SERVER_INFO_* info)
{
    m_serverInfo = info;
    // A null record leaves the class, variant and isIpc0406 of the previous one in place.
    if (!info)
        return;
    m_deviceClass = info->rsp.deviceKind();
    m_analysisVariant = info->rsp.byte(LoginReplyField::AnalysisVariant);
    m_isIpc0406 = DeviceCode::highWord(info->rsp) == DeviceCode::Ipc0406 ? 1 : 0;
}

bool ParamDlg::isHyDvr() const
{
    if (!pServerInfo)
        return false;
    const TQLoginReply& r = pServerInfo->rsp;
    // With a nonzero nibble, 4 analog channels of 16 make a mixed recorder; 16 of 16 do not.
    return r.deviceKind() == DeviceKind::Recorder && DeviceCode::hybridNibble(r) != 0
           && r.byte(LoginReplyField::AnalogChannels) != r.byte(LoginReplyField::ChannelCount);
}

bool ParamDlg::HaveParametersRight() const
{
    return pServerInfo && (pServerInfo->rsp.u32(LoginReplyField::ParameterRight) & 1u);
}

bool ParamDlg::IsAdmin() const
{
    return pServerInfo && pServerInfo->rsp.byte(LoginReplyField::Administrator) != 0;
}

RemoteDeviceFacts ParamDlg::facts() const
{
    RemoteDeviceFacts f = pServerInfo ? RemoteDeviceFacts::read(pServerInfo->rsp) : RemoteDeviceFacts::read(TQLoginReply());
    f.editions = Editions::read(Model_ServiceLocator::getSettings());
    return f;
}

const DevChnInfo* ParamDlg::ipChannel(int channel) const
{
    return m_ipChannels ? m_ipChannels->channelInfo(channel) : nullptr;
}

int ParamDlg::ipChannelCount() const
{
    return m_ipChannels ? m_ipChannels->channelInfoCount() : 0;
}

PreviewStreamRule::Inputs ParamDlg::previewInputs(int channel) const
{
    const DevChnInfo* info = ipChannel(channel);
    PreviewStreamRule::Inputs in;
    in.deviceClass = deviceClass;
    in.hybridNibble = facts().hybrid;
    in.hasIpList = ipChannelCount() > 0;
    // Bit 1 of the little-endian word: 3 offers a sub stream, 1 does not, nor does a channel
    // without a record.
    in.channelHasSubStream = info && (qFromLittleEndian<quint32>(info->bytes + DevChnInfo::Capability) & 0x02) != 0;
    return in;
}

QString ParamDlg::pageName() const
{
    // A heading without a colon comes back whole.
    return infoLabel->text().section(QLatin1Char(':'), 0, 0);
}

void ParamDlg::customEvent(QEvent* event)
{
    if (event->type() == DialogEdits::PageEditedEvent) {
        if (DialogEdits* e = edits()) {
            // The index is this page's own even when the edit state is its holder's, so a held
            // page marks itself.
            e->setEdited(m_pageIndex, true);
            e->postSaveEnable();
        }
        return;
    }
    Widget_DialogBase::customEvent(event);
}

void ParamDlg::setIpChannels(TQDevice* device)
{
    // The QPointer turns null when the device object is destroyed; ipChannel() then gives null and
    // ipChannelCount() 0.
    m_ipChannels = device;
}

void* ParamDlg::session() const
{
    // The nearest record decides even if its handle is null: the walk does not go on to the
    // holder.
    for (const ParamDlg* page = this; page; page = pageOf(page))
        if (page->m_serverInfo)
            return page->m_serverInfo->handle;
    return nullptr;
}

bool ParamDlg::openPreview(ChannelPreview& preview, int channel, PreviewStreamRule::Choice stream) const
{
    return preview.start(session(), channel, stream);
}

bool ParamDlg::online() const
{
    return session() != nullptr;
}

PageQuestions& ParamDlg::questions() const
{
    return m_questions ? *m_questions : questionsOf(this);
}

PageQuestions& ParamDlg::questionsOf(const QObject* control)
{
    if (const ParamDlg* page = pageOf(control))
        return page->questions();
    static PageQuestions nobody;
    return nobody;
}

DialogEdits* ParamDlg::edits() const
{
    if (m_edits)
        return m_edits;
    // pageOf() starts at the parent, so each call climbs one page and the recursion ends at the
    // outermost.
    const ParamDlg* holder = pageOf(this);
    return holder ? holder->edits() : nullptr;
}

void ParamDlg::listenToEdits()
{
    // The flag lives in the shared object, so it switches listening on for other pages using it
    // too.
    if (DialogEdits* e = edits())
        e->setListening(true);
}

bool ParamDlg::listensToEdits() const
{
    const DialogEdits* e = edits();
    return e && e->listening();
}

void ParamDlg::postSaveEnable() const
{
    if (const DialogEdits* e = edits())
        e->postSaveEnable();
}

void ParamDlg::postTestAnswer() const
{
    if (const DialogEdits* e = edits())
        e->postTestAnswer();
}

QVector<ParamDlg*> ParamDlg::heldPages() const
{
    QVector<ParamDlg*> held;
    // findChildren() also returns pages nested deeper: if A holds B and B holds C, A keeps B and
    // leaves C to B.
    for (ParamDlg* page : findChildren<ParamDlg*>())
        if (pageOf(page) == this)
            held.append(page);
    return held;
}

QString ParamDlg::notice() const
{
    QStringList said;
    for (const ParamDlg* page : heldPages())
        if (const QString n = page->notice(); !n.isEmpty())
            said << n;
    return said.join(QLatin1Char(' '));
}

bool ParamDlg::lastSaveWrote() const
{
    const QVector<ParamDlg*> held = heldPages();
    // A page holding none counts as having written, unless it overrides this.
    return held.isEmpty() || std::any_of(held.begin(), held.end(), [](const ParamDlg* p) { return p->lastSaveWrote(); });
}

ParamDlg* ParamDlg::pageOf(const QObject* control)
{
    // The search begins above the control, so a page passed in yields its holder, not itself.
    for (QObject* ancestor = control ? control->parent() : nullptr; ancestor; ancestor = ancestor->parent())
        if (auto* page = qobject_cast<ParamDlg*>(ancestor))
            return page;
    return nullptr;
}

bool ParamDlg::reportEdit(QObject* control)
{
    ParamDlg* page = pageOf(control);
    if (!page || !page->listensToEdits())
        return false;
    // Posted rather than sent: the mark is set once the event loop runs, after the control's own
    // handler has returned.
    QCoreApplication::postEvent(page, new QEvent(DialogEdits::PageEditedEvent));
    return true;
}

bool ParamDlg::postEdited(QObject* control)
{
    ParamDlg* page = pageOf(control);
    if (!page)
        return false;
    QCoreApplication::postEvent(page, new QEvent(DialogEdits::PageEditedEvent));
    return true;
}
