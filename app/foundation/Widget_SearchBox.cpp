/*
 * Lays out a text field and a button in one row and emits searchRequest with the field's text when
 * the button is clicked. The text is read at the click, so edits in between send nothing.
 */
#include "Widget_SearchBox.h"

#include "CXmlLanguage.h"
#include "Model_IconProvider.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

Widget_SearchBox::Widget_SearchBox(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_searchEdt(new QLineEdit(this))
    , m_searchBtn(new QPushButton(this))
{
    CreateWidget();
    connect(m_searchBtn, &QPushButton::clicked, this, &Widget_SearchBox::searchBtnClicked);
    // Overrides the spacing of 0 set in CreateWidget(), so field and button end up 6 pixels apart;
    // moved before that call, this line would have no effect.
    m_layout->setSpacing(6);
    InitText();
}

Widget_SearchBox::~Widget_SearchBox() = default;

void Widget_SearchBox::CreateWidget()
{
    if (objectName().isEmpty())
        setObjectName("Widget_SearchBox");
    resize(205, 32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setMinimumSize(0, 0);
    // The height is capped at 32 while the width stays free to follow the parent's layout.
    setMaximumSize(QWIDGETSIZE_MAX, 32);
    QFont f = font();
    f.setPointSize(13);
    setFont(f);

    m_layout->setObjectName("horizontalLayout");
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    m_searchEdt->setObjectName("searchEdt");
    QSizePolicy editPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    editPolicy.setHorizontalStretch(1);
    editPolicy.setVerticalStretch(1);
    m_searchEdt->setSizePolicy(editPolicy);
    m_searchEdt->setMinimumHeight(25);
    m_searchEdt->setAutoFillBackground(false);
    // Stretch 1 gives the field the row's spare width; the button keeps to its own size.
    m_layout->addWidget(m_searchEdt, 1);

    m_searchBtn->setObjectName("searchBtn");
    m_searchBtn->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_searchBtn->setBaseSize(20, 0);
    m_searchBtn->setAutoFillBackground(false);
    m_searchBtn->setIcon(QIcon(Model_IconProvider::GetByName("serch")));
    m_searchBtn->setIconSize(QSize(14, 14));
    m_searchBtn->setStyleSheet("margin: 4px 0px 3px 0px;");
    m_layout->addWidget(m_searchBtn);
}

void Widget_SearchBox::InitText()
{
    // The field starts with the word itself, not a placeholder: an untouched
    // field searches for it.
    m_searchEdt->setText(LoadStringFromID(1174));
}

void Widget_SearchBox::searchBtnClicked()
{
    const QString text = m_searchEdt->text();
    // The text is not trimmed: a field holding only spaces is still sent as a search.
    if (!text.isEmpty())
        emit searchRequest(text);
}
