/*
 * Moves values between the bytes of a page's records and its controls, through a list of bindings
 * that each pair a field with a codec or with two functions. The binding calls end in add(), and
 * showing, storing, copying and refusing walk that list in the order it was built. bytes() and
 * came() turn a binding and a row into a record and the count of its bytes that came, and the
 * other steps work on those. store(), refusal() and changed() compare controls with the values
 * snapshot() noted, so it must run after the controls are set. Ask refusal() before store(), which
 * passes over unfit input silently.
 */
#include "RecordBinder.h"

#include "MaskCodec.h"
#include "ParamDlg.h"
#include "ParamRecords.h"
#include "TextCodec.h"
#include "WeekCellsCodec.h"

#include <CXmlLanguage.h>

#include <QAbstractButton>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QTableWidget>

#include <algorithm>
#include <cstring>

namespace {

// Makes a name for a message from a label's text: "&Port :" loses the mnemonic mark, then the
// colon, then the space that stood before the colon, and comes out as "Port".
QString cleaned(QString text)
{
    text.remove(QLatin1Char('&'));
    // Blanks at the end must go first: in "Port: " the colon would otherwise not be the last
    // character and would stay.
    text = text.trimmed();
    // U+FF1A is the full-width colon of East Asian text.
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.trimmed();
}

// Whether `control` is in `layout` or in a layout inside it.
bool holds(QLayout* layout, QWidget* control)
{
    // indexOf() sees only the layout's direct items, hence the search through nested layouts
    // below.
    if (layout->indexOf(control) >= 0)
        return true;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayoutItem* item = layout->itemAt(i); item && item->layout() && holds(item->layout(), control))
            return true;
    return false;
}

// The label before `control` in the layout that holds it: its buddy, the
// label of its form row, the label at the start of its grid row, or the
// label just before it in a row of widgets.
QLabel* labelIn(QLayout* layout, QWidget* control)
{
    // fieldName() passes a parent's layout as it is, and a widget need not have one.
    if (!layout)
        return nullptr;
    // A form row without a QLabel falls through to the search by position.
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(control)))
            return label;
    const int at = layout->indexOf(control);
    if (at >= 0) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            // Goes left from the control's first column and passes over other widgets: with a
            // label in column 0 and a spin box in column 1, a control in column 2 still gets the
            // label. The nearest label wins.
            for (int c = column - 1; c >= 0; --c)
                if (QLayoutItem* item = grid->itemAtPosition(row, c))
                    if (auto* label = qobject_cast<QLabel*>(item->widget()))
                        return label;
            return nullptr;
        }
        // Spacers and nested layouts have no widget, and the cast of null gives null, so they are
        // passed over. In a row of label, edit, edit, both edits get the same label.
        for (int i = at - 1; i >= 0; --i)
            if (QLayoutItem* item = layout->itemAt(i))
                if (auto* label = qobject_cast<QLabel*>(item->widget()))
                    return label;
        return nullptr;
    }
    // The control is not a direct item here, so look for the nested layout that holds it.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!item || !item->layout() || !holds(item->layout(), control))
            continue;
        // A label close to the control, inside the nested layout, goes before one of the outer
        // grid.
        if (QLabel* label = labelIn(item->layout(), control))
            return label;
        // A row of widgets in a grid's cell: the label at the start of the
        // grid's row names them all.
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            for (int c = column - 1; c >= 0; --c)
                if (QLayoutItem* before = grid->itemAtPosition(row, c))
                    if (auto* label = qobject_cast<QLabel*>(before->widget()))
                        return label;
        }
        // A widget sits in one place of a layout tree, so the remaining items need no look.
        return nullptr;
    }
    return nullptr;
}

} // namespace

// ---- the table's rows ------------------------------------------------------

RecordBinder::Binding& RecordBinder::add(std::shared_ptr<FieldCodec> codec, Field field)
{
    // The list is a deque, so adding at its end leaves references to earlier bindings valid;
    // callers chain copied(), named() and when() on the one returned.
    m_bindings.emplace_back();
    Binding& b = m_bindings.back();
    b.field = field;
    // Without a codec the control stays null here, and the custom() that passed none sets it
    // afterwards.
    if (codec) {
        codec->bound(field.layout());
        b.control = codec->control();
    }
    // Moved last, because the lines above still use the codec.
    b.codec = std::move(codec);
    return b;
}

RecordBinder::Binding& RecordBinder::bind(std::shared_ptr<FieldCodec> codec, Field field)
{
    return add(std::move(codec), field);
}

RecordBinder::Binding& RecordBinder::choice(QComboBox* control, Field field)
{
    return add(std::make_shared<ChoiceCodec>(control, ChoiceCodec::Form::Position), field);
}

