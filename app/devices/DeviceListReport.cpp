/*
 * Turns a reading with its outcome, or an export plan, into sentences loaded by number and filled
 * in with arg(). A failed reading gives a single sentence at once; otherwise the text grows line
 * by line, and a line for something that did not happen is left out. Refused entries and devices
 * are both named up to ListedAtMost, with the remainder given as a number.
 */
#include "DeviceListReport.h"

#include <CXmlLanguage.h>
#include <TQDevice.h>

#include <QDir>
#include <QStringList>

namespace DeviceListReport {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString refusalLine(const DeviceListRefusal& r)
{
    switch (r.reason) {
    case DeviceListRefusal::NoAddress:
        return LoadStringFromID(4421).arg(r.line).arg(r.name);
    case DeviceListRefusal::BadPort:
        break;
    }
    // The line number fills the lowest place marker. The three texts go in with one call, so a
    // "%1" inside a name is not taken for a marker.
    return LoadStringFromID(4420).arg(r.line).arg(r.name, r.address, r.port);
}

QString names(const QList<TQDevice*>& devices)
{
    // With 23 devices, 20 are named and the closing text counts the other 3.
    QStringList out;
    for (int i = 0; i < devices.size() && i < ListedAtMost; ++i)
        out << QStringLiteral("\"%1\" (%2)").arg(devices.at(i)->Name, devices.at(i)->Address);
    QString text = out.join(QStringLiteral(", "));
    if (devices.size() > ListedAtMost)
        text += QLatin1Char(' ') + LoadStringFromID(4422).arg(devices.size() - ListedAtMost);
    return text;
}

} // namespace

QString importText(const QString& path, const DeviceListReading& reading, const DeviceListImportOutcome& outcome)
{
    // Every failure returns from here, so the code below deals only with a file that was read to
    // its end.
    switch (reading.failure) {
    case DeviceListReading::None:
        break;
    case DeviceListReading::CannotOpen:
        return LoadStringFromID(4410).arg(shown(path), reading.detail);
    case DeviceListReading::Empty:
        return LoadStringFromID(4411).arg(shown(path));
    case DeviceListReading::CutShort:
        return LoadStringFromID(4412).arg(shown(path)).arg(reading.line);
    case DeviceListReading::NotXml:
        return LoadStringFromID(4413).arg(shown(path)).arg(reading.line).arg(reading.column).arg(reading.detail);
    case DeviceListReading::NotADeviceList:
        return LoadStringFromID(4414).arg(shown(path), reading.detail);
    case DeviceListReading::Cancelled:
        return LoadStringFromID(4415).arg(shown(path));
    }
    // A valid list without any "NO" element gets a sentence of its own instead of a count of 0
    // added devices.
    if (reading.entries.isEmpty() && reading.refused.isEmpty())
        return LoadStringFromID(4424).arg(shown(path));
    QStringList lines{LoadStringFromID(4416).arg(shown(path))};
    // Stopped after the first 1000 of 2500 entries, this line gives 1000 and 2500.
    if (outcome.stopped)
        lines << LoadStringFromID(4423).arg(outcome.handled).arg(reading.entries.size());
    // Given even when the number is 0, unlike the lines for duplicates and failures.
    lines << LoadStringFromID(4417).arg(outcome.added);
    if (outcome.duplicates > 0)
        lines << LoadStringFromID(4418).arg(outcome.duplicates);
    if (outcome.failed > 0)
        lines << LoadStringFromID(4419).arg(outcome.failed);
    for (int i = 0; i < reading.refused.size() && i < ListedAtMost; ++i)
        lines << refusalLine(reading.refused.at(i));
    if (reading.refused.size() > ListedAtMost)
        lines << LoadStringFromID(4422).arg(reading.refused.size() - ListedAtMost);
    return lines.join(QLatin1Char('\n'));
}

QString exportLeftOutText(const QString& path, const DeviceListExport& plan)
{
    if (plan.notPlaced.isEmpty() && plan.passwordNotWritten.isEmpty())
        return QString();
    // Entries and devices are counted apart: one device placed in two groups makes two entries but
    // one device.
    QStringList lines{
        LoadStringFromID(4425).arg(shown(path)).arg(plan.entries.size()).arg(plan.devicesWritten)};
    if (!plan.notPlaced.isEmpty())
        lines << LoadStringFromID(4426).arg(names(plan.notPlaced));
    if (!plan.passwordNotWritten.isEmpty())
        lines << LoadStringFromID(4427).arg(names(plan.passwordNotWritten));
    return lines.join(QLatin1Char('\n'));
}

QString exportFailedText(const QString& path, const QString& reason)
{
    return LoadStringFromID(4428).arg(shown(path), reason);
}

} // namespace DeviceListReport
