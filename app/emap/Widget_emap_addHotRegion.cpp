/*
 * Shows a table with one row per map, in which the operator ticks maps and gives each new region a
 * name and a colour. The constructor fills the table; from then on a click on a name or colour
 * cell lays an editor over it, and moving the current cell elsewhere takes that editor away. Edits
 * are copied into the table's items as they happen, so the items hold the current texts even while
 * an editor is open. Yes and Cancel only emit doneRequest with their result.
 */
#include "Widget_emap_addHotRegion.h"

#include "TQEmap.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Text ids and icon names belong together by position, so a colour must be added, removed or moved
// in both arrays. Position 2, for example, joins text 1620 with red-color.
constexpr int kColourTexts[] = {1618, 1619, 1620, 1621, 1622, 1623, 1624};
constexpr const char* kColourIcons[] = {"green-color",  "white-color", "red-color",  "yellow-color",
                                        "gray-color",   "blue-color",  "black-color"};

QIcon icon(const char* name) { return QIcon(Model_IconProvider::GetByName(QLatin1String(name))); }

// The item has no owner until setItem or setHorizontalHeaderItem hands it to the table, so each
// cell needs an item of its own.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

QStringList Widget_emap_addHotRegion::colourTexts()
{
    QStringList texts;
    for (int n : kColourTexts)
        texts << LoadStringFromID(n);
    return texts;
}

// The lookup goes by the loaded text, as the chooser shows it: a text found at index 3 gives
// yellow-color. An unknown text gives an empty string, on which currentItemChangedResponse keeps
// the old icon.
QString Widget_emap_addHotRegion::colourIcon(const QString& text)
{
    const int i = int(colourTexts().indexOf(text));
    return i < 0 ? QString() : QLatin1String(kColourIcons[i]);
}

Widget_emap_addHotRegion::Widget_emap_addHotRegion(TQPicLable* map, QList<TQEmap*> maps, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_map(map)
    , m_maps(maps)
{
    setObjectName(QStringLiteral("Widget_emap_addHotRegion"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("m_pMapsList"));
    layout->addWidget(m_table);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    m_pYes = new QPushButton(LoadStringFromID(1498), this);
    m_pYes->setObjectName(QStringLiteral("m_pYes"));
    m_pCancel = new QPushButton(LoadStringFromID(1496), this);
    m_pCancel->setObjectName(QStringLiteral("m_pCancel"));
    buttons->addWidget(m_pYes);
    buttons->addWidget(m_pCancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    // A view does not take over its delegate; the table as parent is what deletes it.
    m_table->setItemDelegate(new QItemDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    // The table's own editing is off because clickItemResponse supplies the editors.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setColumnCount(3);
    // The columns add up to 459 of the dialog's 480 pixels, which leaves 21 for what surrounds
    // them.
    const int widths[] = {150, 150, 159};
    const int headers[] = {1223, 1224, 1225};
    for (int c = 0; c < 3; ++c) {
        QTableWidgetItem* header = cell(LoadStringFromID(headers[c]));
        header->setBackground(QColor(QStringLiteral("#DEDEDE")));
        if (c == 0)
            header->setCheckState(Qt::Unchecked);
        m_table->setHorizontalHeaderItem(c, header);
        m_table->setColumnWidth(c, widths[c]);
    }
    // The rows must exist before the loop, since setItem needs a valid row.
    m_table->setRowCount(int(m_maps.size()));
    for (int row = 0; row < m_maps.size(); ++row) {
        QTableWidgetItem* check = cell(m_maps.at(row)->Name);
        check->setCheckState(Qt::Unchecked);
        m_table->setItem(row, 0, check);
        m_table->setItem(row, 1, cell(m_maps.at(row)->Name));
        // A row whose colour cell is never clicked keeps this text and icon.
        QTableWidgetItem* colour = cell(QStringLiteral("Green"));
        colour->setIcon(icon("green-color"));
        m_table->setItem(row, 2, colour);
    }

    connect(m_pYes, &QPushButton::clicked, this, &Widget_emap_addHotRegion::yes);
    connect(m_pCancel, &QPushButton::clicked, this, &Widget_emap_addHotRegion::cancel);
    connect(m_table, &QTableWidget::itemClicked, this, &Widget_emap_addHotRegion::clickItemResponse);
    connect(m_table, &QTableWidget::currentItemChanged, this, &Widget_emap_addHotRegion::currentItemChangedResponse);
}

void Widget_emap_addHotRegion::yes() { emit doneRequest(ResultAccepted, nullptr); }

void Widget_emap_addHotRegion::cancel() { emit doneRequest(ResultCancel, nullptr); }

// Column 1 gets a line edit and column 2 a colour chooser; column 0 has only its check box and
// needs no editor. The table owns a widget set on a cell.
void Widget_emap_addHotRegion::clickItemResponse(QTableWidgetItem* item)
{
    if (!item)
        return;
    if (item->column() == 1) {
        auto* edit = new QLineEdit(item->text());
        connect(edit, &QLineEdit::textEdited, this, &Widget_emap_addHotRegion::getHotRegionName);
        m_table->setCellWidget(item->row(), 1, edit);
    } else if (item->column() == 2) {
        auto* chooser = new QComboBox;
        for (int i = 0; i < int(std::size(kColourTexts)); ++i)
            chooser->addItem(icon(kColourIcons[i]), LoadStringFromID(kColourTexts[i]));
        connect(chooser, &QComboBox::currentIndexChanged, this,
                [this, chooser](int index) { getHotRegionColor(chooser->itemText(index)); });
        m_table->setCellWidget(item->row(), 2, chooser);
        // The chooser was filled before its signal was connected, so its first entry became
        // current unannounced and the cell's text is set by hand.
        item->setText(chooser->currentText());
    }
}

// Closes the editor of the cell being left. A mouse press changes the current cell before the
// click is reported, so the old editor is gone before clickItemResponse opens the next one. The
// first cell to become current has no previous one, and nothing is closed.
void Widget_emap_addHotRegion::currentItemChangedResponse(QTableWidgetItem* current, QTableWidgetItem* previous)
{
    if (!current || !previous)
        return;
    QWidget* editor = m_table->cellWidget(previous->row(), previous->column());
    if (!editor || !editor->isVisible())
        return;
    if (previous->column() == 2) {
        if (auto* chooser = qobject_cast<QComboBox*>(editor)) {
            // The icon changes only here, on leaving the cell, while the text has followed each
            // choice.
            const QString name = colourIcon(chooser->currentText());
            if (!name.isEmpty())
                previous->setIcon(QIcon(Model_IconProvider::GetByName(name)));
            previous->setText(chooser->currentText());
            m_table->removeCellWidget(previous->row(), 2);
        }
    } else if (previous->column() == 1) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // The text is read first, because the table deletes a cell widget that is removed.
            previous->setText(edit->text());
            m_table->removeCellWidget(previous->row(), 1);
        }
    }
}

// Runs on each keystroke and writes to the current item, which is expected to be the cell under
// the editor.
void Widget_emap_addHotRegion::getHotRegionName(const QString& text)
{
    if (QTableWidgetItem* item = m_table->currentItem())
        item->setText(text);
}

void Widget_emap_addHotRegion::getHotRegionColor(const QString& text)
{
    if (QTableWidgetItem* item = m_table->currentItem())
        item->setText(text);
}
