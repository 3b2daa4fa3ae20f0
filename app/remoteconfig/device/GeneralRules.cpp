/*
 * Computes the date and time page's lists, checks and texts from the arguments alone and keeps no
 * state. The server functions belong together: serverHosts fixes the order and number of entries,
 * serverIndex takes that number as its range, and serverId turns an index back into an id. A
 * change to the list has to be followed in both conversions.
 */
#include "GeneralRules.h"

#include <MiladiToShamsi.h>
#include <TQDeviceKind.h>

#include <QString>

#include <tuple>

namespace GeneralRules {

namespace {
// The public hosts, and the host of the edition that runs its own.
const char* const kPublicHosts[] = {"pool.ntp.org", "time.nist.gov", "time.windows.com"};
const char* const kEditionHost = "ntp.tivok-time.net";
constexpr int kUserDefinedIndex = 3;
} // namespace

QVector<QString> serverHosts(const Ntp& n)
{
    if (n.tivok)
        return {QString::fromLatin1(kPublicHosts[1]), QString::fromLatin1(kPublicHosts[2]),
                QString::fromLatin1(kEditionHost)};
    QVector<QString> hosts{QString::fromLatin1(kPublicHosts[0]), QString::fromLatin1(kPublicHosts[1]),
                           QString::fromLatin1(kPublicHosts[2])};
    if (n.userDefined)
        hosts.append(QString()); // "User defined", its text from the page
    return hosts;
}

int serverIndex(int id, const Ntp& n)
{
    const int count = serverHosts(n).size();
    // In Tivok id 1 gives index 0, and id 0 gives -1, which the range check turns away. Otherwise
    // 255 gives 3, which is in range only when the fourth entry was added.
    int index = n.tivok ? id - 1 : (id == UserDefinedServer ? kUserDefinedIndex : id);
    return index >= 0 && index < count ? index : -1;
}

int serverId(int index, const Ntp& n)
{
    if (n.tivok)
        return index + 1;
    return index == kUserDefinedIndex ? UserDefinedServer : index;
}

bool plausible(int year, int month, int day, int hour, int minute, int second)
{
    return year > 1899 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute <= 60
           && second <= 60;
}

bool startsAfterEnd(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime)
{
    const auto key = [](const QDate& d, const QTime& t) {
        // Tuples compare from the left, so the month decides first and the time counts only on
        // equal days; two equal moments give false.
        return std::make_tuple(d.month(), d.day(), t.hour(), t.minute(), t.second());
    };
    return key(startDate, startTime) > key(endDate, endTime);
}

bool yearFits(const QDate& date)
{
    return date.year() >= 2000;
}

int languageText(int value)
{
    if (value >= 0 && value <= 14)
        return 1573 + value;
    if (value == 15)
        return 1598;
    // 16 to 25 run from 1588 to 1597; a value outside 0 to 29 ends at 1573, the text of value 0.
    if (value >= 16 && value <= 25)
        return 1588 + value - 16;
    switch (value) {
    case 26: return 1599;
    case 27: return 1836;
    case 28: return 1835;
    case 29: return 1592;
    default: return 1573;
    }
}

QVector<int> list135Texts(int deviceClass, const Editions& e)
{
    if (deviceClass == DeviceKind::IpChannelRecorder)
        return {1492, 1509, 1512, 1513, 1515, 1516};
    if (e.jorvek)
        return {1509, 1512, 1513, 1515, 1518, 1492};
    if (e.pelma)
        return {1512, 1513, 1515, 1516, 1492};
    return {1509, 1512, 1513, 1515, 1516, 1492};
}

QString persianText(const QDate& gregorian)
{
    int month = gregorian.month(), day = gregorian.day(), year = gregorian.year();
    // The converted date is read back from the same three variables.
    MiladiToShamsi(month, day, year);
    return QString::asprintf("%d/%d/%d", year, month, day);
}

} // namespace GeneralRules
