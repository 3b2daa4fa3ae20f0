/*
 * Offers the live layouts as buttons and reports a click as a layout index through
 * currentIndexChanged(); it changes no layout itself. A click runs the button's own response slot,
 * which emits a fixed index, and the owner answers by calling setCurrentIndex() to move the check
 * mark. The index order is written down twice, in buttons() and in the response slots, and the two
 * must agree.
 */
#include "Widget_MainView_LayoutMenu.h"

#include "ui_Widget_MainView_LayoutMenu.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

#include <QIcon>

Widget_MainView_LayoutMenu::Widget_MainView_LayoutMenu(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::Widget_MainView_LayoutMenu)
{
    ui->setupUi(this);
    Init();
    // Popup makes the frame a window of its own even with a parent, and gives it the closing on an
    // outside click.
    setWindowFlags(Qt::Popup);
    InitText();
}

Widget_MainView_LayoutMenu::~Widget_MainView_LayoutMenu()
{
    // Frees just the struct of pointers; the buttons are children of this frame and go with it.
    delete ui;
}

// Wires, decorates and renames the buttons from one table. The order of its rows does not matter
// for the index, which comes from the slot in each row.
void Widget_MainView_LayoutMenu::Init()
{
    using Slot = void (Widget_MainView_LayoutMenu::*)();
    struct Entry
    {
        QToolButton* button;
        const char* icon;
        Slot slot;
    };
    const Entry entries[] = {
        {ui->m_pBtn1, "mainview-fullscreen_2", &Widget_MainView_LayoutMenu::layout1Response},
        {ui->m_pBtn4, "mainview-layout4_2", &Widget_MainView_LayoutMenu::layout4Response},
        {ui->m_pBtn6, "mainview-layout6", &Widget_MainView_LayoutMenu::layout6Response},
        {ui->m_pBtn8, "mainview-layout8", &Widget_MainView_LayoutMenu::layout8Response},
        {ui->m_pBtn9, "mainview-layout9", &Widget_MainView_LayoutMenu::layout9Response},
        {ui->m_pBtn10, "mainview-layout10", &Widget_MainView_LayoutMenu::layout10Response},
        {ui->m_pBtn101, "mainview-layout10-1", &Widget_MainView_LayoutMenu::layout101Response},
        {ui->m_pBtn13, "mainview-layout13", &Widget_MainView_LayoutMenu::layout13Response},
        {ui->m_pBtn131, "mainview-layout13-1", &Widget_MainView_LayoutMenu::layout131Response},
        {ui->m_pBtn14, "mainview-layout14", &Widget_MainView_LayoutMenu::layout14Response},
        {ui->m_pBtn16, "mainview-layout16", &Widget_MainView_LayoutMenu::layout16Response},
        {ui->m_pBtn17, "mainview-layout17", &Widget_MainView_LayoutMenu::layout17Response},
        {ui->m_pBtn19, "mainview-layout19", &Widget_MainView_LayoutMenu::layout19Response},
        {ui->m_pBtn22, "mainview-layout22", &Widget_MainView_LayoutMenu::layout22Response},
        {ui->m_pBtn25, "mainview-layout25", &Widget_MainView_LayoutMenu::layout25Response},
        {ui->m_pBtn32, "mainview-layout32", &Widget_MainView_LayoutMenu::layout32Response},
        {ui->m_pBtn64, "mainview-layout64", &Widget_MainView_LayoutMenu::layout64Response},
        {ui->m_pBtn128, "mainview-layout128", &Widget_MainView_LayoutMenu::layout128Response},
    };
    for (const Entry& e : entries) {
        connect(e.button, &QToolButton::clicked, this, e.slot);
        e.button->setIcon(QIcon(Model_IconProvider::GetByName(QString::fromLatin1(e.icon))));
    }
    // The application style sheet styles the buttons by this name.
    for (const Entry& e : entries) {
        // All buttons share this name afterwards, so a lookup by object name can no longer tell
        // them apart; use the ui pointers or buttons().
        e.button->setObjectName(QStringLiteral("toolbutton"));
        // Checked marks the current layout: the page sets it after every
        // change of layout, a click included.
        e.button->setCheckable(true);
    }
}

