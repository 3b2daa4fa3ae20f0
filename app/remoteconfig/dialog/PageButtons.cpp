/*
 * Turns the catalogue's plan into a scrollable tree of section headers and page buttons, and keeps
 * its size in step with the scroll area. build() comes first: it creates the buttons, places them,
 * closes the lists and connects the clicks. After that, opening or closing a section changes the
 * tree's fixed height by that list's height, so a header's checked state and its list must change
 * together. Widths are handled apart from this, on each resize of the viewport.
 */
#include "PageButtons.h"

#include "ListTreeWidget.h"
#include "RemoteDeviceFacts.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQDevice.h>

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The tree's and the page buttons' widths when the area shows them whole.
constexpr int TreeWidth = 152;
constexpr int ButtonWidth = 148;
}

PageButtons::PageButtons(QWidget* dialog)
    : QObject(dialog),
      m_dialog(dialog),
      m_area(new QScrollArea(dialog)),
      m_tree(new ListTreeWidget)
{
    m_tree->setFixedWidth(TreeWidth);
    m_tree->listWidgetSetObjectName(QStringLiteral("remoteConfigurateListWidget"));
    QFont font;
    font.setPointSize(13);
    m_tree->listButtonSetFont(font);
    m_tree->listButtonSetIcon(QSize(25, 25));
    m_area->setObjectName(QStringLiteral("listArea"));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is watched rather than the area, because a scroll bar coming or going resizes
    // only the viewport.
    m_area->viewport()->installEventFilter(this);
}

bool PageButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        followViewport();
    // The resize is only observed; the event still goes on to the viewport.
    return QObject::eventFilter(watched, event);
}

void PageButtons::followViewport()
{
    // The dialog leaves the area narrower than the tree, and the scroll bar
    // that open sections bring takes its width from the viewport: a tree
    // wider than the viewport loses the right end of its captions, or the
    // left once the area scrolls to a button. So the tree is as wide as the
    // viewport (152 at most) and cannot scroll sideways.
    const int width = std::min(TreeWidth, m_area->viewport()->width());
    if (width <= 0)
        return;
    // Buttons stay 4 pixels narrower than the tree: a viewport of 140 gives buttons of 136.
    const int buttonWidth = width - (TreeWidth - ButtonWidth);
    m_tree->setFixedWidth(width);
    for (QWidget* list : m_tree->sectionLists)
        list->setFixedWidth(buttonWidth);
    // The entries are null until build() has run, and a resize may come before that.
    for (QPushButton* b : m_buttons)
        if (b)
            b->setFixedWidth(buttonWidth);
    // The captions fit the narrowest the tree gets, beside the scroll bar,
    // so that they keep their size while sections open and close.
    const int narrowest = std::min(width, m_area->contentsRect().width() - m_area->verticalScrollBar()->sizeHint().width());
    // With 150 pixels inside the area and a scroll bar of 14, the captions are fitted to 136. When
    // the bar appears, the viewport shrinks to 136 and the result is the same, so nothing is
    // fitted again.
    if (narrowest == m_fittedTo || narrowest <= 0)
        return;
    m_fittedTo = narrowest;
    m_tree->fitCaptions(narrowest);
    for (QPushButton* b : m_buttons)
        if (b)
            ListTreeWidget::fitCaption(b, narrowest - (TreeWidth - ButtonWidth));
}

QPushButton* PageButtons::button(int index) const
{
    // Null for an index out of range, and for every index before build().
    return index >= 0 && index < PageCount ? m_buttons[index] : nullptr;
}

void PageButtons::place(QPushButton* button, const QString& caption, int section)
{
    QWidget* list = m_tree->sectionLists[section];
    button->setObjectName(QStringLiteral("listButton"));
    button->setFixedSize(ButtonWidth, 30);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setIconSize(QSize(30, 30));
    button->setText(caption);
    QFont font;
    font.setPointSize(13);
    button->setFont(font);
    list->hide();
    m_tree->sectionLayouts[section]->addWidget(button);
    // The list's fixed height is the sum of its buttons, 30 each: three buttons make 90.
    // toggleSection() and openSection() rely on this height, which the list keeps while hidden.
    list->setFixedSize(button->width(), list->height() + button->height());
}

