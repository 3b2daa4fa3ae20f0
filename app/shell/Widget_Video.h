// The surface a remote or local playback window renders into. While a
// playback is attached the view layer's GL child covers it and Qt paints
// nothing here; idle, it shows the edition's logo in the logo editions.
// The owning window starts and stops playbacks and sets the three public
// fields; the surface never does.
#pragma once

#include <QPixmap>
#include <QWidget>

class QTQwinFactory;

class Widget_Video : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Video(QWidget* parent = nullptr);

    // The adapter handle of the session or local player owning the play
    // instance, and that instance; read only while playing is set.
    QTQwinFactory* factory = nullptr;
    quint64 playHandle = 0;
    bool playing = false;

    bool showsLogo() const { return m_showLogo; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const bool m_showLogo;
    QPixmap m_logo; // loaded at the first idle paint
};
