#include "ListTreeWidget.h"

#include "RemotePageCatalog.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

#include <QFontInfo>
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
    for (QPushButton* b : sectionButtons)
        b->setFont(font);
}

void ListTreeWidget::listButtonSetIcon(const QSize& size)
{
    for (QPushButton* b : sectionButtons)
        b->setIconSize(size);
}

void ListTreeWidget::fitCaptions(int width)
{
    for (QPushButton* b : sectionButtons)
        fitCaption(b, width);
}

void ListTreeWidget::fitCaption(QPushButton* button, int width)
{
    // The application's style sheet sets the size of every widget's font,
    // over what setFont asks for: a caption too long for its button (as
    // "Intelligent analysis" beside its icon is) takes a smaller size from a
    // sheet of the button's own. Each fit starts from the size the button
    // has without one, so a wider button gets its font back. The style draws
    // a pixel of frame on each side and a few between icon and text.
    button->setStyleSheet(QString());
    const int room = width - 6 - (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
    QFont font = button->font();
    const int natural = QFontInfo(font).pixelSize();
    int size = natural;
    font.setPixelSize(size);
    while (size > 8 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
        font.setPixelSize(--size);
    if (size != natural)
        button->setStyleSheet(QStringLiteral("font-size: %1px;").arg(size));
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
