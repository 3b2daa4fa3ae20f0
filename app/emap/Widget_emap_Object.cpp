#include "Widget_emap_Object.h"

#include "TQEditEmapWidget.h"
#include "TQEmapObject.h"

#include <Model_Alarm.h>
#include <Model_IconProvider.h>

#include <QEvent>
#include <QLabel>
#include <QPixmapCache>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

QPixmap iconPixmap(const QString& name) { return QPixmap(Model_IconProvider::GetByName(name)); }

// The object's picture at the size it is drawn, scaled once for every object
// on every map: a map pans by repainting all its objects.
QPixmap objectIcon(const QString& name, QSize size, qreal ratio)
{
    const QString key = QStringLiteral("emap-object:%1:%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap icon;
    if (QPixmapCache::find(key, &icon))
        return icon;
    icon = iconPixmap(name);
    if (!icon.isNull()) {
        icon = icon.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icon.setDevicePixelRatio(ratio);
    }
    QPixmapCache::insert(key, icon);
    return icon;
}

// Set once a label was given a picture, empty or not.
const char* const kHadPicture = "hadPicture";

} // namespace

Widget_emap_Object::Widget_emap_Object(TQEmapObject* record, QWidget* parent)
    : QWidget(parent)
    , m_record(record)
    , m_flicker(new QTimer(this))
    , m_colour(colourOf(record ? record->ColorName : QString()))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Widget_emap_Object"));
    setWindowTitle(QStringLiteral("Form"));
    resize(100, 60);
    setMinimumSize(100, 60);
    setMaximumSize(101, 60);
    m_picture = new QWidget(this);
    m_picture->setObjectName(QStringLiteral("m_Emapobject"));
    m_picture->setGeometry(0, 0, 60, 60);
    m_picture->setFixedSize(60, 60);
    m_videoloss = makeAlarmLabel("m_videoloss");
    m_inputIO = makeAlarmLabel("m_inputIO");
    m_motion = makeAlarmLabel("m_motion");

    m_nameText.setTextFormat(Qt::PlainText);
    if (m_record)
        setEmapObjectName(m_record->Name);
    setFixedWidth(PlainWidth);
    m_picture->installEventFilter(this);
    connect(m_flicker, &QTimer::timeout, this, &Widget_emap_Object::AlarmLightFlicke);
    m_flicker->start(FlickerMs);
    updatehotSpotToolTips();
    m_motion->move(60, 0);
    m_inputIO->move(60, 20);
    m_videoloss->move(60, 40);
}

Widget_emap_Object::~Widget_emap_Object()
{
    m_flicker->stop();
    delete m_record;
}

QLabel* Widget_emap_Object::makeAlarmLabel(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(20, 20);
    label->setSizeIncrement(30, 0);
    label->setScaledContents(true);
    label->hide();
    return label;
}

QColor Widget_emap_Object::colourOf(const QString& name)
{
    if (name.isEmpty())
        return QColor(Qt::black);
    return QColor::fromString(name);
}

QString Widget_emap_Object::drawText(const QString& name)
{
    return name.size() < 9 ? name : name.left(5) + QStringLiteral("...");
}

QString Widget_emap_Object::getObjectNameDrawText() const { return drawText(m_name); }

void Widget_emap_Object::mousePress()
{
    m_pressed = true;
    m_picture->update();
}

void Widget_emap_Object::clearMousePress()
{
    m_pressed = false;
    m_picture->update();
}

void Widget_emap_Object::setpaintColor(const QColor& colour)
{
    m_colour = colour;
    m_picture->update();
}

void Widget_emap_Object::setEmapObjectName(const QString& name)
{
    m_name = name;
    m_nameText.setText(getObjectNameDrawText());
    m_picture->update();
}

void Widget_emap_Object::updatehotSpotToolTips()
{
    if (m_record)
        m_picture->setToolTip(m_record->Name);
}

bool Widget_emap_Object::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture) {
        // Painting belongs in paint events; a show only asks for one.
        if (event->type() == QEvent::Paint)
            paintPicture();
        else if (event->type() == QEvent::Show)
            m_picture->update();
    }
    return QWidget::eventFilter(watched, event);
}

