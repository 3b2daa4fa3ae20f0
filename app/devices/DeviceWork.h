// Runs one blocking device exchange on a thread of its own while the GUI
// thread goes on painting. The widget's window is disabled meanwhile, so the
// operator can neither repeat the action nor close the window under it.
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <thread>

namespace DeviceWork {

template <class Result>
Result run(QWidget* busy, const std::function<Result()>& work)
{
    QPointer<QWidget> window = busy ? busy->window() : nullptr;
    const bool wasEnabled = window && window->isEnabled();
    if (window)
        window->setEnabled(false);
    Result result{};
    QEventLoop loop;
    std::thread worker([&] {
        result = work();
        // Queued: delivered once the loop runs, even when the work ends
        // before exec() starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (window && wasEnabled)
        window->setEnabled(true);
    return result;
}

} // namespace DeviceWork
