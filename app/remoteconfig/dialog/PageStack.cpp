/*
 * Keeps the dialog's pages in tables indexed by page number and fills an entry when make() or
 * makeHeld() asks for it. Both get the object from create(), pass it through prepare(), which ends
 * in the page's OnInitDlg(), and finish with the m_made callback. make() also puts the page on the
 * stack, while makeHeld() records a holder, which show() and destroyPages() consult later.
 * setDevice() has to come first, because create() and prepare() read m_device.
 */
#include "PageStack.h"

#include "DialogEdits.h"
#include "PageHost.h"
#include "ParamDlg.h"
#include "RemoteDeviceFacts.h"
#include "RemotePageRegistry.h"
#include "ServerInfo.h"

#include <TQDevice.h>

#include <QStackedWidget>

#include <algorithm>

PageStack::PageStack(QWidget* dialog, PageHost& host, DialogEdits& edits, _SERVER_INFO_* info, Made made)
    : m_dialog(dialog),
      m_host(host),
      m_edits(edits),
      m_info(info),
      m_made(std::move(made)),
      m_stack(new QStackedWidget(dialog))
{
    // The array has no initializer in the class, so its values would be indeterminate without
    // this.
    std::fill(std::begin(m_needQuery), std::end(m_needQuery), true);
    m_stack->setFixedWidth(708);
}

void PageStack::setDevice(TQDevice* device)
{
    m_device = device;
}

ParamDlg* PageStack::page(int index) const
{
    // Null for an index out of range lets callers pass on the -1 of currentIndex() unchecked.
    return index >= 0 && index < PageCount ? m_pages[index] : nullptr;
}

ParamDlg* PageStack::holderOf(int index) const
{
    return index >= 0 && index < PageCount ? m_holders[index] : nullptr;
}

bool PageStack::needsQuery(int index) const
{
    return index >= 0 && index < PageCount && m_needQuery[index];
}

void PageStack::setNeedsQuery(int index, bool needs)
{
    m_needQuery[index] = needs;
}

ParamDlg* PageStack::create(int index, const QString& pageClass)
{
    // Nothing in this class turns listening on again; the dialog does, for instance in
    // clickButton() for a page that needs no query.
    m_edits.setListening(false);
    RemotePageContext context{m_dialog, &m_host, m_info, m_host.facts().channels, m_device.data(), index};
    return RemotePageRegistry::create(pageClass, context);
}

bool PageStack::make(int index)
{
    if (exists(index))
        return true;
    ParamDlg* made = create(index, RemotePageCatalog::pageClass(index, m_host.facts()));
    if (!made)
        return false;
    // Stored before insert(), so page(index) already answers while OnInitDlg() runs.
    m_pages[index] = made;
    insert(made, index);
    m_made(made);
    return true;
}

ParamDlg* PageStack::makeHeld(int index, const QString& pageClass, ParamDlg* holder)
{
    if (index < 0 || index >= PageCount || !holder || exists(index))
        return nullptr;
    ParamDlg* made = create(index, pageClass);
    if (!made)
        return nullptr;
    made->setParent(holder);
    m_pages[index] = made;
    m_holders[index] = holder;
    prepare(made, index);
    m_made(made);
    return made;
}

void PageStack::insert(ParamDlg* page, int index)
{
    page->setParent(m_dialog);
    prepare(page, index);
    // Qt appends when index exceeds the count: page 15 on an empty stack lands at position 0.
    // Positions are therefore not page indexes, and show() selects by widget.
    m_stack->insertWidget(index, page);
}

void PageStack::prepare(ParamDlg* page, int index)
{
    const RemoteDeviceFacts& facts = m_host.facts();
    const int deviceClass = facts.C();
    page->setPageIndex(index);
    page->setEdits(&m_edits);
    page->setQuestions(&m_host.questions());
    page->setChannelCount(facts.channels);
    page->SetServerInfo(m_info);
    if (deviceClass == DeviceKind::IpChannelRecorder || facts.hybrid == 1)
        page->setIpChannels(m_device.data());
    if (deviceClass == DeviceKind::IpCamera && m_device)
        page->SetIPCInfo(m_device->m_sdcardPageShow);
    // Last, so that the page's initialization finds everything set above.
    page->OnInitDlg();
}

void PageStack::show(int index)
{
    m_stack->setCurrentWidget(m_holders[index] ? m_holders[index] : m_pages[index]);
}

int PageStack::currentIndex() const
{
    QWidget* current = m_stack->currentWidget();
    if (!current)
        return -1;
    for (int i = 0; i < PageCount; ++i) {
        if (m_pages[i] != current)
            continue;
        // If page 5 is in front and reports 7, the result is 7 when page 7 exists, otherwise 5.
        const int shown = m_pages[i]->shownPageIndex();
        return page(shown) ? shown : i;
    }
    return -1;
}

void PageStack::updatePreviews(int shown)
{
    for (int preview : RemotePageCatalog::previewPages(m_host.facts())) {
        ParamDlg* p = m_pages[preview];
        if (!p || !p->hasPreview())
            continue;
        if (preview == shown) {
            if (!p->previewRunning() && !m_needQuery[shown])
                p->startPreview();
        } else if (p->previewRunning()) {
            p->stopPreview();
        }
    }
}

void PageStack::stopPreviews()
{
    for (int index : RemotePageCatalog::previewPages(m_host.facts())) {
        ParamDlg* p = m_pages[index];
        if (p && p->hasPreview() && p->previewRunning())
            p->stopPreview();
    }
}

void PageStack::destroyPages()
{
    for (int i = 0; i < PageCount; ++i) {
        // A held page is its holder's child, so Qt deletes it with the holder; deleting it here
        // too could free it twice.
        if (!m_holders[i])
            delete m_pages[i];
        m_pages[i] = nullptr;
        m_holders[i] = nullptr;
    }
}
