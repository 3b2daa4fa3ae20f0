// A page's binding table: which control shows which bytes of its records.
// Each row names a control, the record part (the type's block, the item of
// the row being shown, or one fixed item whatever row is shown), the offset
// and width of its bytes, how they read (the encoding) and whether a copy to
// other channels takes them.
//
//   binder.choice(m_cbResolution, RecordBinder::item(streams, 18)).copied();
//   binder.choiceData(m_cbFrames, RecordBinder::item(streams, 17)).copied();
//   binder.check(m_chkAudio, RecordBinder::item(streams, 14)).copied();
//   binder.text(m_edName, RecordBinder::block(network, 40, 32));
//   binder.mask(m_days, RecordBinder::item(schedule, 8, 4));
//   binder.number(m_sbPort, RecordBinder::block(network, 36, 2));
//   binder.custom(RecordBinder::item(streams, 10, 2), showRate, storeRate).copied();
//   binder.check(m_boxes[n], RecordBinder::slot(channels, n, 28)); // one box per channel
//
// show(n) sets the controls through their setters, in table order, so that
// rules wired to their change signals run; it posts no edit (the page's
// Status::btnIsEnable is held clear meanwhile). Then snapshot() notes what
// each control shows, and store(n) writes a row's bytes only when its
// control no longer shows that: a control the operator (or a rule answering
// the operator) did not change leaves the device's bytes as they came, also
// values outside the control's range or list. Only bound bytes are written.
//
// Encodings:
//   choice      a combo box's index, u8 (or wider)
//   choiceData  the item data of a combo box's entry; a value no entry has
//               shows no entry (index -1) and is kept
//   check       check box or checkable group box: non-zero shows checked;
//               stored as 1 or 0
//   text        an n-byte field of UTF-8 with its NUL: shown up to the first
//               NUL; stored cut at n - 1 bytes on a character boundary, the
//               rest of the field zeroed; an unedited text is not stored, so
//               names that are not UTF-8 stay byte for byte
//   number      an unsigned value in a spin box, slider or line edit (as
//               decimal; text that is no number keeps the bytes)
//   mask        bits of a u32 (or narrower) word, one control per bit (check
//               boxes, or the cells of a schedule row); bits without a
//               control keep their value
//   custom      the page's own show and store pair over its declared bytes;
//               with a control, store runs only when the control changed
//               (any of the controls above, a date or time editor or a
//               schedule row, by its plain value; a combo box by its
//               position and its entry's text, so that a list rebuilt from
//               another control's choice counts as changed)
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

#include <deque>
#include <functional>

class ParamRecords;
class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QWidget;
class RecScheduleBox;

class RecordBinder
{
public:
    enum class Part { Block, Item };
    enum class Encoding { Choice, ChoiceData, Check, Text, Number, Mask, Custom };

    struct Field
    {
        ParamRecords* records = nullptr;
        Part part = Part::Item;
        int offset = 0;
        int width = 1;
        int item = -1; // >= 0: that item, whatever row is shown; never copied
    };
    static Field block(ParamRecords& records, int offset, int width = 1) { return {&records, Part::Block, offset, width}; }
    static Field item(ParamRecords& records, int offset, int width = 1) { return {&records, Part::Item, offset, width}; }
    static Field slot(ParamRecords& records, int n, int offset, int width = 1)
    {
        return {&records, Part::Item, offset, width, n};
    }

    using Show = std::function<void(const QByteArray& record)>;
    using Store = std::function<void(QByteArray& record)>;

    struct Binding
    {
        Encoding encoding = Encoding::Custom;
        Field field;
        QWidget* control = nullptr;            // may be null for custom
        QVector<QAbstractButton*> bits;        // mask: control of bit k
        RecScheduleBox* cells = nullptr;       // mask: a schedule row's cells
        Show show;
        Store store;
        bool copies = false;
        QVariant shown;                         // what the control showed at the snapshot

        // The copy to other channels takes these bytes.
        Binding& copied(bool on = true)
        {
            copies = on;
            return *this;
        }
    };

    Binding& choice(QComboBox* control, Field field);
    Binding& choiceData(QComboBox* control, Field field);
    Binding& check(QAbstractButton* control, Field field);
    Binding& check(QGroupBox* control, Field field);
    Binding& text(QLineEdit* control, Field field);
    Binding& number(QSpinBox* control, Field field);
    Binding& number(QAbstractSlider* control, Field field);
    Binding& number(QLineEdit* control, Field field);
    Binding& mask(const QVector<QAbstractButton*>& bits, Field field);
    Binding& mask(RecScheduleBox* cells, Field field);
    Binding& custom(Field field, Show show, Store store);
    Binding& custom(QWidget* control, Field field, Show show, Store store);

    // The row's bytes are shown; then, for store, snapshot() notes what the
    // controls show. show() does both; a page that runs rules after showing
    // calls setControls(), its rules, then snapshot().
    void show(int row);
    void setControls(int row);
    void snapshot();
    // Writes the changed controls' bytes into the block and row `row`.
    void store(int row);
    // Copies the bytes of every copied row-binding from row `from` to `to`.
    void copy(int from, int to) const;
    // The control shows something else than when its row was shown: the
    // operator (or a rule answering the operator) changed it.
    bool changed(const QWidget* control) const;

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
    Binding& add(Encoding encoding, QWidget* control, Field field);
    QByteArray* bytes(const Binding& b, int row) const;
    QVariant controlValue(const Binding& b) const;

    std::deque<Binding> m_bindings;
};
