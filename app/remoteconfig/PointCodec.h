// A place kept as x and y fields of a record (a label's position, a zone's
// corner), held by a widget the page draws over its preview. The page
// gives how the widget takes a place and reports its own: `set` gets the
// place as the device numbers it and maps it onto the widget, `get` maps
// the widget's back. A place the operator did not move is not stored, so
// one the widget cannot show stays as the device has it.
#pragma once

#include "FieldCodec.h"

#include <QPoint>

#include <functional>

class PointCodec : public FieldCodec
{
public:
    struct Parts
    {
        RecordField x;
        RecordField y;
    };
    struct Place
    {
        std::function<void(quint32 x, quint32 y)> set;
        std::function<QPoint()> get; // in the device's numbers
    };

    PointCodec(QWidget* control, Parts parts, Place place);

    QWidget* control() const override { return m_control; }
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    bool fits(const QString& name, QString* why) const override;
    void store(FieldBytes& field) override;

private:
    QWidget* m_control;
    Parts m_parts;
    Place m_place;
};