// The position in this list must equal the index the button's slot emits: m_pBtn101 is at 6 and
// layout101Response() emits 6. A layout added in one place only would put the check mark on the
// wrong button.
QList<QToolButton*> Widget_MainView_LayoutMenu::buttons() const
{
    return {ui->m_pBtn1,  ui->m_pBtn4,   ui->m_pBtn6,  ui->m_pBtn8,  ui->m_pBtn9,  ui->m_pBtn10,
            ui->m_pBtn101, ui->m_pBtn13, ui->m_pBtn131, ui->m_pBtn14, ui->m_pBtn16, ui->m_pBtn17,
            ui->m_pBtn19, ui->m_pBtn22,  ui->m_pBtn25, ui->m_pBtn32, ui->m_pBtn64, ui->m_pBtn128};
}

// A click toggles a checkable button by itself, so clicking the current layout unchecks it until
// this call marks it again. setChecked() does not emit clicked, so marking never comes back as a
// layout change. An index outside 0 to 17 sets every button unchecked.
void Widget_MainView_LayoutMenu::setCurrentIndex(int index)
{
    const QList<QToolButton*> all = buttons();
    for (int i = 0; i < all.size(); ++i)
        all.at(i)->setChecked(i == index);
}

// The text IDs do not follow the layout index, as two buttons are left out: m_pBtn13 has index 7
// but text 1608, not 1602 + 7 = 1609.
void Widget_MainView_LayoutMenu::InitText()
{
    // The second 10-cell and 13-cell buttons keep their plain numbers.
    ui->m_pBtn1->setText(LoadStringFromID(1602));
    ui->m_pBtn4->setText(LoadStringFromID(1603));
    ui->m_pBtn6->setText(LoadStringFromID(1604));
    ui->m_pBtn8->setText(LoadStringFromID(1605));
    ui->m_pBtn9->setText(LoadStringFromID(1606));
    ui->m_pBtn10->setText(LoadStringFromID(1607));
    ui->m_pBtn13->setText(LoadStringFromID(1608));
    ui->m_pBtn14->setText(LoadStringFromID(1609));
    ui->m_pBtn16->setText(LoadStringFromID(1610));
    ui->m_pBtn17->setText(LoadStringFromID(1611));
    ui->m_pBtn19->setText(LoadStringFromID(1612));
    ui->m_pBtn22->setText(LoadStringFromID(1613));
    ui->m_pBtn25->setText(LoadStringFromID(1614));
    ui->m_pBtn32->setText(LoadStringFromID(1615));
    ui->m_pBtn64->setText(LoadStringFromID(1616));
    ui->m_pBtn128->setText(LoadStringFromID(1617));
}

// The slots emit the layout index, not the number of cells: the 16-cell button emits 10.
void Widget_MainView_LayoutMenu::layout1Response() { emit currentIndexChanged(0); }
void Widget_MainView_LayoutMenu::layout4Response() { emit currentIndexChanged(1); }
void Widget_MainView_LayoutMenu::layout6Response() { emit currentIndexChanged(2); }
void Widget_MainView_LayoutMenu::layout8Response() { emit currentIndexChanged(3); }
void Widget_MainView_LayoutMenu::layout9Response() { emit currentIndexChanged(4); }
void Widget_MainView_LayoutMenu::layout10Response() { emit currentIndexChanged(5); }
// The second 10-cell layout has an index of its own, so the cell count alone does not identify a
// layout.
void Widget_MainView_LayoutMenu::layout101Response() { emit currentIndexChanged(6); }
void Widget_MainView_LayoutMenu::layout13Response() { emit currentIndexChanged(7); }
void Widget_MainView_LayoutMenu::layout131Response() { emit currentIndexChanged(8); }
void Widget_MainView_LayoutMenu::layout14Response() { emit currentIndexChanged(9); }
void Widget_MainView_LayoutMenu::layout16Response() { emit currentIndexChanged(10); }
void Widget_MainView_LayoutMenu::layout17Response() { emit currentIndexChanged(11); }
void Widget_MainView_LayoutMenu::layout19Response() { emit currentIndexChanged(12); }
void Widget_MainView_LayoutMenu::layout22Response() { emit currentIndexChanged(13); }
void Widget_MainView_LayoutMenu::layout25Response() { emit currentIndexChanged(14); }
void Widget_MainView_LayoutMenu::layout32Response() { emit currentIndexChanged(15); }
void Widget_MainView_LayoutMenu::layout64Response() { emit currentIndexChanged(16); }
// 17 is the last index; the page's layoutIndexFor() falls back to it.
void Widget_MainView_LayoutMenu::layout128Response() { emit currentIndexChanged(17); }