void Widget_emap_Object::paintPicture()
{
    QPainter painter(m_picture);
    painter.setPen(m_colour);
    const int w = m_picture->width();
    const int h = m_picture->height();
    if (m_pressed) {
        painter.drawRect(QRect(10, 0, 5, 5));
        painter.drawRect(QRect(w - 16, 0, 5, 5));
        painter.drawRect(QRect(10, h - 21, 5, 5));
        painter.drawRect(QRect(w - 16, h - 21, 5, 5));
    }
    if (!m_record)
        return;
    const QRect iconArea(15, 5, 30, 30);
    const qreal ratio = m_picture->devicePixelRatioF();
    if (m_record->Type == TQEmapObject::HotRegion)
        painter.drawPixmap(iconArea.topLeft(), objectIcon(QStringLiteral("emap-hot-region"), iconArea.size(), ratio));
    else if (m_record->Type == TQEmapObject::Hotspot)
        painter.drawPixmap(iconArea.topLeft(), objectIcon(QStringLiteral("emap-hotspot"), iconArea.size(), ratio));
    // Centred on the area's width, from the top of the bottom 20 pixels;
    // the area's edges clip a name wider than the area.
    m_nameText.prepare(QTransform(), painter.font());
    painter.drawStaticText(QPointF((w - m_nameText.size().width()) / 2, h - 20), m_nameText);
}

void Widget_emap_Object::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    auto* canvas = qobject_cast<TQEditEmapWidget*>(parentWidget());
    if (canvas && !canvas->isEditMode())
        clearAlarmLight();
    emit eMapObjectPress();
    event->accept();
}

void Widget_emap_Object::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    emit eMapObjectDBPress();
    event->accept();
}

QString Widget_emap_Object::alarmIcon(const QLabel* label) const
{
    if (label == m_motion)
        return QStringLiteral("emap-alarm-motion");
    if (label == m_inputIO)
        return QStringLiteral("emap-alarm-io");
    return QStringLiteral("emap-alarm-videoLoss");
}

void Widget_emap_Object::setHotSpotWithLight(Model_Alarm* alarm)
{
    if (!alarm)
        return;
    const QString text = QStringLiteral("AlarmTime : %1  \nAlarmType : %2\nAlarmInfo  : %3")
                             .arg(alarm->time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                  alarm->changeAlarmTypeToString(), alarm->description);
    QLabel* label = nullptr;
    switch (alarm->type) {
    case 0: label = m_motion; break;
    case 1: label = m_inputIO; break;
    case 2: label = m_videoloss; break;
    default: break;
    }
    if (label) {
        label->setPixmap(iconPixmap(alarmIcon(label)));
        label->setProperty(kHadPicture, true);
        label->setToolTip(text);
        label->update();
        label->show();
    }
    setFixedWidth(AlarmWidth);
    m_flicker->start(FlickerMs);
    update();
}

void Widget_emap_Object::clearAlarmLight()
{
    setFixedWidth(PlainWidth);
    for (QLabel* label : {m_motion, m_inputIO, m_videoloss}) {
        label->setPixmap(QPixmap());
        label->setProperty(kHadPicture, true);
        label->update();
        label->hide();
    }
    m_flicker->stop();
}

void Widget_emap_Object::setEmapObjectOnly()
{
    for (QLabel* label : {m_motion, m_inputIO, m_videoloss})
        label->hide();
    setFixedWidth(PlainWidth);
    update();
}

void Widget_emap_Object::AlarmLightFlicke()
{
    // Hidden labels toggle too, unseen: a label shown later starts in step.
    for (QLabel* label : {m_motion, m_inputIO, m_videoloss}) {
        if (!label->property(kHadPicture).toBool()) {
            label->setPixmap(QPixmap());
            label->setProperty(kHadPicture, true);
        } else if (label->pixmap().isNull()) {
            label->setPixmap(iconPixmap(alarmIcon(label)));
            label->setFixedSize(20, 20);
        } else {
            label->setPixmap(QPixmap());
        }
    }
}
