// The name editor of a shock sensor in the alarm kit page: the sensor's
// name in a plain field, which the page cuts to the record's 23 bytes of
// whole characters when it takes it.
#pragma once

#include <QWidget>

class QLineEdit;

class AlarmKitSub1 : public QWidget
{
    Q_OBJECT
public:
    explicit AlarmKitSub1(QWidget* parent);

    QLineEdit* name;
};
