// A page of a shell test: busy while the test says so, and notes when the
// shell stops it.
#pragma once

#include <PageKind.h>

#include <QWidget>

#include <functional>

class TestPage : public QWidget, public PageKind
{
public:
    explicit TestPage(QWidget* parent = nullptr) : QWidget(parent) {}

    bool isBusy() const override { return busy && busy(); }
    void stopBusy() override
    {
        if (stop)
            stop();
    }

    std::function<bool()> busy;
    std::function<void()> stop;
};
