// One object on the map canvas: a hotspot (a channel) or a hot region (a
// link to another map), drawn as an icon with its name below in its
// colour. A hotspot also carries the alarm column: motion, alarm input and
// video loss icons that blink until they are cleared.
#pragma once

#include <QColor>
#include <QStaticText>
#include <QWidget>

class Model_Alarm;
class QLabel;
class QTimer;
class TQEmapObject;

class Widget_emap_Object : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PlainWidth = 60;
    static constexpr int AlarmWidth = 100;
    static constexpr int FlickerMs = 500;

    // Takes record over.
    Widget_emap_Object(TQEmapObject* record, QWidget* parent = nullptr);
    ~Widget_emap_Object() override;

    TQEmapObject* getEmapObject() const { return m_record; }
    bool isPressedLook() const { return m_pressed; }
    void mousePress();
    void clearMousePress();
    void setpaintColor(const QColor& colour);
    QColor paintColor() const { return m_colour; }
    void setEmapObjectName(const QString& name);
    void updatehotSpotToolTips();
    // The name as drawn: whole below 9 characters, else its first 5 and "...".
    QString getObjectNameDrawText() const;
    static QString drawText(const QString& name);
    // A stored colour name as drawn: black when empty; letter case ignored.
    static QColor colourOf(const QString& name);

    void setHotSpotWithLight(Model_Alarm* alarm);
    void clearAlarmLight();
    void setEmapObjectOnly();

    QLabel* motionLabel() const { return m_motion; }
    QLabel* inputLabel() const { return m_inputIO; }
    QLabel* videoLossLabel() const { return m_videoloss; }
    QWidget* pictureArea() const { return m_picture; }
    QTimer* flickerTimer() const { return m_flicker; }

signals:
    void eMapObjectPress();
    void eMapObjectDBPress();

public slots:
    void AlarmLightFlicke();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void paintPicture();
    QLabel* makeAlarmLabel(const char* name);
    QString alarmIcon(const QLabel* label) const;

    bool m_pressed = false;
    TQEmapObject* m_record;
    QTimer* m_flicker;
    QString m_name;
    // The shown name, laid out once per name: every pan repaints all objects.
    QStaticText m_nameText;
    QColor m_colour;
    QWidget* m_picture;
    QLabel* m_videoloss;
    QLabel* m_inputIO;
    QLabel* m_motion;
};
