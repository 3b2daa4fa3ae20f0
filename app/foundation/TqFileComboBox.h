// The path chooser of the settings pages and viewers: a press opens a file
// dialog inside the application's dialog frame instead of the box's list. A
// choice goes to the top of the box, becomes current and is announced by
// currentTextChanged().
//
// That signal has the name of QComboBox's currentTextChanged(QString), which
// also fires while an owner fills the box; connect to
// qOverload<>(&TqFileComboBox::currentTextChanged) to hear only choices.
#pragma once

#include <QComboBox>
#include <QFileDialog>

class TqFileComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TqFileComboBox(QWidget* parent = nullptr);
    ~TqFileComboBox() override;

    void setTitle(const QString& title);
    void setNameFilter(const QString& filter);
    void setFileMode(QFileDialog::FileMode mode);
    // One option for the dialog; a later call replaces it.
    void setFileOption(QFileDialog::Option option);
    // Taken only while no folder has been set or chosen yet.
    void setCurrentDir(const QString& dir);
    QString currentDir() const { return m_dir; }

signals:
    void currentTextChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void choose();

    QString m_title;
    QString m_nameFilter;
    QString m_dir = ".";
    QFileDialog::FileMode m_fileMode = QFileDialog::AnyFile;
    QFileDialog::Option m_option = QFileDialog::Option();
    bool m_optionSet = false;
};
