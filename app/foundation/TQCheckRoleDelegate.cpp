/*
 * Puts a check box on item view rows from a data role chosen at construction. Painting and
 * hit-testing both go through initStyleOption, so the box that takes clicks is laid out from the
 * same check fields as the one drawn. editorEvent writes the new state back to that role through
 * the model, and the subclasses only fix the role and the focus look.
 */
#include "TQCheckRoleDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

namespace {

const QString kNoCheckBox = QStringLiteral("UnShowCheckBox");

} // namespace

TQCheckRoleDelegate::TQCheckRoleDelegate(int role, bool invertEnabledOnFocus, QObject* parent)
    : QStyledItemDelegate(parent), m_role(role), m_invertEnabledOnFocus(invertEnabledOnFocus)
{
}

void TQCheckRoleDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    option->index = index;
    const QVariant value = index.data(m_role);
    if (value.isValid() && !value.isNull() && value.toString() != kNoCheckBox) {
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = Qt::CheckState(value.toInt());
    }
    // The base call comes last: it fills in text, font and icon, and sets the check fields only if
    // the model also answers Qt::CheckStateRole, which would then win over this role.
    QStyledItemDelegate::initStyleOption(option, index);
}

void TQCheckRoleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    if (copy.state & QStyle::State_HasFocus) {
        // The bit is known to be set here, so the XOR clears it and no focus frame is drawn.
        copy.state ^= QStyle::State_HasFocus;
        if (m_invertEnabledOnFocus)
            copy.state ^= QStyle::State_Enabled;
    }
    QStyledItemDelegate::paint(painter, copy, index);
}

bool TQCheckRoleDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    const Qt::ItemFlags flags = model ? model->flags(index) : Qt::ItemFlags();
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !(option.state & QStyle::State_Enabled))
        return false;
    const QVariant value = index.data(m_role);
    if (!value.isValid())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return true;

    QStyleOptionViewItem copy(option);
    initStyleOption(&copy, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &copy, widget);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !box.contains(mouse->position().toPoint()))
        return false;
    // Press and double-click write, release does not, so a double-click toggles twice: 0 to 2,
    // then 2 back to 0.
    if (type != QEvent::MouseButtonRelease) {
        bool number = false;
        const int state = value.toInt(&number);
        // Text, or a number outside 0 to 2, is left as it is.
        if (number && state >= 0 && state <= 2)
            model->setData(index, state == 2 ? 0 : 2, m_role);
    }
    return true;
}

TQGroupsModelDelege::TQGroupsModelDelege(QObject* parent) : TQCheckRoleDelegate(Qt::UserRole + 1, false, parent) {}

TQRecordScheludeDelege::TQRecordScheludeDelege(QObject* parent) : TQCheckRoleDelegate(Qt::UserRole + 5, true, parent)
{
}

TQAlarmCionfigDelege::TQAlarmCionfigDelege(QObject* parent) : TQCheckRoleDelegate(Qt::UserRole + 8, true, parent) {}
