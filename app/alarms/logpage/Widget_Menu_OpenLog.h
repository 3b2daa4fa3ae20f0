// The log file viewer of the main window's menu: the operator picks any file,
// starting in the log folder of the settings, and reads its text. Nothing is
// ever written back.
#pragma once

#include <Widget_DialogBase.h>

#include <QByteArray>
#include <QString>

namespace Ui {
class Widget_Menu_OpenLog;
}

class Widget_Menu_OpenLog : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit Widget_Menu_OpenLog(QWidget* parent = nullptr);
    ~Widget_Menu_OpenLog() override;

    Ui::Widget_Menu_OpenLog* form() const { return ui; }

    // The text of a file's bytes: UTF-8 when they are valid UTF-8 (or start
    // with its byte-order mark), else GB18030, which older clients and
    // devices of the region wrote.
    static QString decode(const QByteArray& bytes);

public slots:
    void DisplayFile();
    void InitText();

private:
    Ui::Widget_Menu_OpenLog* ui;
};
