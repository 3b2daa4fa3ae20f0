// Runs an action on the next modal frame once it is up, as the operator
// answers a question, and records the frame's title; a frame that never
// comes leaves the title empty (the wait ends with this object).
#pragma once

#include <Dialog_Base.h>

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class NextModal
{
public:
    explicit NextModal(std::function<void(Dialog_Base*)> act)
        : m_act(std::move(act))
    {
        QTimer::singleShot(0, &m_context, [this] {
            auto* frame = qobject_cast<Dialog_Base*>(QApplication::activeModalWidget());
            if (!frame)
                return;
            title = frame->windowTitle();
            m_act(frame);
        });
    }
    QString title;

private:
    std::function<void(Dialog_Base*)> m_act;
    QObject m_context;
};
