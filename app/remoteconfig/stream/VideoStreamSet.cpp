/*
 * Puts up to three stream pages in a stack behind three buttons and passes its own query and save
 * to the page on top. The pages come from m_body, which knows them by page index, while the stack
 * knows them only as widgets. currentTab translates from the stack back to the index, and the
 * status methods and forward build on it. A button goes through showTab, which switches the body
 * first and then the stack. Without a body no page is made, and query and save end as Stopped.
 */
#include "VideoStreamSet.h"

#include <CXmlLanguage.h>
#include <PageHost.h>
#include <RemotePageCatalog.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Also the order in which the pages enter the stack, so the main stream page, if it is made, is
// the one shown first.
constexpr int kTabs[] = {VideoStreamSet::MainIndex, VideoStreamSet::SubIndex, VideoStreamSet::MobileIndex};

QPushButton* tabButton(const char* text, QWidget* parent)
{
    // The same words in every language.
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setFixedSize(90, 25);
    return b;
}

} // namespace

VideoStreamSet::VideoStreamSet(QWidget* parent, PageHost* body)
    : ParamDlg(parent),
      mainButton(tabButton("MainStream", this)),
      subButton(tabButton("SubStream", this)),
      mobileButton(tabButton("MobileStream", this)),
      stack(nullptr),
      m_body(body),
      m_frame(new QFrame(this))
{
    infoLabel->setText(LoadStringFromID(253));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    // Placed by hand: the layout made in OnInitDlg holds only the caption and the buttons and
    // never moves this frame.
    m_frame->setGeometry(0, 50, 900, 600);
    // Made here and not in the initialiser list because stack is declared before m_frame, and
    // members are initialised in that order: its parent would not exist yet.
    stack = new QStackedWidget(m_frame);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    stack->setStyleSheet(QString());
    stack->setGeometry(0, 50, 700, 600);
    connect(mainButton, &QPushButton::clicked, this, &VideoStreamSet::ShowMainStreamPage);
    connect(subButton, &QPushButton::clicked, this, &VideoStreamSet::ShowSubStreamPage);
    connect(mobileButton, &QPushButton::clicked, this, &VideoStreamSet::ShowMobileStreamPage);
}

void VideoStreamSet::OnInitDlg()
{
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addSpacing(150);
    buttons->addWidget(mainButton);
    buttons->addSpacing(10);
    buttons->addWidget(subButton);
    buttons->addSpacing(10);
    buttons->addWidget(mobileButton);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    column->addSpacing(6);
    column->addWidget(infoLabel);
    column->addSpacing(10);
    column->addLayout(buttons);
    column->addSpacing(10);
    column->addStretch();
    // The frame overlaps the buttons' row: they stay above it, clickable.
    for (QPushButton* b : {mainButton, subButton, mobileButton})
        b->raise();
    CreateWidget();
    // The stack is empty without a body, or when the body hands over no page.
    if (stack->count() > 0)
        stack->setCurrentIndex(0);
}

void VideoStreamSet::CreateWidget()
{
    if (!m_body)
        return;
    const RemoteDeviceFacts& facts = m_body->facts();
    for (int index : kTabs) {
        // The older recorders' main and mobile pages whatever the device
        // class; the sub stream page as the catalogue says.
        const QString pageClass = index == MainIndex     ? QStringLiteral("MainStreamPage")
                                  : index == MobileIndex ? QStringLiteral("MobileStreamPage")
                                                         : RemotePageCatalog::pageClass(index, facts);
        // A null result leaves that tab out and the later pages move up: without the main page,
        // the sub page sits at stack position 0. A stack position therefore must not be used as an
        // index into kTabs.
        if (ParamDlg* page = m_body->createHeldPage(index, pageClass, this))
            stack->addWidget(page);
    }
}

// Finds the index by comparing the widget on top with the page the body holds under each tab's
// index, as stack positions are not fixed to tabs. An empty stack has no current widget and gives
// -1.
int VideoStreamSet::currentTab() const
{
    if (!m_body)
        return -1;
    QWidget* current = stack->currentWidget();
    for (int index : kTabs)
        if (current && m_body->page(index) == current)
            return index;
    return -1;
}

ParamDlg* VideoStreamSet::currentPage() const
{
    const int index = currentTab();
    return index < 0 ? nullptr : m_body->page(index);
}

int VideoStreamSet::shownPageIndex() const
{
    const int index = currentTab();
    // With no tab shown, the page answers with its own index.
    return index < 0 ? pageIndex() : index;
}

QString VideoStreamSet::notice() const
{
    const ParamDlg* page = currentPage();
    return page ? page->notice() : QString();
}

bool VideoStreamSet::lastSaveWrote() const
{
    const ParamDlg* page = currentPage();
    // True when no page is shown; that state is reported by forward, as Failed.
    return !page || page->lastSaveWrote();
}

// Every path either calls done or hands it to the page, so the caller's callback is not lost. In
// the two early exits it runs before this method returns, and a caller must be ready for that.
void VideoStreamSet::forward(Done done, void (ParamDlg::*op)(Done))
{
    if (!m_body) {
        done(PageResult::Stopped);
        return;
    }
    ParamDlg* page = currentPage();
    if (!page) {
        done(PageResult::Failed);
        return;
    }
    (page->*op)(std::move(done));
}

void VideoStreamSet::startQuery(Done done)
{
    // The pointer names a virtual method, so calling through it runs the shown page's own
    // override.
    forward(std::move(done), &ParamDlg::startQuery);
}

void VideoStreamSet::startSave(Done done)
{
    forward(std::move(done), &ParamDlg::startSave);
}

void VideoStreamSet::showTab(int index, int caption)
{
    if (!m_body)
        return;
    m_body->showPage(index);
    infoLabel->setText(LoadStringFromID(caption));
    // The body may hold a page under this index that was never added to the stack. It is then
    // shown by showPage alone, and indexOf keeps a foreign widget from being passed to
    // setCurrentWidget.
    if (ParamDlg* page = m_body->page(index); page && stack->indexOf(page) >= 0)
        stack->setCurrentWidget(page);
}

void VideoStreamSet::ShowMainStreamPage()
{
    showTab(MainIndex, 253);
}

void VideoStreamSet::ShowSubStreamPage()
{
    showTab(SubIndex, 703);
}

void VideoStreamSet::ShowMobileStreamPage()
{
    showTab(MobileIndex, 315);
}
