// One object on the map canvas: a hotspot (a channel) or a hot region (a
// link to another map), drawn as an icon with its name below in its
// colour. A hotspot also carries the alarm column: motion, alarm input and
// video loss icons that blink until they are cleared.
//
// An object is a light item, not a widget: the canvas draws all of them in
// its own paint and hands them its mouse presses by hit testing. With fifty
// child widgets every pan step moved and repainted each one separately.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStaticText>

class Model_Alarm;
class QPainter;
class QTimer;
class TQEmapObject;

class Widget_emap_Object : public QObject
{
    Q_OBJECT
public:
    static constexpr int PlainWidth = 60;
    static constexpr int AlarmWidth = 100;
    static constexpr int Height = 60;
    static constexpr int FlickerMs = 500;

    enum AlarmMark { Motion, InputIO, VideoLoss };

    // Takes record over.
    Widget_emap_Object(TQEmapObject* record, QObject* parent = nullptr);
    ~Widget_emap_Object() override;

    TQEmapObject* getEmapObject() const { return m_record; }
    bool isPressedLook() const { return m_pressed; }
    void mousePress();
    void clearMousePress();
    void setpaintColor(const QColor& colour);
    QColor paintColor() const { return m_colour; }
    void setEmapObjectName(const QString& name);
    void updatehotSpotToolTips();
    // The name as drawn: whole, on a plate of its own below the picture
    // (the map under it may be of any colour); only a name wider than
    // NameWidth is cut, at its end.
    QString getObjectNameDrawText() const;
    static QString drawText(const QString& name);
    static constexpr int NameWidth = 200;
    // A stored colour name as drawn: black when empty; letter case ignored.
    static QColor colourOf(const QString& name);

    void setHotSpotWithLight(Model_Alarm* alarm);
    void clearAlarmLight();
    void setEmapObjectOnly();

    // Place and size on the canvas: 60 wide, 100 while the alarm column shows.
    QPoint pos() const { return m_pos; }
    int width() const { return m_width; }
    QRect geometry() const { return QRect(m_pos, QSize(m_width, Height)); }
    // What the object draws on the canvas: its place and its name's plate,
    // which may reach out on either side.
    QRect paintArea() const;
    // Moves and asks the canvas to repaint the old and the new place.
    void move(QPoint to);
    // Moves without asking: the caller repaints the whole canvas anyway.
    void setPos(QPoint to) { m_pos = to; }
    // Stacking among the canvas's objects: a raised object draws last and
    // is hit first.
    void raise();
    quint64 stackOrder() const { return m_stack; }

    // The picture's tool tip (the record's name).
    QString toolTip() const { return m_toolTip; }
    // The tool tip at a point of the object's own area: a shown alarm
    // mark's alarm text, else the picture's.
    QString toolTipAt(QPoint local) const;
    bool isMarkShown(AlarmMark mark) const { return m_marks[mark].shown; }
    // Whether a mark's icon is drawn in this phase of the blinking.
    bool isMarkLit(AlarmMark mark) const { return m_marks[mark].lit; }
    QString markToolTip(AlarmMark mark) const { return m_marks[mark].toolTip; }
    static QRect markRect(AlarmMark mark) { return QRect(PlainWidth, 20 * mark, 20, 20); }
    QTimer* flickerTimer() const { return m_flicker; }

    // Draws at the object's place; the painter is the canvas's.
    void paint(QPainter& painter, qreal pixelRatio) const;

    // What a left press and a left double click on the object do.
    void pressed(bool editMode);
    void doubleClicked();

signals:
    void eMapObjectPress();
    void eMapObjectDBPress();
    // An area of the canvas to repaint.
    void changed(QRect area);

public slots:
    void AlarmLightFlicke();

private:
    struct Mark
    {
        bool shown = false;
        bool lit = false;
        // Set once the mark was given a picture, empty or not.
        bool hadPicture = false;
        QString toolTip;
    };
    void repaint();
    bool anyMarkShown() const;
    QPixmap picture(qreal pixelRatio) const;
    // The name's layout for a font: its text, cut to NameWidth.
    void layOutName(const QFont& font) const;
    // The plate under the name, in the object's own coordinates.
    QRect namePlate() const;

    bool m_pressed = false;
    TQEmapObject* m_record;
    QTimer* m_flicker;
    QString m_name;
    // The shown name, laid out once per name and font: every pan repaints
    // all objects.
    mutable QStaticText m_nameText;
    mutable QFont m_nameFont;
    mutable int m_nameWidth = 0;
    mutable QPixmap m_picture;
    QColor m_colour;
    QString m_toolTip;
    QPoint m_pos;
    int m_width = PlainWidth;
    quint64 m_stack = 0;
    Mark m_marks[3];
};
