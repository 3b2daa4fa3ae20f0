// Keeps the look of the controls floating over the map canvas (the move
// panel's buttons and slider, the overview's toggle) as pictures. Every pan
// or zoom step repaints the map beneath them, and Qt then repaints each
// control over it; drawing its kept picture costs a fraction of drawing the
// styled control again.
//
// A control's picture is dropped at any event the control receives (hover,
// press, enabling, a style or palette change) and at a change the owner
// reports with `changed()`, such as a slider moved from code, which reaches
// the control without an event. The control draws itself until it has been
// painted twice without a change between; its picture is then made once
// control returns to the event loop: Qt refuses to render a widget from
// within its own paint event.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QHash>

class QWidget;

class EmapControlLook : public QObject
{
    Q_OBJECT
public:
    explicit EmapControlLook(QObject* parent = nullptr);

    void keep(QWidget* control);
    bool isKept(const QWidget* control) const;
    // Whether the control is drawn from its picture now.
    bool hasPicture(const QWidget* control) const;

public slots:
    // The sender's look changed (a slider's value set from code).
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Look
    {
        QPixmap picture;
        bool changedSincePaint = true;
        bool making = false;
        void forget()
        {
            picture = QPixmap();
            changedSincePaint = true;
        }
    };
    void make(QWidget* control);
    QHash<const QObject*, Look> m_looks;
    // Set while a control draws itself into its picture.
    const QObject* m_drawing = nullptr;
};
