#include "TqFileComboBox.h"

#include "Dialog_Base.h"
#include "TqItemDelegate.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>

TqFileComboBox::TqFileComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

TqFileComboBox::~TqFileComboBox() = default;

void TqFileComboBox::setTitle(const QString& title)
{
    m_title = title;
}

void TqFileComboBox::setNameFilter(const QString& filter)
{
    m_nameFilter = filter;
}

void TqFileComboBox::setFileMode(QFileDialog::FileMode mode)
{
    m_fileMode = mode;
}

void TqFileComboBox::setFileOption(QFileDialog::Option option)
{
    m_option = option;
    m_optionSet = true;
}

void TqFileComboBox::setCurrentDir(const QString& dir)
{
    if (m_dir == ".")
        m_dir = dir;
}

void TqFileComboBox::mousePressEvent(QMouseEvent* event)
{
    // Never handed to the combo box: its list must not drop down.
    if (event->button() == Qt::LeftButton)
        choose();
}

void TqFileComboBox::choose()
{
    // The dialog sits inside our frame as a plain child widget, which a
    // native dialog cannot do.
    auto* fileDialog = new QFileDialog;
    fileDialog->setWindowFlags(Qt::Widget);
    fileDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    fileDialog->setFileMode(m_fileMode);
    if (m_optionSet)
        fileDialog->setOption(m_option, true);
    if (!m_nameFilter.isEmpty())
        fileDialog->setNameFilter(m_nameFilter);
    fileDialog->setDirectory(m_dir);
    TqItemDelegate delegate;
    for (QAbstractItemView* view : fileDialog->findChildren<QAbstractItemView*>())
        view->setItemDelegate(&delegate);

    Dialog_Base frame(fileDialog, m_title, nullptr);
    const int code = frame.exec();
    const QStringList chosen = fileDialog->selectedFiles();
    if (code == QDialog::Accepted && !chosen.isEmpty()) {
        const QString path = chosen.first();
        insertItem(0, QIcon(), path);
        setCurrentIndex(0);
        const QFileInfo info(path);
        m_dir = info.isDir() ? path : info.absolutePath();
        emit currentTextChanged();
    }
    // The file dialog goes with the frame, before the delegate its views use.
}
