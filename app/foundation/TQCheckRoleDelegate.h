// Check boxes drawn by a delegate over the groups model: each page's channel
// tree shows and toggles its own facet of a row through a data role of its
// own (remote playback 33, local record schedule 37, alarm strategy 40). The
// role holds an integer check state (0, 1, 2) or the text "UnShowCheckBox"
// for a row without a box. A press inside the box writes the next state
// (0 and 1 become 2, 2 becomes 0); every other event on a checkable row is
// taken, so keys never toggle a row.
#pragma once

#include <QStyledItemDelegate>

class TQCheckRoleDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // invertEnabledOnFocus: the focused row is drawn with the enabled flag
    // flipped (the schedule and alarm trees show their current row greyed).
    TQCheckRoleDelegate(int role, bool invertEnabledOnFocus, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_role;
    bool m_invertEnabledOnFocus;
};

// Remote playback's channel tree.
class TQGroupsModelDelege : public TQCheckRoleDelegate
{
    Q_OBJECT
public:
    explicit TQGroupsModelDelege(QObject* parent = nullptr);
};

// The local record schedule's channel tree.
class TQRecordScheludeDelege : public TQCheckRoleDelegate
{
    Q_OBJECT
public:
    explicit TQRecordScheludeDelege(QObject* parent = nullptr);
};

// The alarm strategy page's channel tree.
class TQAlarmCionfigDelege : public TQCheckRoleDelegate
{
    Q_OBJECT
public:
    explicit TQAlarmCionfigDelege(QObject* parent = nullptr);
};
