// A date and a time of day kept in one run of fields (a DateCodec's year,
// month and day and a TimeCodec's hour, minute and second), shown in a date
// editor and in one or more time editors that show the same time (the
// editors of two rules for one time). The page's rule says whether what the
// record holds may be shown at all (a plausible clock): when not, every
// editor stays as it was. Each editor's part is stored when that editor
// changed since the record was shown, and only while the page's rule for it
// holds, so that an untouched part goes back as it came: the date is
// written without a refusal (the page checks the year before Save).
#pragma once

#include "DateCodec.h"
#include "TimeCodec.h"

#include <QDate>
#include <QTime>

#include <functional>

class DateTimeCodec : public FieldCodec
{
public:
    using Rule = std::function<bool()>;
    // The values as the record holds them, the year with its base.
    using Plausible = std::function<bool(int year, int month, int day, int hour, int minute, int second)>;
    struct TimeEditor
    {
        QTimeEdit* edit = nullptr;
        Rule stores; // empty: always
    };

    DateTimeCodec(QDateEdit* date, Rule dateStores, QVector<TimeEditor> times, DateCodec::Parts dateParts,
                  TimeCodec::Parts timeParts, Plausible plausible);
    // Told the date the record holds each time it is shown, whether the
    // editor shows it or not (a second calendar beside the editor).
    void onDateRead(std::function<void(const QDate&)> read) { m_dateRead = std::move(read); }

    QWidget* control() const override;
    QVector<QWidget*> controls() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

private:
    static bool holds(const Rule& rule) { return !rule || rule(); }

    QDateEdit* m_date;
    Rule m_dateStores;
    QVector<TimeEditor> m_times;
    DateCodec::Parts m_dateParts;
    TimeCodec::Parts m_timeParts;
    Plausible m_plausible;
    std::function<void(const QDate&)> m_dateRead;
    // What the editors showed once the record was shown.
    QDate m_shownDate;
    QVector<QTime> m_shownTimes;
};
