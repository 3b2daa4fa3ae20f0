/*
 * Shows a percentage on a bar and turns a click on the button into doneRequest with ResultCancel,
 * leaving the download itself to whoever receives that signal.
 */
#include "CAppUpdateProgress.h"

#include "ui_CAppUpdateProgress.h"

#include <CXmlLanguage.h>

CAppUpdateProgress::CAppUpdateProgress(QWidget* parent)
    : Widget_DialogBase(parent)
    , m_ui(std::make_unique<Ui_CAppUpdateProgress>())
{
    m_ui->setupUi(this);
    connect(m_ui->pushButton, &QPushButton::clicked, this, &CAppUpdateProgress::OnClickCancel);
    InitText();
}

// Defined here because the header only forward-declares Ui_CAppUpdateProgress, and unique_ptr
// needs the complete type to delete it.
CAppUpdateProgress::~CAppUpdateProgress() = default;

void CAppUpdateProgress::InitText()
{
    m_ui->label->setText(LoadStringFromID(1667));
    m_ui->pushButton->setText(LoadStringFromID(1496));
    m_ui->progressBar->setValue(0);
    m_ui->pushButton->setMinimumWidth(80);
}

void CAppUpdateProgress::SetProgressValue(int value)
{
    m_ui->progressBar->setValue(value);
}

QProgressBar* CAppUpdateProgress::progressBar() const
{
    return m_ui->progressBar;
}

QPushButton* CAppUpdateProgress::cancelButton() const
{
    return m_ui->pushButton;
}

void CAppUpdateProgress::OnClickCancel()
{
    emit doneRequest(ResultCancel, nullptr);
}
