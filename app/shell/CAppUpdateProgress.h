// The content of the self-update's download dialog: a line of text, the
// bar and Cancel.
#pragma once

#include <Widget_DialogBase.h>

#include <memory>

class QProgressBar;
class QPushButton;
class Ui_CAppUpdateProgress;

class CAppUpdateProgress : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit CAppUpdateProgress(QWidget* parent = nullptr);
    ~CAppUpdateProgress() override;

    void SetProgressValue(int value);
    QProgressBar* progressBar() const;
    QPushButton* cancelButton() const;

public slots:
    void OnClickCancel();

private:
    void InitText();

    std::unique_ptr<Ui_CAppUpdateProgress> m_ui;
};