RecordBinder::Binding& RecordBinder::choiceData(QComboBox* control, Field field)
{
    return add(std::make_shared<ChoiceCodec>(control, ChoiceCodec::Form::Data), field);
}

RecordBinder::Binding& RecordBinder::choice(QComboBox* control, Field field, ChoiceCodec::Rule rule)
{
    return add(std::make_shared<ChoiceCodec>(control, std::move(rule)), field);
}

RecordBinder::Binding& RecordBinder::check(QAbstractButton* control, Field field, CheckCodec::Values values)
{
    return add(std::make_shared<CheckCodec>(control, values), field);
}

RecordBinder::Binding& RecordBinder::check(QGroupBox* control, Field field, CheckCodec::Values values)
{
    return add(std::make_shared<CheckCodec>(control, values), field);
}

RecordBinder::Binding& RecordBinder::text(QLineEdit* control, Field field)
{
    return add(std::make_shared<TextCodec>(control), field);
}

// The binder checks no range itself: range and base go to the codec, whose fits() answers for them
// in refusal() and store().
RecordBinder::Binding& RecordBinder::number(QSpinBox* control, Field field, NumberCodec::Range range, qint64 base)
{
    return add(std::make_shared<NumberCodec>(control, range, base), field);
}

RecordBinder::Binding& RecordBinder::number(QAbstractSlider* control, Field field, NumberCodec::Range range,
                                            qint64 base)
{
    return add(std::make_shared<NumberCodec>(control, range, base), field);
}

RecordBinder::Binding& RecordBinder::number(QLineEdit* control, Field field, NumberCodec::Range range, qint64 base)
{
    return add(std::make_shared<NumberCodec>(control, range, base), field);
}

RecordBinder::Binding& RecordBinder::mask(const QVector<QAbstractButton*>& bits, Field field)
{
    return add(std::make_shared<MaskCodec>(bits), field);
}

RecordBinder::Binding& RecordBinder::mask(RecScheduleBox* cells, Field field)
{
    return add(std::make_shared<MaskCodec>(cells), field);
}

RecordBinder::Binding& RecordBinder::date(QDateEdit* control, Field field, DateCodec::Parts parts)
{
    return add(std::make_shared<DateCodec>(control, parts), field);
}

RecordBinder::Binding& RecordBinder::time(QTimeEdit* control, Field field, TimeCodec::Parts parts)
{
    return add(std::make_shared<TimeCodec>(control, parts), field);
}

RecordBinder::Binding& RecordBinder::point(QWidget* control, Field field, PointCodec::Parts parts,
                                           PointCodec::Place place)
{
    return add(std::make_shared<PointCodec>(control, parts, std::move(place)), field);
}

RecordBinder::Binding& RecordBinder::weekCells(ScheduleFrame* frame, Field field)
{
    return add(std::make_shared<WeekCellsCodec>(frame), field);
}

RecordBinder::Binding& RecordBinder::weekCells(ScheduleBoard* board, Field field)
{
    return add(std::make_shared<WeekCellsCodec>(board), field);
}

namespace {

// A table's column in the binding table: what it covers, for the checks of
// a table against the device's layout. The table shows and stores itself.
class TableColumn : public FieldCodec
{
public:
    explicit TableColumn(QWidget* table) : m_table(table) {}
    QWidget* control() const override { return m_table; }
    void show(const FieldBytes&) override {}
    // An empty value equals the empty one noted at the snapshot, so a column never counts as
    // changed through its binding.
    QVariant value() const override { return {}; }
    void store(FieldBytes&) override {}

private:
    QWidget* m_table;
};

} // namespace

void RecordBinder::table(std::shared_ptr<RecordTable> table)
{
    // A column may cover several fields, and each part gets its own binding. EveryItem makes
    // bytes() answer null for them, so show, store and refusal pass them over, while rangesOf()
    // and bindings() still report them.
    for (const RecordTable::Column& c : table->columns()) {
        if (!c.ofField())
            continue;
        for (const RecordField& part : c.codec->parts(c.field))
            add(std::make_shared<TableColumn>(table->widget()), make(table->records(), Part::Item, part, EveryItem));
    }
    m_tables.push_back(std::move(table));
}

RecordBinder::Binding& RecordBinder::custom(QWidget* control, Field field, FunctionCodec::Show show,
                                            FunctionCodec::Store store)
{
    return add(std::make_shared<FunctionCodec>(control, std::move(show), std::move(store)), field);
}

RecordBinder::Binding& RecordBinder::custom(Field field, FunctionCodec::Show show, FunctionCodec::Store store)
{
    return custom(nullptr, field, std::move(show), std::move(store));
}

