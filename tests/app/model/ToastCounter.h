// Counts the toasts a test caused.
#pragma once

#include <Widget_Popup.h>

#include <QApplication>
#include <QList>
#include <QStringList>

// Toasts shown since the counter was made (toasts close themselves after
// seconds, long after a test looks).
class ToastCounter
{
public:
    ToastCounter()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Widget_Popup*>(w))
                m_before.append(w);
    }
    // In the order of their texts: the application lists its windows in
    // no order, so which of two toasts came first cannot be told here.
    QStringList texts() const
    {
        QStringList t;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<Widget_Popup*>(w); p && !m_before.contains(w))
                t.append(p->text());
        t.sort();
        return t;
    }

private:
    QList<QWidget*> m_before;
};
