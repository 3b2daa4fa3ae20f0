// The sensor table of the alarm kit page: one row per sensor (its check
// box, kind icon, name, sensor number and text 1993, whose click opens the
// sensor's editor), and two lists showing the kit's arming and entry delay
// as the last sensor's record holds them. Table and lists only show: the
// page writes none of these bytes.
#pragma once

#include <ChangeControls.h>

#include <QByteArray>
#include <QIcon>
#include <QVector>
#include <QWidget>

class QTableWidget;

class AlarmKitMain : public QWidget
{
    Q_OBJECT
public:
    static constexpr int EditorColumn = 4;

    explicit AlarmKitMain(QWidget* parent);
    // Rebuilds the rows from the sensors' records.
    void setSensors(const QVector<QByteArray>& sensors);

    ComboBox* list1131;
    ComboBox* list1992;
    QTableWidget* table;

private:
    QIcon m_icons[5];
};
