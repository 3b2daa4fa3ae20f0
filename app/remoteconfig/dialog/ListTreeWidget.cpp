#include "ListTreeWidget.h"

#include "RemotePageCatalog.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

#include <QFontMetrics>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

ListTreeWidget::ListTreeWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListTreeWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QFont font;
    font.setPointSize(13);
    for (int s = 0; s < Sections; ++s) {
        auto* header = new QPushButton(this);
        header->setCheckable(true);
        header->setFixedHeight(32);
        header->setObjectName(QStringLiteral("treeList"));
        header->setFont(font);
        header->setIconSize(QSize(35, 35));
        int text = RemotePageCatalog::sectionCaptionText(s);
        if (text >= 0)
            header->setText(LoadStringFromID(text));
        QString icon = RemotePageCatalog::sectionIconName(s);
        if (!icon.isEmpty())
            header->setIcon(QIcon(Model_IconProvider::GetByName(icon)));
        auto* list = new QWidget(this);
        list->setFixedHeight(0);
        auto* listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(0);
        layout->addWidget(header);
        layout->addWidget(list);
        sectionButtons[s] = header;
        sectionLists[s] = list;
        sectionLayouts[s] = listLayout;
    }
    layout->addStretch();
    setButtonAndWidgetvisable(RemotePageCatalog::InAnalysis, false);
    setButtonAndWidgetvisable(RemotePageCatalog::Spare, false);
}

void ListTreeWidget::setButtonAndWidgetvisable(int section, bool visible)
{
    if (section < 0 || section >= Sections)
        return;
    sectionButtons[section]->setVisible(visible);
    sectionLists[section]->setVisible(visible);
}

void ListTreeWidget::listButtonSetFont(const QFont& font)
{
    for (QPushButton* b : sectionButtons) {
        b->setFont(font);
        fitCaption(b);
    }
}

void ListTreeWidget::listButtonSetIcon(const QSize& size)
{
    for (QPushButton* b : sectionButtons) {
        b->setIconSize(size);
        fitCaption(b);
    }
}

void ListTreeWidget::fitCaption(QPushButton* header) const
{
    // The tree is as narrow as the dialog leaves it: a caption too long for
    // the header ("Intelligent analysis") takes a smaller font instead of
    // losing its end. The style draws a few pixels of frame and spacing.
    if (maximumWidth() >= QWIDGETSIZE_MAX)
        return;
    const int room = maximumWidth() - (header->icon().isNull() ? 0 : header->iconSize().width()) - 12;
    QFont font = header->font();
    while (font.pointSize() > 7 && QFontMetrics(font).horizontalAdvance(header->text()) > room)
        font.setPointSize(font.pointSize() - 1);
    header->setFont(font);
}

void ListTreeWidget::listButtonSetFixedHeight(int height)
{
    for (QPushButton* b : sectionButtons)
        b->setFixedHeight(height);
}

void ListTreeWidget::listButtonSetObjectName(const QString& name)
{
    for (QPushButton* b : sectionButtons)
        b->setObjectName(name);
}

void ListTreeWidget::listWidgetSetObjectName(const QString& name)
{
    for (QWidget* w : sectionLists)
        w->setObjectName(name);
}

void ListTreeWidget::listWidgetSetFixedSize(int section, int width, int height)
{
    if (section >= 0 && section < Sections)
        sectionLists[section]->setFixedSize(width, height);
}
