// The wireless alarm kit page (page index 43, its button kept hidden): the
// kit's sensors, a list of 424-byte records of parameter type 595, shown
// as a table; column 4 of a row opens the sensor's editor by its kind, in
// place of the table, and the exit button returns to it. AlarmKitRecord
// lays out a sensor's record.
// The editors' controls are bound to the bytes of the sensor whose editor
// is open; leaving the editor, another sensor's editor or Save takes what
// the operator changed, and only that, into its record. The page has no
// factory values.
#pragma once

#include "AlarmKitRecord.h"

#include <RecordPage.h>

class AlarmKitMain;
class AlarmKitSub1;
class AlarmKitSub2;
class AlarmKitSub3;
class QPushButton;

class AlarmKit : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = AlarmKitRecord::Size;
    enum Editor { Table = 0, TypeName = 1, Schedule = 2, Action = 3 };

    explicit AlarmKit(QWidget* parent);
    void OnInitDlg() override;

    // The editor a sensor kind opens (kinds past 4: the table).
    static Editor editorOf(int kind);
    // The siren list's entries from the sensors (name, sensor number), and
    // the entry of the kept siren number, -1 for none.
    struct Siren
    {
        QString name;
        quint32 number;
    };
    static QVector<Siren> sirensOf(const QVector<QByteArray>& sensors);
    static int sirenEntry(const QVector<Siren>& sirens, quint32 kept);

    // Takes the open editor's changes into its sensor's record and shows
    // page for sensor.
    void ChangePage(int page, int sensor);
    int currentPage() const { return m_page; }
    int currentSensor() const { return m_sensor; }

    AlarmKitMain* sensorTable;
    AlarmKitSub1* typeNameEditor;
    AlarmKitSub2* scheduleEditor;
    AlarmKitSub3* actionEditor;
    QPushButton* exitButton;

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;

private:
    void showEditor(int page);
    int kindOf(int sensor) const;

    ParamRecords& m_kit;
    int m_page = Table;
    int m_sensor = 0;
};
