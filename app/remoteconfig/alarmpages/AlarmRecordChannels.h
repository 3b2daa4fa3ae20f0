// The channels an alarm has recorded (alarm inputs, motion): a box per
// channel in rows of eight, five rows for 40 channels and the rows below
// them for larger recorders (fewer to a row where eight boxes' names do not
// fit the group's width), and an "all channels" box over them that sets
// every shown box and is checked while each of them is. Only the device's
// channels are shown, at most 64.
#pragma once

#include <QObject>
#include <QVector>

class CheckBox;
class ParamRecords;
class QGroupBox;
class QString;
class RecordBinder;

class AlarmRecordChannels : public QObject
{
    Q_OBJECT
public:
    static constexpr int Slots = 64;

    // Fills group with the boxes (its margin around them), each captioned
    // prefix and its channel's number; `all` sets them.
    AlarmRecordChannels(QObject* page, CheckBox* all, QGroupBox* group, int margin, const QString& prefix);

    const QVector<CheckBox*>& boxes() const { return m_boxes; }
    // Shows the boxes of the device's first count channels and hides the rest.
    void setCount(int count);
    // Binds the shown boxes to their masks in the records' items: channels
    // 1-32 at lowOffset, which each item keeps as its own when another is
    // copied to it, and channels 33-64 at highOffset, which a copy takes.
    void bind(RecordBinder& binder, ParamRecords& records, int lowOffset, int highOffset) const;
    // Checks the all box while every shown box is checked (not with none).
    void reflect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays the boxes in rows of `columns`.
    void arrange(int columns);

    QGroupBox* m_group;
    int m_margin;
    int m_columns = 0;
    CheckBox* m_all;
    QVector<CheckBox*> m_boxes;
    int m_count = 0;
};
