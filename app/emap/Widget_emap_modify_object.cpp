/*
 * Builds a form for the name and colour of one map object and reports the operator's edits through
 * signals. The record is read only while the form is filled and is not kept, so nothing here
 * writes to it. After Yes, getObjectName and getColorName give the final values from the controls.
 * The combo's index ties the colour parts together: it selects the entry in kEntries, and
 * colourIndexOf finds it from a stored name.
 */
#include "Widget_emap_modify_object.h"

#include "TQEmapObject.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <TqComboBox.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One combo entry: the text shown, the icon's name and the colour name returned by getColorName.
// kPreselectTexts must follow the same order, because a position found there is used as the
// combo's index.
struct Entry
{
    const char* text;
    const char* icon;
    const char* colour;
};
// The combo's entries, in order; the texts are fixed, not translated.
constexpr Entry kEntries[] = {
    {"Red", "red-color", "red"},       {"Green", "green-color", "green"}, {"Gray", "gray-color", "gray"},
    {"Black", "black-color", "black"}, {"Yellow", "yellow-color", "yellow"}, {"Blue", "blue-color", "blue"},
    {"White", "white-color", "white"},
};
// The colour texts compared with a stored name, giving combo index 0..6.
constexpr int kPreselectTexts[] = {1620, 1618, 1622, 1624, 1621, 1623, 1619};

} // namespace

// The stored name is put in lower case before the comparison. White, for example, becomes white,
// and if that equals the text of id 1619, the last in the list, the result is 6. The fallback 0 is
// also the index of Red, so a caller cannot tell a miss from a match on the first entry.
int Widget_emap_modify_object::colourIndexOf(const QString& colorName)
{
    const QString lower = colorName.toLower();
    for (int i = 0; i < int(std::size(kPreselectTexts)); ++i)
        if (LoadStringFromID(kPreselectTexts[i]) == lower)
            return i;
    return 0;
}

// A null record is allowed: the labels, name and list then stay empty and the combo stands on its
// first entry, Red.
Widget_emap_modify_object::Widget_emap_modify_object(TQEmapObject* record, QWidget* parent)
    : Widget_DialogBase(parent)
{
    setObjectName(QStringLiteral("Widget_emap_modify_object"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    form->setVerticalSpacing(20);
    m_objectNamelable = new QLabel(this);
    m_objectNamelable->setObjectName(QStringLiteral("m_objectNamelable"));
    m_objectname_edit = new QLineEdit(this);
    m_objectname_edit->setObjectName(QStringLiteral("m_objectname_edit"));
    m_linkLanle = new QLabel(this);
    m_linkLanle->setObjectName(QStringLiteral("m_linkLanle"));
    form->addRow(m_objectNamelable, m_objectname_edit);
    form->addRow(m_linkLanle);
    layout->addLayout(form);
    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    layout->addWidget(listWidget);
    auto* form2 = new QFormLayout;
    form2->setObjectName(QStringLiteral("formLayout_2"));
    m_colorLable = new QLabel(this);
    m_colorLable->setObjectName(QStringLiteral("m_colorLable"));
    m_comboBox = new TqComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("m_comboBox"));
    m_comboBox->setMinimumWidth(50);
    m_comboBox->setMaximumWidth(120);
    form2->addRow(m_colorLable, m_comboBox);
    layout->addLayout(form2);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    pushButton = new QPushButton(this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setFixedSize(75, 23);
    pushButton_2 = new QPushButton(this);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    pushButton_2->setMaximumSize(75, 23);
    buttons->addWidget(pushButton);
    buttons->addWidget(pushButton_2);
    layout->addLayout(buttons);

    // The entries must be in place before the record's colour is preselected, since an index has
    // no effect on an empty combo.
    for (const Entry& e : kEntries)
        m_comboBox->addItem(QIcon(Model_IconProvider::GetByName(QLatin1String(e.icon))), QLatin1String(e.text));

    if (record) {
        // A record of another type gets no labels and no name in the edit, but its colour and its
        // list row are still set.
        if (record->Type == TQEmapObject::HotRegion || record->Type == TQEmapObject::Hotspot) {
            const bool region = record->Type == TQEmapObject::HotRegion;
            m_objectNamelable->setText(LoadStringFromID(region ? 1229 : 1226));
            m_linkLanle->setText(LoadStringFromID(region ? 1230 : 1227));
            m_colorLable->setText(LoadStringFromID(region ? 1231 : 1228));
            m_objectname_edit->setText(record->Name);
        }
        m_comboBox->setCurrentIndex(colourIndexOf(record->ColorName));
        auto* row = new QListWidgetItem(record->Name, listWidget);
        // Without Qt::ItemIsEnabled the operator can neither select nor untick the row, so it only
        // displays the object's name with a tick.
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Checked);
        row->setSizeHint(QSize(row->sizeHint().width(), 20));
    }

    // Connected after the filling: the stored values are not relayed.
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { emit textColorChange(m_comboBox->itemText(index)); });
    // textEdited reports typing only, so a setText from code is not relayed as a new name.
    connect(m_objectname_edit, &QLineEdit::textEdited, this, &Widget_emap_modify_object::objectNameChange);
    connect(pushButton, &QPushButton::clicked, this, &Widget_emap_modify_object::yes);
    connect(pushButton_2, &QPushButton::clicked, this, &Widget_emap_modify_object::cancel);
    pushButton->setText(LoadStringFromID(1498));
    pushButton_2->setText(LoadStringFromID(1499));
}

// Returns the text exactly as typed; it may be empty or have blanks at its ends.
QString Widget_emap_modify_object::getObjectName() const { return m_objectname_edit->text(); }

// Gives the lower-case colour name, whereas textColorChange sends the entry's display text: index
// 4 gives yellow here and Yellow there. With no current entry the index is -1 and the result is an
// empty string.
QString Widget_emap_modify_object::getColorName() const
{
    const int i = m_comboBox->currentIndex();
    return i >= 0 && i < int(std::size(kEntries)) ? QLatin1String(kEntries[i].colour) : QString();
}

// The result is ResultYes, not the ResultAccepted that the hot region dialog sends, so a caller
// must test for the right one.
void Widget_emap_modify_object::yes() { emit doneRequest(ResultYes, nullptr); }

// Ends with the same result as rejectResult, so the button and Escape look alike to the caller.
void Widget_emap_modify_object::cancel() { emit doneRequest(ResultCancel, nullptr); }