void PageButtons::build(const RemoteDeviceFacts& facts)
{
    using namespace RemotePageCatalog;
    // Meant to run once per object: a second run would connect the headers again, and each click
    // would then change the tree's height twice.
    const Plan plan = RemotePageCatalog::plan(facts);
    for (int i = 0; i < PageCount; ++i) {
        m_buttons[i] = new QPushButton(m_dialog);
        m_buttons[i]->setFixedSize(ButtonWidth, 30);
        m_buttons[i]->hide();
    }
    // Adding a button to a section's layout moves it from the dialog into that list.
    for (const Placement& p : plan.placements)
        place(m_buttons[p.index], plan.captions[p.index], p.section);
    for (int i = 0; i < PageCount; ++i) {
        m_buttons[i]->setText(plan.captions[i]);
        // A button without a placement is still a child of the dialog, so the plan has to mark it
        // hidden, or it would show on top of the dialog.
        m_buttons[i]->setVisible(!plan.hidden[i]);
        if (!plan.tooltips[i].isEmpty())
            m_buttons[i]->setToolTip(plan.tooltips[i]);
    }
    // The tree starts with InAnalysis hidden, so it is the one section that has to be shown here.
    // Showing it also shows its list.
    for (int s = 0; s < SectionCount; ++s)
        if (plan.sectionHidden[s])
            m_tree->setButtonAndWidgetvisable(s, false);
        else if (s == InAnalysis)
            m_tree->setButtonAndWidgetvisable(s, true);
    // Lists start closed whatever showing the section did.
    for (QWidget* list : m_tree->sectionLists)
        list->hide();

    m_area->setWidget(m_tree);
    m_area->setWidgetResizable(false);
    // Taken with all lists closed, this is the height that opening sections adds to.
    m_tree->adjustSize();
    followViewport();
    for (int s = 0; s < ListTreeWidget::Sections; ++s)
        connect(m_tree->sectionButtons[s], &QPushButton::clicked, this, [this, s] { toggleSection(s); });

    for (int i = 0; i < PageCount; ++i) {
        if (i == 20 || i == 21)
            continue;
        QPushButton* button = m_buttons[i];
        connect(button, &QPushButton::clicked, this, [this, i, button] { emit pageClicked(i, button); });
    }
}

void PageButtons::toggleSection(int section)
{
    QWidget* list = m_tree->sectionLists[section];
    // A checkable button changes its state before it emits clicked, so this is already the new
    // state.
    if (m_tree->sectionButtons[section]->isChecked()) {
        list->show();
        m_tree->setFixedHeight(m_tree->height() + list->height());
    } else {
        list->hide();
        m_tree->setFixedHeight(m_tree->height() - list->height());
    }
}

void PageButtons::openSection(int section)
{
    QPushButton* header = m_tree->sectionButtons[section];
    // A second opening would add the list's height to the tree again.
    if (header->isChecked())
        return;
    {
        // setChecked() emits no clicked, so toggleSection() does not run and the list is opened by
        // hand below.
        QSignalBlocker block(header);
        header->setChecked(true);
    }
    QWidget* list = m_tree->sectionLists[section];
    list->show();
    m_tree->setFixedHeight(m_tree->height() + list->height());
}

void PageButtons::checkOnly(QPushButton* button)
{
    for (QPushButton* b : m_buttons) {
        if (!b)
            continue;
        // The buttons are checkable one by one, with no exclusive group, so a click on the checked
        // page's button unchecks it; passing that button here checks it again, without a toggled
        // signal.
        QSignalBlocker block(b);
        b->setChecked(b == button);
    }
}

bool PageButtons::offers(int index, TQDevice* device, const RemoteDeviceFacts& facts)
{
    int bit = 0, bit2 = -1;
    // A page without ability bits, or a device of another kind, is offered without looking at the
    // channels.
    if (!RemotePageCatalog::abilityBits(index, bit, bit2) || facts.C() != DeviceKind::IpChannelRecorder)
        return true;
    // A bit2 below 0 means one bit is enough. With bits 3 and 5 the mask is 8 + 32 = 40, and a
    // single channel must have both; two channels with one bit each do not count.
    const quint32 wanted = (1u << bit) | (bit2 >= 0 ? 1u << bit2 : 0u);
    // The session may hold fewer records than the reply announced channels.
    const int records = device ? std::min(facts.channels, device->channelInfoCount()) : 0;
    for (int k = 0; k < records; ++k) {
        const DevChnInfo* info = device->channelInfo(k);
        if (info && info->bytes[DevChnInfo::ConnectState] == 2 && (device->channelCapability(k) & wanted) == wanted)
            return true;
    }
    if (QPushButton* button = this->button(index)) {
        // The click that led here may already have checked the button.
        QSignalBlocker block(button);
        button->setChecked(false);
    }
    Msg() << (LoadStringFromID(1753) + ' ' + LoadStringFromID(1754));
    return false;
}
