// What the operator is told after a device list import or export, as text
// built from what happened: the file's fault, the entries refused and why,
// how many devices were added or left out; the devices an export left out
// or wrote without their passwords.
#pragma once

#include "DeviceListFile.h"

#include <QString>

// How the devices of a read file fared in the devices model.
struct DeviceListImportOutcome
{
    int added = 0;
    int duplicates = 0; // in the list already, or twice in the file
    int failed = 0;     // refused by the database
    bool stopped = false;
    int handled = 0; // entries handed to the model before a stop
};

namespace DeviceListReport {

// Lists name at most this many refused entries or devices; the rest are
// counted.
constexpr int ListedAtMost = 20;

QString importText(const QString& path, const DeviceListReading& reading, const DeviceListImportOutcome& outcome);
// Empty when the export wrote every placed device with its password.
QString exportLeftOutText(const QString& path, const DeviceListExport& plan);
QString exportFailedText(const QString& path, const QString& reason);

} // namespace DeviceListReport
