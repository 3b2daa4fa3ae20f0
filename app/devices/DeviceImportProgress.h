// The progress frame's content of a long device list import: what is being
// done, a bar and Cancel. It ends its frame when the import has finished,
// never before: Cancel only asks the import to stop.
#pragma once

#include <Widget_DialogBase.h>

class DeviceListImport;
class QLabel;
class QProgressBar;
class QPushButton;

class DeviceImportProgress : public Widget_DialogBase
{
    Q_OBJECT
public:
    explicit DeviceImportProgress(DeviceListImport* import, QWidget* parent = nullptr);

    QLabel* messageLabel() const { return m_message; }
    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

private slots:
    void showProgress(int done, int total, const QString& text);

private:
    QLabel* m_message;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};
