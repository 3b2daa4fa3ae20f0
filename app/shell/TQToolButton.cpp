/*
 * Stacks an icon button over a caption and passes the button's signals on as its own. Text goes to
 * both: the caption shows it, the button keeps it for readers of its text.
 */
#include "TQToolButton.h"
#include "ToolButton.h"

#include <FadedIcon.h>

#include <QLabel>
#include <QVBoxLayout>

TQToolButton::TQToolButton(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_button(new ToolButton)
    , m_caption(new QLabel)
{
    connect(m_button, &ToolButton::clicked, this, &TQToolButton::clicked);
    connect(m_button, &ToolButton::mouseEnter, this, &TQToolButton::mouseEnter);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_button);
    m_layout->addWidget(m_caption);
    m_caption->setWordWrap(true);
    m_caption->setAlignment(Qt::AlignHCenter);
}

void TQToolButton::setText(const QString& text)
{
    m_button->setText(text);
    m_caption->setText(text);
}

void TQToolButton::setIconSize(const QSize& size)
{
    m_button->setIconSize(size);
    // The caption is as wide as the icon, so longer text wraps instead of widening the button.
    m_caption->setFixedWidth(size.width());
}

void TQToolButton::setIcon(const QIcon& icon)
{
    // A module that is not available shows its glyph faded.
    m_button->setIcon(withFadedDisabled(icon));
}