RecordBinder::Binding& RecordBinder::custom(Field field, Show show, Store store)
{
    return custom(nullptr, field, std::move(show), std::move(store));
}

RecordBinder::Binding& RecordBinder::custom(QWidget* control, Field field, Show show, Store store)
{
    // With no codec, refusal() skips this binding, and store() calls the function without asking
    // whether the field is whole or the input fits.
    Binding& b = add(nullptr, field);
    b.control = control;
    b.show = std::move(show);
    b.store = std::move(store);
    return b;
}

// ---- records ---------------------------------------------------------------

QByteArray* RecordBinder::bytes(const Binding& b, int row) const
{
    ParamRecords* r = b.field.records;
    if (!r)
        return nullptr;
    if (b.field.part == Part::Block)
        return r->hasBlock() ? &r->block() : nullptr;
    // Must stand before the line below, which would take -2 for "no fixed item" and return the
    // shown row's record.
    if (b.field.item == EveryItem)
        return nullptr; // a table's: the table's own work
    return r->item(b.field.item >= 0 ? b.field.item : row);
}

int RecordBinder::came(const Binding& b, int row) const
{
    // Chooses block, fixed item or shown row as bytes() does. EveryItem has no test here, so
    // callers get a record from bytes() first.
    const ParamRecords* r = b.field.records;
    if (!r)
        return 0;
    return b.field.part == Part::Block ? r->blockCame() : r->itemCame(b.field.item >= 0 ? b.field.item : row);
}

bool RecordBinder::reaches(const Binding& b, int row) const
{
    // Also false when there is no record at all, as for a table's column.
    QByteArray* record = bytes(b, row);
    return record && FieldBytes(record, b.field.layout(), came(b, row)).whole();
}

// ---- showing and storing ---------------------------------------------------

void RecordBinder::show(int row)
{
    setControls(row);
    snapshot();
}

DialogEdits* RecordBinder::controlsEdits() const
{
    // The first binding whose page has edits answers for the whole binder, and tables are asked
    // only if no binding does; setControls() therefore quiets one dialog at most.
    for (const Binding& b : m_bindings)
        if (ParamDlg* page = ParamDlg::pageOf(b.control); page && page->edits())
            return page->edits();
    for (const auto& t : m_tables)
        if (ParamDlg* page = ParamDlg::pageOf(t->widget()); page && page->edits())
            return page->edits();
    return nullptr;
}

void RecordBinder::setControls(int row)
{
    // No control reports the values of a record as an edit.
    DialogEdits::Quiet quiet(controlsEdits());
    for (Binding& b : m_bindings) {
        // A control whose record is missing or whose condition fails keeps what it showed before.
        // The condition is asked at the binding's turn, so it can depend on a control that an
        // earlier binding has just set.
        QByteArray* record = bytes(b, row);
        if (!record || !b.holds())
            continue;
        if (b.codec)
            b.codec->show(FieldBytes(record, b.field.layout(), came(b, row)));
        else if (b.show)
            b.show(*record);
    }
    for (const auto& t : m_tables)
        t->show();
}

QVariant RecordBinder::controlValue(const Binding& b) const
{
    return b.codec ? b.codec->value() : FunctionCodec::plainValue(b.control);
}

void RecordBinder::snapshot()
{
    // Includes the bindings setControls() passed over, so a control that was not shown does not
    // count as changed either. Tables keep their own account of changes.
    for (Binding& b : m_bindings)
        b.shown = controlValue(b);
}

void RecordBinder::store(int row)
{
    for (Binding& b : m_bindings) {
        QByteArray* record = bytes(b, row);
        if (!record || !b.holds())
            continue;
        if (!b.codec) {
            // Without a control there is nothing to compare, so the function runs on every store;
            // with one, only after a change.
            if (b.store && (!b.control || controlValue(b) != b.shown))
                b.store(*record);
            continue;
        }
        FieldBytes field(record, b.field.layout(), came(b, row));
        // A rule has no input to compare or refuse, so its codec is called before those tests.
        if (b.rule()) {
            b.codec->store(field);
            continue;
        }
        // Unchanged, refused (a Save refuses before it stores) or beyond what
        // the device sent: the device's bytes stay.
        if (controlValue(b) == b.shown || !field.whole() || !b.codec->fits(QString(), nullptr))
            continue;
        b.codec->store(field);
    }
    // Tables get no row, since each covers the items of its type.
    for (const auto& t : m_tables)
        t->store();
}

