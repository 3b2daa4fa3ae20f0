/*
 * Lays out the action editor's controls and limits what its number field accepts. The constructor
 * makes everything except the channel buttons, whose count is known only later; setChannels() adds
 * them to the group box prepared here. The page has to call it before binding the channel mask,
 * since channels is null until then. Values are loaded and stored by the page's bindings.
 */
#include "AlarmKitSub3.h"

#include <RecScheduleBox.h>

#include <CXmlLanguage.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Digits of a u16 only: a value past 65535 is refused as typed, not cut to
// its low 16 bits when stored.
class AlarmKitNumberValidator : public QIntValidator
{
public:
    explicit AlarmKitNumberValidator(QObject* parent) : QIntValidator(0, 65535, parent) {}
    State validate(QString& input, int& pos) const override
    {
        // QIntValidator can call 70000 intermediate, as it has no more digits than 65535, and so
        // let it be typed. Here it parses and exceeds top(), so it becomes Invalid. Empty text
        // does not parse and keeps the base class's answer, which lets the operator clear the
        // field.
        const State state = QIntValidator::validate(input, pos);
        bool ok = false;
        const int value = input.toInt(&ok);
        return state == Intermediate && ok && value > top() ? Invalid : state;
    }
};

// Fixes the control's size as well as placing it, so callers need not size it. The row is
// unparented until the page layout takes it.
QHBoxLayout* alarmKitActionRow(QWidget* parent, int text, QWidget* control)
{
    auto* label = new QLabel(LoadStringFromID(text), parent);
    label->setFixedSize(100, 23);
    control->setFixedSize(200, 23);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(10);
    row->addWidget(label);
    row->addSpacing(10);
    row->addWidget(control);
    row->addStretch();
    return row;
}
} // namespace

AlarmKitSub3::AlarmKitSub3(QWidget* parent)
    : QWidget(parent),
      name(new LineEdit(this, NameBytes)),
      number(new LineEdit(this, 1000)),
      recordList(new ComboBox(this)),
      box1997(new CheckBox(this)),
      sirens(new ComboBox(this)),
      box1475(new CheckBox(this)),
      box1476(new CheckBox(this)),
      box1998(new CheckBox(this)),
      group1469(new GroupBox(this))
{
    number->setValidator(new AlarmKitNumberValidator(number));
    recordList->addItems({LoadStringFromID(1509), LoadStringFromID(1512), LoadStringFromID(1513), LoadStringFromID(1515)});
    box1997->setText(LoadStringFromID(1997));
    box1475->setText(LoadStringFromID(1475));
    box1476->setText(LoadStringFromID(1476));
    box1998->setText(LoadStringFromID(1998));
    // This list sits in the form layout and does not pass through alarmKitActionRow(), so it gets
    // its size here.
    sirens->setFixedSize(200, 23);
    group1469->setTitle(LoadStringFromID(1469));
    // The group's own check mark is a value of the record. While it is off, Qt disables the
    // widgets inside, the channel buttons included.
    group1469->setCheckable(true);
    // setChannels() reaches this layout through group1469->layout(), so it has to exist before the
    // first call, even though it is still empty.
    auto* inGroup = new QVBoxLayout(group1469);
    inGroup->setContentsMargins(5, 5, 5, 5);
    inGroup->setSpacing(4);

    auto* switches = new QFormLayout;
    switches->setContentsMargins(8, 8, 8, 8);
    switches->setHorizontalSpacing(10);
    switches->setVerticalSpacing(15);
    switches->addRow(box1997, sirens);
    switches->addRow(box1475, box1476);
    switches->addRow(box1998);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(20, 20, 20, 20);
    page->setSpacing(0);
    page->addSpacing(50);
    page->addLayout(alarmKitActionRow(this, 717, name));
    page->addSpacing(10);
    page->addLayout(alarmKitActionRow(this, 1996, number));
    page->addSpacing(10);
    page->addLayout(alarmKitActionRow(this, 1470, recordList));
    page->addSpacing(10);
    page->addLayout(switches);
    page->addSpacing(10);
    page->addWidget(group1469);
    page->addStretch();
}

void AlarmKitSub3::setChannels(int count)
{
    // A row of more than 16 buttons would not fit the editor's 600 pixels:
    // such recorders get the buttons in rows of eight.
    delete channels;
    channels = new RecScheduleBox(group1469, 0, count > 16);
    channels->setFirstButtonText(LoadStringFromID(682));
    channels->setFirstButtonWidth(35);
    group1469->layout()->addWidget(channels);
    channels->setStartIndex(0);
    channels->setDragButtonCount(count);
    channels->setDragButtonSize(30, 20);
    channels->setStyleSheet(QStringLiteral(":checked {background-color: rgb(0, 147, 220); color: black;}"));
    channels->setStartIndex(0);
    // With 40 channels, buttons 32 to 39 are shown but disabled, as the 32-bit word has no bits
    // for them. With 32 or fewer the loop does not run.
    for (int i = WordChannels; i < count; ++i)
        channels->cell(i)->setEnabled(false);
}
