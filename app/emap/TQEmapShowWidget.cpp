/*
 * Builds one map thumbnail, a picture stacked over a centred name, and keeps the frame's fixed
 * size in step with the picture. Picture loading is left to the label, which gets the same map
 * pointer. The two style sheets are only returned here, and take effect once a caller sets one.
 */
#include "TQEmapShowWidget.h"

#include "TQEmap.h"
#include "TQPicLable.h"

#include <QLabel>
#include <QVBoxLayout>

TQEmapShowWidget::TQEmapShowWidget(TQEmap* map, QWidget* parent)
    : QFrame(parent)
    , m_picture(new TQPicLable(map, this))
    , m_name(new QLabel(this))
    , m_layout(new QVBoxLayout(this))
    , m_map(map)
{
    // Both style sheets select on this object name, so the border appears only while it matches.
    setObjectName(QStringLiteral("TQEmapShowWidget"));
    m_picture->setObjectName(QStringLiteral("TQPicLable"));
    m_picture->setImageSize(ImageSize, ImageSize);
    m_name->setFixedHeight(16);
    m_name->setStyleSheet(QStringLiteral("border: none;"));
    showName();
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_picture);
    m_layout->addWidget(m_name, 0, Qt::AlignCenter);
    setFixedSize(ImageSize, ImageSize + 36);
}

void TQEmapShowWidget::setImageSize(int size)
{
    m_picture->setImageSize(size, size);
    // The extra 36 pixels hold the 6 of spacing and the 16 of the name: size 200 gives 200 x 236.
    setFixedSize(size, size + 36);
}

void TQEmapShowWidget::showName()
{
    m_name->setText(m_map ? m_map->Name : QString());
}

QString TQEmapShowWidget::normalStyle()
{
    return QStringLiteral("QFrame#TQEmapShowWidget{border:3px solid rgb(160,160,181);}");
}

QString TQEmapShowWidget::selectedStyle()
{
    return QStringLiteral("QFrame#TQEmapShowWidget{border:3px solid rgb(255,85,0);}");
}
