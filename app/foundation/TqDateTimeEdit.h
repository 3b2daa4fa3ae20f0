// A date-time field whose right end opens a calendar-and-time pop-up; the
// pop-up's confirmed choice becomes the field's value and is announced by
// dateChangeEvent.
#pragma once

#include <QDateTimeEdit>

#include <memory>

class TqDateTimeEditPopup;

class TqDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    // Presses within this many pixels of the right end open the pop-up.
    static constexpr int PopupZone = 17;
    // A press this soon after the pop-up hid is the click that hid it.
    static constexpr int ReopenGuardMs = 300;

    explicit TqDateTimeEdit(QWidget* parent = nullptr);
    ~TqDateTimeEdit() override;

    TqDateTimeEditPopup* popup() const { return m_popup.get(); }

signals:
    void dateChangeEvent(QDateTime endTime);

public slots:
    void currentDateTimeChanged(const QDateTime& datetime);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TqDateTimeEditPopup> m_popup;
};
