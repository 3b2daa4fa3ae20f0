// Counts the toasts a test caused.
#pragma once

#include <Widget_Popup.h>

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>

// Toasts shown since the counter was made (toasts close themselves after
// seconds, long after a test looks). A toast that was up before is held by a
// guard: once it closes and is deleted, a new toast may be made at its
// address, and that one is new.
class ToastCounter
{
public:
    ToastCounter()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Widget_Popup*>(w))
                m_before.append(QPointer<QWidget>(w));
    }
    // In the order of their texts: the application lists its windows in
    // no order, so which of two toasts came first cannot be told here.
    QStringList texts() const
    {
        QStringList t;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<Widget_Popup*>(w); p && !wasUp(w))
                t.append(p->text());
        t.sort();
        return t;
    }

private:
    bool wasUp(const QWidget* w) const
    {
        for (const QPointer<QWidget>& before : m_before)
            if (before == w)
                return true;
        return false;
    }

    QList<QPointer<QWidget>> m_before;
};
