#include "Widget_emap_Object.h"

#include "TQEmapObject.h"

#include <Model_Alarm.h>
#include <Model_IconProvider.h>

#include <QPainter>
#include <QPixmapCache>
#include <QTimer>

namespace {

// A picture at the size it is drawn, scaled once for every object on every
// map: a map pans by repainting all its objects.
QPixmap scaledIcon(const QString& name, QSize size, qreal ratio)
{
    const QString key = QStringLiteral("emap-object:%1:%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    QPixmap icon;
    if (QPixmapCache::find(key, &icon))
        return icon;
    icon = QPixmap(Model_IconProvider::GetByName(name));
    if (!icon.isNull()) {
        icon = icon.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icon.setDevicePixelRatio(ratio);
    }
    QPixmapCache::insert(key, icon);
    return icon;
}

QString markIcon(Widget_emap_Object::AlarmMark mark)
{
    switch (mark) {
    case Widget_emap_Object::Motion: return QStringLiteral("emap-alarm-motion");
    case Widget_emap_Object::InputIO: return QStringLiteral("emap-alarm-io");
    case Widget_emap_Object::VideoLoss: break;
    }
    return QStringLiteral("emap-alarm-videoLoss");
}

constexpr Widget_emap_Object::AlarmMark kMarks[] = {Widget_emap_Object::Motion, Widget_emap_Object::InputIO,
                                                     Widget_emap_Object::VideoLoss};

// Raising takes the next number; objects made later start above earlier ones.
quint64 nextStack()
{
    static quint64 counter = 0;
    return ++counter;
}

} // namespace

Widget_emap_Object::Widget_emap_Object(TQEmapObject* record, QObject* parent)
    : QObject(parent)
    , m_record(record)
    , m_flicker(new QTimer(this))
    , m_colour(colourOf(record ? record->ColorName : QString()))
    , m_stack(nextStack())
{
    setObjectName(QStringLiteral("Widget_emap_Object"));
    m_nameText.setTextFormat(Qt::PlainText);
    if (m_record)
        setEmapObjectName(m_record->Name);
    connect(m_flicker, &QTimer::timeout, this, &Widget_emap_Object::AlarmLightFlicke);
    m_flicker->start(FlickerMs);
    updatehotSpotToolTips();
}

Widget_emap_Object::~Widget_emap_Object()
{
    m_flicker->stop();
    delete m_record;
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

void Widget_emap_Object::repaint()
{
    // The widest the object ever is, so a column that just closed is wiped too.
    emit changed(QRect(m_pos, QSize(AlarmWidth, Height)));
}

void Widget_emap_Object::move(QPoint to)
{
    if (to == m_pos)
        return;
    repaint();
    m_pos = to;
    repaint();
}

void Widget_emap_Object::raise()
{
    m_stack = nextStack();
    repaint();
}

void Widget_emap_Object::mousePress()
{
    m_pressed = true;
    repaint();
}

void Widget_emap_Object::clearMousePress()
{
    m_pressed = false;
    repaint();
}

void Widget_emap_Object::setpaintColor(const QColor& colour)
{
    m_colour = colour;
    repaint();
}

void Widget_emap_Object::setEmapObjectName(const QString& name)
{
    m_name = name;
    m_nameText.setText(getObjectNameDrawText());
    m_nameFont = QFont();
    m_nameText.prepare(QTransform(), m_nameFont);
    repaint();
}

void Widget_emap_Object::updatehotSpotToolTips()
{
    if (m_record)
        m_toolTip = m_record->Name;
}

QString Widget_emap_Object::toolTipAt(QPoint local) const
{
    for (AlarmMark mark : kMarks)
        if (m_marks[mark].shown && markRect(mark).contains(local))
            return m_marks[mark].toolTip;
    return QRect(0, 0, PlainWidth, Height).contains(local) ? m_toolTip : QString();
}

QPixmap Widget_emap_Object::picture(qreal pixelRatio) const
{
    // Kept by the object: a pan draws every object, and even a cache look-up
    // by name per object and step showed in the canvas's time.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != pixelRatio) {
        if (m_record && m_record->Type == TQEmapObject::HotRegion)
            m_picture = scaledIcon(QStringLiteral("emap-hot-region"), QSize(30, 30), pixelRatio);
        else if (m_record && m_record->Type == TQEmapObject::Hotspot)
            m_picture = scaledIcon(QStringLiteral("emap-hotspot"), QSize(30, 30), pixelRatio);
    }
    return m_picture;
}

void Widget_emap_Object::paint(QPainter& painter, qreal pixelRatio) const
{
    painter.translate(m_pos);
    painter.setPen(m_colour);
    const int w = PlainWidth;
    const int h = Height;
    if (m_pressed) {
        painter.drawRect(QRect(10, 0, 5, 5));
        painter.drawRect(QRect(w - 16, 0, 5, 5));
        painter.drawRect(QRect(10, h - 21, 5, 5));
        painter.drawRect(QRect(w - 16, h - 21, 5, 5));
    }
    if (m_record) {
        const QPixmap icon = picture(pixelRatio);
        if (!icon.isNull())
            painter.drawPixmap(QPoint(15, 5), icon);
        // Laid out again only for another font: a layout per paint cost
        // more than the drawing.
        if (m_nameFont != painter.font()) {
            m_nameFont = painter.font();
            m_nameText.prepare(QTransform(), m_nameFont);
        }
        // Centred on the picture's width, from the top of its bottom 20
        // pixels; a name wider than the picture is cut at its edges.
        const qreal textWidth = m_nameText.size().width();
        if (textWidth > w) {
            painter.save();
            painter.setClipRect(QRect(0, 0, w, h), Qt::IntersectClip);
        }
        painter.drawStaticText(QPointF((w - textWidth) / 2, h - 20), m_nameText);
        if (textWidth > w)
            painter.restore();
    }
    for (AlarmMark mark : kMarks)
        if (m_marks[mark].shown && m_marks[mark].lit)
            painter.drawPixmap(markRect(mark).topLeft(), scaledIcon(markIcon(mark), markRect(mark).size(), pixelRatio));
    painter.translate(-m_pos);
}

void Widget_emap_Object::pressed(bool editMode)
{
    if (!editMode)
        clearAlarmLight();
    emit eMapObjectPress();
}

void Widget_emap_Object::doubleClicked() { emit eMapObjectDBPress(); }

bool Widget_emap_Object::anyMarkShown() const
{
    return m_marks[Motion].shown || m_marks[InputIO].shown || m_marks[VideoLoss].shown;
}

void Widget_emap_Object::setHotSpotWithLight(Model_Alarm* alarm)
{
    if (!alarm)
        return;
    const QString text = QStringLiteral("AlarmTime : %1  \nAlarmType : %2\nAlarmInfo  : %3")
                             .arg(alarm->time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                  alarm->changeAlarmTypeToString(), alarm->description);
    // Alarm types 0, 1 and 2 are motion, alarm input and video loss, the
    // column's order.
    const int type = int(alarm->type);
    if (type >= Motion && type <= VideoLoss) {
        Mark& mark = m_marks[type];
        mark.lit = true;
        mark.hadPicture = true;
        mark.toolTip = text;
        mark.shown = true;
    }
    m_width = AlarmWidth;
    m_flicker->start(FlickerMs);
    repaint();
}

void Widget_emap_Object::clearAlarmLight()
{
    m_width = PlainWidth;
    for (Mark& mark : m_marks) {
        mark.lit = false;
        mark.hadPicture = true;
        mark.shown = false;
    }
    m_flicker->stop();
    repaint();
}

void Widget_emap_Object::setEmapObjectOnly()
{
    for (Mark& mark : m_marks)
        mark.shown = false;
    m_width = PlainWidth;
    repaint();
}

void Widget_emap_Object::AlarmLightFlicke()
{
    // Hidden marks toggle too, unseen: a mark shown later starts in step.
    for (Mark& mark : m_marks) {
        if (!mark.hadPicture) {
            mark.lit = false;
            mark.hadPicture = true;
        } else {
            mark.lit = !mark.lit;
        }
    }
    // Only a shown column changes what is drawn.
    if (anyMarkShown())
        repaint();
}
