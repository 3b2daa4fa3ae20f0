/*
 * Writes and reads device lists as XML, a "tree" root with "NO" elements below it. On export, plan
 * makes an entry for each place a device has in the groups, toXml builds the document and write
 * saves it. On import, read and parse both go through readFrom, which collects usable elements as
 * entries and unusable ones as refusals, and toDevices turns entries into new devices. An element
 * without a usable address or port costs only itself, while a document that cannot be read through
 * yields a failure without entries.
 */
#include "DeviceListFile.h"

#include "DeviceListCipher.h"
#include "getIDType.h"

#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace DeviceListFile {

namespace {

// How often a long read reports: every this many elements below the root.
constexpr int ProgressEvery = 512;

bool passwordTravels(const QString& password)
{
    // encipherPassword gives an empty text both for an empty password and for one it cannot carry,
    // so the empty one is let through first.
    return password.isEmpty() || !DeviceListCipher::encipherPassword(password).isEmpty();
}

// A port as the file gives it: a decimal number from 1 to 65535, else 0.
quint16 portOf(QStringView text)
{
    bool ok = false;
    // Parsed as 64 bits and checked before narrowing: 70000 would otherwise become 4464 in a
    // quint16.
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok && value >= 1 && value <= 65535 ? quint16(value) : 0;
}

void readDevice(const QXmlStreamReader& xml, DeviceListReading& out)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const auto text = [&](const char* name) { return attributes.value(QLatin1String(name)).toString(); };
    DeviceListRefusal refusal;
    refusal.line = int(xml.lineNumber());
    refusal.name = text("DeviceName");
    refusal.address = text("IP");
    const QStringView portText = attributes.value(QLatin1String("MediaPort"));
    const quint16 port = portOf(portText);
    // The address is judged first, so an element lacking both is reported as NoAddress. A refusal
    // keeps the port text as the file has it.
    if (refusal.address.isEmpty() || port == 0) {
        refusal.reason = refusal.address.isEmpty() ? DeviceListRefusal::NoAddress : DeviceListRefusal::BadPort;
        refusal.port = portText.toString();
        out.refused.append(refusal);
        return;
    }
    DeviceListEntry e;
    e.line = refusal.line;
    e.name = refusal.name;
    e.address = refusal.address;
    e.port = port;
    e.user = text("UserName");
    const QString password = text("Password");
    const QStringView encode = attributes.value(QLatin1String("encode"));
    // Only an encode value of 1 marks an enciphered password; without the attribute, or with
    // another value, the text is taken as it stands. A text that decipherPassword rejects gives an
    // empty password, and the entry is still kept.
    e.password = !encode.isEmpty() && encode.toInt() == 1 ? DeviceListCipher::decipherPassword(password) : password;
    out.entries.append(e);
}

DeviceListReading fail(DeviceListReading::Failure failure, const QXmlStreamReader& xml, const QString& detail = {})
{
    // Starts from an empty result, so entries read before the failure are dropped and the caller
    // never gets half a list.
    DeviceListReading out;
    out.failure = failure;
    out.detail = detail;
    out.line = int(xml.lineNumber());
    out.column = int(xml.columnNumber());
    return out;
}

DeviceListReading readFrom(QIODevice* device, const Progress& progress)
{
    QXmlStreamReader xml(device);
    DeviceListReading out;
    const qint64 total = device->size();
    int depth = 0;
    bool rootSeen = false;
    int sinceReport = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 0) {
                if (rootSeen)
                    break; // a second root: the reader reports it
                rootSeen = true;
                if (xml.qualifiedName() != QLatin1String("tree"))
                    return fail(DeviceListReading::NotADeviceList, xml, xml.qualifiedName().toString());
                ++depth;
                break;
            }
            // Every element below the root is read whole here: its own
            // children are not devices.
            if (xml.qualifiedName() == QLatin1String("NO"))
                readDevice(xml, out);
            // Moves on to the element's own end tag, so it must follow readDevice, which needs the
            // attributes of the start tag. Depth thus counts only the root, and the EndElement
            // case sees only the root's end.
            xml.skipCurrentElement();
            if (progress && ++sinceReport == ProgressEvery) {
                sinceReport = 0;
                if (!progress(device->pos(), total))
                    return fail(DeviceListReading::Cancelled, xml);
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so the two ways out of the loop are told apart here. A
    // document that ends early is Empty before its root tag and CutShort after it.
    if (xml.hasError()) {
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(rootSeen ? DeviceListReading::CutShort : DeviceListReading::Empty, xml);
        return fail(DeviceListReading::NotXml, xml, xml.errorString());
    }
    if (!rootSeen)
        return fail(DeviceListReading::Empty, xml);
    // Reports completion even for a list too short to reach ProgressEvery; the answer no longer
    // matters.
    if (progress)
        progress(total, total);
    return out;
}

} // namespace

