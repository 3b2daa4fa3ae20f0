// A page's binding table: which control shows which field of its records.
// Each row names a control, a field of a record part (the type's block, the
// item of the row being shown, or one fixed item whatever row is shown), as
// the record's layout header declares it, and the codec that shows it and
// takes it back (FieldCodec: number, choice, check, mask, text, date, time,
// point, week cells, or the page's own). Rows may say that a copy to other
// channels takes their bytes, that they hold only under a condition (a
// layout variant), and by what name a refusal calls the field.
//
//   using F = RecordBinder;
//   binder.choice(m_cbResolution, F::item(streams, StreamRecord::Resolution)).copied();
//   binder.choiceData(m_cbFrames, F::item(streams, StreamRecord::FrameRate)).copied();
//   binder.check(m_chkAudio, F::item(streams, StreamRecord::Audio)).copied();
//   binder.text(m_edName, F::block(network, NetworkRecord::Name));
//   binder.number(m_edPort, F::block(network, NetworkRecord::Port), {1, 65535});
//   binder.mask(m_days, F::item(schedule, ScheduleRecord::Days));
//   binder.date(m_date, F::block(general, GeneralRecord::Clock), {Year, Month, Day, 2000});
//   binder.weekCells(m_board, F::item(plan, PlanRecord::Week));
//   binder.custom(m_rate, F::item(streams, StreamRecord::Rate), showRate, storeRate).copied();
//   binder.check(m_boxes[n], F::slot(channels, n, AnalogRecord::Enable)); // one box per channel
//   binder.choice(m_list, F::block(general, Older::List)).when([this] { return older(); });
//
// show(n) sets the controls through their setters, in table order, so that
// rules wired to their change signals run; it posts no edit (the page's
// dialog's listening to edits is held clear meanwhile). Then snapshot() notes what
// each control shows, and store(n) writes a row's field only when its
// control no longer shows that: a control the operator (or a rule answering
// the operator) did not change leaves the device's bytes as they came, also
// values outside the control's range or list. Only bound fields are written,
// and of them only what the device sent (FieldBytes).
//
// refusal(n) answers, before a store, the first changed control whose input
// does not fit its field (a number out of its range, a text too long, a
// field the device's record does not reach), with a message naming it: a
// page refuses the Save (or the channel change) then, and nothing that does
// not fit is ever written as something else.
#pragma once

#include "CheckCodec.h"
#include "ChoiceCodec.h"
#include "DateCodec.h"
#include "FieldCodec.h"
#include "FunctionCodec.h"
#include "NumberCodec.h"
#include "PointCodec.h"
#include "RecordField.h"
#include "RecordTable.h"
#include "TimeCodec.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class DialogEdits;
class ParamRecords;
class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTimeEdit;
class QWidget;
class RecScheduleBox;
class ScheduleBoard;
class ScheduleFrame;

class RecordBinder
{
public:
    enum class Part { Block, Item };

    // A field of every item at once: a table's column.
    static constexpr int EveryItem = -2;

    struct Field
    {
        ParamRecords* records = nullptr;
        Part part = Part::Item;
        int offset = 0;
        int width = 1;
        int item = -1; // >= 0: that item, whatever row is shown; never copied; EveryItem: a table's
        int shift = 0; // a bit field's bits (RecordField)
        int bits = 0;

        RecordField layout() const { return {offset, width, shift, bits}; }
    };
    static Field block(ParamRecords& records, RecordField field) { return make(records, Part::Block, field, -1); }
    static Field item(ParamRecords& records, RecordField field) { return make(records, Part::Item, field, -1); }
    static Field slot(ParamRecords& records, int n, RecordField field) { return make(records, Part::Item, field, n); }
    // The older form that gives offsets as numbers; it goes once every page
    // names its fields.
    static Field block(ParamRecords& records, int offset, int width = 1) { return {&records, Part::Block, offset, width}; }
    static Field item(ParamRecords& records, int offset, int width = 1) { return {&records, Part::Item, offset, width}; }
    static Field slot(ParamRecords& records, int n, int offset, int width = 1)
    {
        return {&records, Part::Item, offset, width, n};
    }

    // The older custom rows: a show and store over the whole record. A row
    // of the page's own takes FunctionCodec's (the field only) instead.
    using Show = std::function<void(const QByteArray& record)>;
    using Store = std::function<void(QByteArray& record)>;

    struct Binding
    {
        std::shared_ptr<FieldCodec> codec; // null: an older custom row
        Field field;
        QWidget* control = nullptr;        // the codec's control; may be null for a rule
        Show show;                         // an older custom row's pair
        Store store;
        bool copies = false;
        QString name;                      // what a refusal calls the field
        std::function<bool()> condition;   // the row holds only while it holds
        QVariant shown;                    // what the control showed at the snapshot

