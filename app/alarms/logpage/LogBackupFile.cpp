#include "LogBackupFile.h"

#include <TQLogging.h>
#include <QDebug>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("Logs");
const QString kRow = QStringLiteral("Log");

struct Field
{
    const char* tag;
    QString TQLogRow::*value;
    TQLogRows::Text text;
};

const Field kFields[] = {
    {"HappenTime", &TQLogRow::happenTime, TQLogRows::HappenTime},
    {"Content", &TQLogRow::content, TQLogRows::Content},
    {"UserName", &TQLogRow::userName, TQLogRows::UserName},
    {"GroupName", &TQLogRow::groupName, TQLogRows::GroupName},
    {"GroupDeviceName", &TQLogRow::groupDeviceName, TQLogRows::GroupDeviceName},
    {"GroupChannelName", &TQLogRow::groupChannelName, TQLogRows::GroupChannelName},
};

const Field* fieldFor(QStringView tag)
{
    for (const Field& f : kFields)
        if (tag == QLatin1String(f.tag))
            return &f;
    return nullptr;
}

} // namespace

namespace LogBackupFile {

QByteArray write(const TQLogRows& rows)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    // The declaration as older clients wrote it, blanks and quotes included.
    xml.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version = '1.0' encoding='UTF-8'"));
    xml.writeStartElement(kRoot);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        xml.writeStartElement(kRow);
        for (const Field& f : kFields)
            xml.writeTextElement(QLatin1String(f.tag), rows.text(row, f.text));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The writer starts every instruction on a new line, the first one too;
    // a declaration must be the document's first bytes.
    if (out.startsWith('\n'))
        out.remove(0, 1);
    if (!out.endsWith('\n'))
        out.append('\n');
    return out;
}

std::optional<TQLogRows> read(const QByteArray& document)
{
    TQLogRows rows;
    QXmlStreamReader xml(document);
    bool rootSeen = false;
    bool rootIsLogs = false;
    bool rowsEnded = false;
    std::optional<TQLogRow> row; // the "Log" being read
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 1) {
                rootSeen = true;
                rootIsLogs = xml.name() == kRoot;
                qCDebug(lcAlarms) << "log backup root:" << xml.name();
            } else if (depth == 2 && rootIsLogs && !rowsEnded) {
                qCDebug(lcAlarms) << "log backup element:" << xml.name();
                if (xml.name() == kRow)
                    row.emplace();
                else
                    rowsEnded = true;
            } else if (depth == 3 && row) {
                if (const Field* f = fieldFor(xml.name())) {
                    // Reads up to and including the element's end tag.
                    ((*row).*f->value) = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    --depth;
                }
            }
        } else if (xml.isEndElement()) {
            if (depth == 2 && row) {
                rows.append(*row);
                row.reset();
            }
            --depth;
        }
    }
    if (xml.hasError() || !rootSeen)
        return std::nullopt;
    return rows; // none when the root is not "Logs"
}

bool save(const QString& path, const QByteArray& document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The flush is ours: commit() writes the buffer while closing but
    // renames the file over the old one even when that write fell short (a
    // full disk, a size limit).
    if (file.write(document) != document.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString pathForChoice(const QString& chosen)
{
    return chosen + QStringLiteral(".xml");
}

} // namespace LogBackupFile