QList<DeviceListEntry> placements(const QList<TQDevice*>& devices, const QList<TQGroup*>& groups)
{
    return plan(devices, groups).entries;
}

// Entries follow the order of devices, then of groups. A device shown in two groups gives two
// entries but counts once in devicesWritten.
DeviceListExport plan(const QList<TQDevice*>& devices, const QList<TQGroup*>& groups)
{
    DeviceListExport out;
    for (TQDevice* device : devices) {
        if (!device)
            continue;
        const qsizetype before = out.entries.size();
        for (TQGroup* group : groups) {
            for (TQGroupDevice* shown : *group->toList()) {
                if (shown->getRealDevice() != device)
                    continue;
                DeviceListEntry e;
                e.name = device->Name;
                e.address = device->Address;
                e.port = device->Port;
                e.user = device->User;
                e.password = device->Password;
                for (TQGroupChannel* channel : *shown->getChannels())
                    e.channels.append(channel->Name);
                out.entries.append(e);
            }
        }
        if (out.entries.size() == before) {
            out.notPlaced.append(device);
            continue;
        }
        ++out.devicesWritten;
        // Such a device is still written, with an empty Password attribute.
        if (!passwordTravels(device->Password))
            out.passwordNotWritten.append(device);
    }
    return out;
}

QByteArray toXml(const QList<DeviceListEntry>& entries)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("tree"));
    doc.appendChild(root);
    for (const DeviceListEntry& e : entries) {
        QDomElement no = doc.createElement(QStringLiteral("NO"));
        no.setAttribute(QStringLiteral("DeviceName"), e.name);
        no.setAttribute(QStringLiteral("IP"), e.address);
        no.setAttribute(QStringLiteral("MediaPort"), QString::number(e.port));
        no.setAttribute(QStringLiteral("UserName"), e.user);
        no.setAttribute(QStringLiteral("Password"), DeviceListCipher::encipherPassword(e.password));
        no.setAttribute(QStringLiteral("encode"), 1);
        // Numbered from 1: two names become channel1 and channel2. readDevice does not read them
        // back.
        for (int i = 0; i < e.channels.size(); ++i)
            no.setAttribute(QStringLiteral("channel%1").arg(i + 1), e.channels[i]);
        root.appendChild(no);
    }
    return doc.toByteArray(4);
}

bool write(const QString& path, const QList<DeviceListEntry>& entries, QString* reason)
{
    // Every password in the file opens with a key all installations share.
    QSaveFile file(path);
    const QByteArray xml = toXml(entries);
    // QSaveFile writes to a temporary file that replaces path only in commit(), so a failure at an
    // earlier step leaves an existing file as it was. Permissions are narrowed before the first
    // byte is written.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(xml) == xml.size() && file.commit();
    if (!written && reason)
        *reason = file.errorString();
    return written;
}

DeviceListReading parse(const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(&buffer, {});
}

DeviceListReading read(const QString& path, const Progress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DeviceListReading out;
        out.failure = DeviceListReading::CannotOpen;
        out.detail = file.errorString();
        return out;
    }
    return readFrom(&file, progress);
}

// The caller takes over the new devices. IDType is worked out from the address because the entry
// does not carry it; channel names are not passed on.
QList<TQDevice*> toDevices(const QList<DeviceListEntry>& entries)
{
    QList<TQDevice*> out;
    out.reserve(entries.size());
    for (const DeviceListEntry& e : entries) {
        auto* device = new TQDevice;
        device->Name = e.name;
        device->Address = e.address;
        device->IDType = getIDType(e.address);
        device->Port = e.port;
        device->User = e.user;
        device->Password = e.password;
        out.append(device);
    }
    return out;
}

} // namespace DeviceListFile
