// The fixed filter lists of the three logs: per main type, the sub types a
// search can choose, their texts, and which place filters each allows.
#pragma once

#include "TQLogTypes.h"

#include <QList>
#include <QString>

class LogTypeInfo
{
public:
    // Filter level bits: which place boxes the log page enables.
    enum FilterLevel : quint8 { FilterGroup = 1, FilterGroupDevice = 2, FilterGroupChannel = 4 };

    // One entry of a filter list: the sub type, its text, and its filter
    // level bits.
    template <class SubType>
    struct Entry
    {
        Entry() = default;
        Entry(SubType s, const QString& t, quint8 l) : subType(s), text(t), level(l) {}
        SubType subType = SubType();
        QString text;
        quint8 level = 0;
    };
    using AlarmLogInfo = Entry<AlarmSubType>;
    using OperationLogInfo = Entry<OperationSubType>;
    using SystemLogInfo = Entry<SystemSubType>;

    // The one object, made on first use (texts of the language loaded then)
    // and never destroyed.
    static LogTypeInfo* getInstance();

    // Each list starts with the entry for every sub type of its log.
    QList<AlarmLogInfo> alarmList;
    QList<OperationLogInfo> operationList;
    QList<SystemLogInfo> systemList;

private:
    LogTypeInfo();
};