        // The copy to other channels takes these bytes.
        Binding& copied(bool on = true)
        {
            copies = on;
            return *this;
        }
        // The field's name in a refusal; by default the text of the
        // control's label (or its own text, for a check box or a group box).
        Binding& named(const QString& text)
        {
            name = text;
            return *this;
        }
        // The row shows and stores only while `holds` answers true (a
        // layout variant, a rule of the device's kind).
        Binding& when(std::function<bool()> holds)
        {
            condition = std::move(holds);
            return *this;
        }
        // A row without a control: it writes its field on every store.
        bool rule() const { return !control; }
        bool holds() const { return !condition || condition(); }
    };

    // A codec of the page family's own making (an address, an e-mail).
    Binding& bind(std::shared_ptr<FieldCodec> codec, Field field);

    Binding& choice(QComboBox* control, Field field);
    Binding& choiceData(QComboBox* control, Field field);
    Binding& choice(QComboBox* control, Field field, ChoiceCodec::Rule rule);
    Binding& check(QAbstractButton* control, Field field, CheckCodec::Values values = {});
    Binding& check(QGroupBox* control, Field field, CheckCodec::Values values = {});
    Binding& text(QLineEdit* control, Field field);
    Binding& number(QSpinBox* control, Field field, NumberCodec::Range range = {}, qint64 base = 0);
    Binding& number(QAbstractSlider* control, Field field, NumberCodec::Range range = {}, qint64 base = 0);
    Binding& number(QLineEdit* control, Field field, NumberCodec::Range range = {}, qint64 base = 0);
    Binding& mask(const QVector<QAbstractButton*>& bits, Field field);
    Binding& mask(RecScheduleBox* cells, Field field);
    Binding& date(QDateEdit* control, Field field, DateCodec::Parts parts);
    Binding& time(QTimeEdit* control, Field field, TimeCodec::Parts parts);
    Binding& point(QWidget* control, Field field, PointCodec::Parts parts, PointCodec::Place place);
    Binding& weekCells(ScheduleFrame* frame, Field field);
    Binding& weekCells(ScheduleBoard* board, Field field);
    // A table of the items of one type (its columns are rows of this table
    // for every item: RecordTable).
    void table(std::shared_ptr<RecordTable> table);
    // The page's own show and store over the field.
    Binding& custom(QWidget* control, Field field, FunctionCodec::Show show, FunctionCodec::Store store);
    Binding& custom(Field field, FunctionCodec::Show show, FunctionCodec::Store store);
    // The older custom rows over the whole record.
    Binding& custom(Field field, Show show, Store store);
    Binding& custom(QWidget* control, Field field, Show show, Store store);

    // The row's fields are shown; then, for store, snapshot() notes what the
    // controls show. show() does both; a page that runs rules after showing
    // calls setControls(), its rules, then snapshot().
    void show(int row);
    void setControls(int row);
    void snapshot();
    // Writes the changed controls' fields into the block and row `row`.
    void store(int row);
    // Copies the bytes of every copied row-binding from row `from` to `to`.
    void copy(int from, int to) const;
    // The control shows something else than when its row was shown: the
    // operator (or a rule answering the operator) changed it.
    bool changed(const QWidget* control) const;

    // The first changed control of row `row` whose input its field refuses.
    struct Refusal
    {
        QWidget* control = nullptr;
        QString message;
        explicit operator bool() const { return control != nullptr; }
    };
    Refusal refusal(int row) const;

    // Whether the record of row `row` holds the binding's field whole (the
    // device sent all of its bytes).
    bool reaches(const Binding& b, int row) const;
    // What a refusal calls the binding's field.
    static QString fieldName(const Binding& b);

    const std::deque<Binding>& bindings() const { return m_bindings; }
    // The byte ranges (offset, width) a control's rows cover, and of which
    // records part (item -1: the item of the row shown).
    struct Range
    {
        ParamRecords* records;
        Part part;
        int offset;
        int width;
        int item;
    };
    QVector<Range> rangesOf(const QWidget* control) const;

private:
    static Field make(ParamRecords& records, Part part, RecordField f, int item)
    {
        return {&records, part, f.offset, f.width, item, f.shift, f.bits};
    }
    Binding& add(std::shared_ptr<FieldCodec> codec, Field field);
    QByteArray* bytes(const Binding& b, int row) const;
    int came(const Binding& b, int row) const;
    QVariant controlValue(const Binding& b) const;
    // The change state of the dialog the bound controls' page is in; null
    // outside one.
    DialogEdits* controlsEdits() const;

    std::deque<Binding> m_bindings;
    std::vector<std::shared_ptr<RecordTable>> m_tables;
};