void RecordBinder::copy(int from, int to) const
{
    // Works on records, not controls: edits of row `from` reach the copy only if store(from) ran
    // before. Equal rows must stop here, as memcpy() may not be given overlapping ranges.
    if (from == to)
        return;
    for (const Binding& b : m_bindings) {
        // The block is common to the rows and a fixed item belongs to its own slot, so neither is
        // copied. A table's columns would pass the item test, but table() leaves their `copies`
        // false.
        if (!b.copies || b.field.part != Part::Item || b.field.item >= 0 || !b.field.records)
            continue;
        const QByteArray* source = b.field.records->item(from);
        QByteArray* target = b.field.records->item(to);
        // One past the last byte: offset 40 and width 4 give 44, so both records must have come
        // with at least 44 bytes.
        const int end = b.field.offset + b.field.width;
        // Only bytes both devices' records hold.
        if (!source || !target || b.field.offset < 0 || end > b.field.records->itemCame(from)
            || end > b.field.records->itemCame(to) || end > source->size() || end > target->size())
            continue;
        std::memcpy(target->data() + b.field.offset, source->constData() + b.field.offset, size_t(b.field.width));
    }
}

// ---- refusals --------------------------------------------------------------

QString RecordBinder::fieldName(const Binding& b)
{
    if (!b.name.isEmpty())
        return b.name;
    QWidget* control = b.control;
    if (!control)
        return {};
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return cleaned(box->title());
    // A button without text goes on to the search for a label.
    if (auto* button = qobject_cast<QAbstractButton*>(control); button && !button->text().isEmpty())
        return cleaned(button->text());
    // A buddy is an explicit link, so it is looked for in the whole window before position is used
    // as a guess.
    if (QWidget* top = control->window())
        for (QLabel* label : top->findChildren<QLabel*>())
            if (label->buddy() == control)
                return cleaned(label->text());
    // The label beside the control, or beside the widget that holds it; a
    // control alone in a titled group is called by the group's title.
    QWidget* w = control;
    // Climbs at most four levels. For an edit alone in a plain holder widget, depth 0 finds no
    // label in the holder, and depth 1 finds the one beside the holder.
    for (int depth = 0; depth < 4 && w->parentWidget(); ++depth, w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (QLabel* label = labelIn(parent->layout(), w))
            return cleaned(label->text());
        if (auto* box = qobject_cast<QGroupBox*>(parent); box && !box->title().isEmpty())
            return cleaned(box->title());
    }
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    // Last resort, so that the message can still point to a control.
    return control->objectName();
}

RecordBinder::Refusal RecordBinder::refusal(int row) const
{
    for (const Binding& b : m_bindings) {
        QByteArray* record = bytes(b, row);
        // Passes over what store() would leave alone as unchanged, and also rules, which have no
        // control to return.
        if (!record || !b.codec || b.rule() || !b.holds() || controlValue(b) == b.shown)
            continue;
        const QString name = fieldName(b);
        const FieldBytes field(record, b.field.layout(), came(b, row));
        if (!field.whole() && !b.codec->holdsInput())
            continue;
        // Tells how many of the field's bytes came: offset 40, width 4 and 42 bytes sent give 2 of
        // 4. With 36 sent the difference is -4, and max() makes it 0.
        if (!field.whole())
            return {b.control, LoadStringFromID(4852)
                                   .arg(name, QString::number(std::max(0, came(b, row) - b.field.offset)),
                                        QString::number(b.field.width))};
        QString why;
        if (!b.codec->fits(name, &why))
            return {b.control, why};
    }
    for (const auto& t : m_tables) {
        QString why;
        if (t->refused(&why))
            return {t->widget(), why};
    }
    // The null control makes the answer read as false: nothing is refused.
    return {};
}

// ---- what a control covers -------------------------------------------------

namespace {

bool covers(const RecordBinder::Binding& b, const QWidget* control)
{
    if (b.control && b.control == control)
        return true;
    // One codec can serve several controls, such as the buttons of a mask. The const_cast only
    // lets the pointer be compared with the list's elements.
    return b.codec && b.codec->controls().contains(const_cast<QWidget*>(control));
}

} // namespace

bool RecordBinder::changed(const QWidget* control) const
{
    // An unchanged table goes on to its column bindings, which also answer no.
    for (const auto& t : m_tables)
        if (t->widget() == control && t->changed())
            return true;
    for (const Binding& b : m_bindings)
        if (covers(b, control) && controlValue(b) != b.shown)
            return true;
    return false;
}

QVector<RecordBinder::Range> RecordBinder::rangesOf(const QWidget* control) const
{
    QVector<Range> ranges;
    // Conditions are not asked, so the ranges of layout variants that do not hold now are listed
    // too. For a table's widget these are its columns, with item EveryItem.
    for (const Binding& b : m_bindings)
        if (covers(b, control))
            ranges.append({b.field.records, b.field.part, b.field.offset, b.field.width, b.field.item});
    return ranges;
}
