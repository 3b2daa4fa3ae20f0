#include "DeviceListFile.h"

#include "DeviceListCipher.h"
#include "getIDType.h"

#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

namespace DeviceListFile {

QList<DeviceListEntry> placements(const QList<TQDevice*>& devices, const QList<TQGroup*>& groups)
{
    QList<DeviceListEntry> out;
    for (TQDevice* device : devices) {
        if (!device)
            continue;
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
                out.append(e);
            }
        }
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
        for (int i = 0; i < e.channels.size(); ++i)
            no.setAttribute(QStringLiteral("channel%1").arg(i + 1), e.channels[i]);
        root.appendChild(no);
    }
    return doc.toByteArray(4);
}

bool write(const QString& path, const QList<DeviceListEntry>& entries)
{
    // Every password in the file opens with a key all installations share.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray xml = toXml(entries);
    if (file.write(xml) != xml.size())
        return false;
    return file.commit();
}

bool parse(const QByteArray& xml, QList<DeviceListEntry>& entries)
{
    QDomDocument doc;
    if (!doc.setContent(xml, true))
        return false;
    entries.clear();
    const QDomElement root = doc.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // A node that is not an element reads as one with no attributes.
        const QDomElement no = node.toElement();
        DeviceListEntry e;
        e.name = no.attribute(QStringLiteral("DeviceName"));
        e.address = no.attribute(QStringLiteral("IP"));
        e.port = quint16(no.attribute(QStringLiteral("MediaPort")).toInt() & 0xffff);
        e.user = no.attribute(QStringLiteral("UserName"));
        const QString password = no.attribute(QStringLiteral("Password"));
        const QString encode = no.attribute(QStringLiteral("encode"));
        e.password = !encode.isEmpty() && encode.toInt() == 1 ? DeviceListCipher::decipherPassword(password) : password;
        entries.append(e);
    }
    return true;
}

bool read(const QString& path, QList<DeviceListEntry>& entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return parse(file.readAll(), entries);
}

QList<TQDevice*> toDevices(const QList<DeviceListEntry>& entries)
{
    QList<TQDevice*> out;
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
