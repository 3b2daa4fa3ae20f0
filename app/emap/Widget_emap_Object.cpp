#include "Widget_emap_Object.h"

#include "TQEmapObject.h"

#include <Model_Alarm.h>
#include <Model_IconProvider.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmapCache>
#include <QTimer>
#include <QtMath>

#include <cmath>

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

double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// White or black, whichever the text colour stands out from more.
QColor plateColour(const QColor& text)
{
    const double l = luminance(text);
    return (1.05 / (l + 0.05)) >= ((l + 0.05) / 0.05) ? QColor(Qt::white) : QColor(Qt::black);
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
    // Names of one map often share their start ("Demo DVR 1", "Demo DVR 2"):
    // only the whole name tells the objects apart.
    return name;
}

QString Widget_emap_Object::getObjectNameDrawText() const { return drawText(m_name); }

void Widget_emap_Object::repaint()
{
    // The widest the object ever is, so a column that just closed is wiped too.
    emit changed(QRect(m_pos, QSize(AlarmWidth, Height)) | namePlate().translated(m_pos));
}

QRect Widget_emap_Object::namePlate() const
{
    if (!m_record || m_nameWidth <= 0)
        return QRect();
    // Centred on the picture's width, from the top of its bottom 20 pixels.
    const int width = m_nameWidth + 6;
    return QRect((PlainWidth - width) / 2, Height - 20, width, 18);
}

QRect Widget_emap_Object::paintArea() const
{
    return geometry() | namePlate().translated(m_pos);
}

void Widget_emap_Object::layOutName(const QFont& font) const
{
    m_nameFont = font;
    const QFontMetrics metrics(font);
    const QString shown = metrics.horizontalAdvance(getObjectNameDrawText()) > NameWidth
                              ? metrics.elidedText(getObjectNameDrawText(), Qt::ElideRight, NameWidth)
                              : getObjectNameDrawText();
    m_nameText.setText(shown);
    m_nameText.prepare(QTransform(), font);
    m_nameWidth = qCeil(m_nameText.size().width());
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
    // The old plate is wiped, the new one drawn.
    repaint();
    m_name = name;
    layOutName(m_nameFont);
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
    if (m_record) {
        const QPixmap icon = picture(pixelRatio);
        if (!icon.isNull())
            painter.drawPixmap(QPoint(15, 5), icon);
        // Laid out again only for another font: a layout per paint cost
        // more than the drawing.
        if (m_nameFont != painter.font()) {
            const QRect before = namePlate();
            layOutName(painter.font());
            // The canvas's font came after the area asked for was reckoned:
            // a plate grown since is drawn whole at the next pass.
            if (namePlate() != before)
                emit const_cast<Widget_emap_Object*>(this)->changed(paintArea());
        }
        // The name stands on a plate of the colour farthest from its own, so
        // it reads on a dark map and a light one alike.
        const QRect plate = namePlate();
        painter.fillRect(plate, plateColour(m_colour));
        painter.drawStaticText(QPointF(plate.left() + 3, plate.top() + (plate.height() - m_nameText.size().height()) / 2),
                               m_nameText);
    }
    // Over the plate, which reaches into the lower marks.
    if (m_pressed) {
        painter.drawRect(QRect(10, 0, 5, 5));
        painter.drawRect(QRect(w - 16, 0, 5, 5));
        painter.drawRect(QRect(10, h - 21, 5, 5));
        painter.drawRect(QRect(w - 16, h - 21, 5, 5));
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
