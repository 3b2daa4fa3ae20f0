/*
 * Lays out the frame's content and ties it to one import through signals alone, keeping no pointer
 * to the import. The frame ends with ResultAccepted and no result object each time the import
 * reports its finish, so that code does not tell a full import from a stopped one.
 */
#include "DeviceImportProgress.h"

#include "DeviceListImport.h"

#include <CXmlLanguage.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

DeviceImportProgress::DeviceImportProgress(DeviceListImport* import, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_message(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(LoadStringFromID(1496), this))
{
    setObjectName(QStringLiteral("DeviceImportProgress"));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, so it starts as 0 to 1
    // without a value.
    m_bar->setRange(0, 1);
    m_bar->reset();
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setObjectName(QStringLiteral("pushbutton"));
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(import, &DeviceListImport::progress, this, &DeviceImportProgress::showProgress);
    connect(import, &DeviceListImport::finished, this, [this] { emit doneRequest(ResultAccepted, nullptr); });
    connect(m_cancel, &QPushButton::clicked, import, &DeviceListImport::cancel);
    // Disabled at the first click, so the import is asked to stop once.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancel->setEnabled(false); });
}

void DeviceImportProgress::showProgress(int done, int total, const QString& text)
{
    m_message->setText(text);
    m_bar->setRange(0, qMax(total, 1));
    // QProgressBar ignores a value outside its range, hence the clamp: 7 done of 5 shows as 5, and
    // a total of 0 still gives the range 0 to 1.
    m_bar->setValue(qBound(0, done, qMax(total, 1)));
}
