/*
 * Shows three captioned values in a tool-tip window. showUser takes the user's strings at the
 * moment of the call and keeps no pointer, so a later change to the user needs another call.
 */
#include "TqCpuToolTip.h"

#include <CXmlLanguage.h>
#include <TQUser.h>

#include <QFormLayout>
#include <QLabel>

TqCpuToolTip::TqCpuToolTip(QWidget* parent)
    : QFrame(parent)
    , m_name(new QLabel(this))
    , m_type(new QLabel(this))
    , m_time(new QLabel(this))
{
    // Makes it a top-level window even when it has a parent.
    setWindowFlags(Qt::ToolTip);
    m_time->setObjectName("time");
    m_time->setStyleSheet("font-size:11px;");
    auto* layout = new QFormLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addRow(LoadStringFromID(673), m_name);
    layout->addRow(LoadStringFromID(674), m_type);
    layout->addRow(LoadStringFromID(675), m_time);
}

void TqCpuToolTip::showUser(const TQUser* user)
{
    m_name->setText(user ? user->Name : QString());
    m_type->setText(user ? user->changeTypeToString() : QString());
    m_time->setText(user ? user->LastLoginTime : QString());
}
