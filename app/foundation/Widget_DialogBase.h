// Base of every dialog content: holds the dialog's controls and ends the
// Dialog_Base around it through doneRequest.
#pragma once

#include "ResultType.h"

#include <QWidget>

class Widget_DialogBase : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_DialogBase(QWidget* parent = nullptr);
    Widget_DialogBase(QObject* associated, QWidget* parent);

    QObject* associated() const { return m_associated; }

    // The code the frame ends with on Escape or a close event. The frame's
    // own default is 0; a content for which 0 means "yes" answers otherwise.
    virtual int rejectResult() const { return 0; }

signals:
    // Asks the frame to end with r; result is handed over only with r = 1.
    void doneRequest(ResultType r, QObject* result);

public slots:
    virtual void closeResponse() {}

protected:
    // Lets style-sheet backgrounds and borders show on contents.
    void paintEvent(QPaintEvent* event) override;

private:
    QObject* m_associated = nullptr;
};
