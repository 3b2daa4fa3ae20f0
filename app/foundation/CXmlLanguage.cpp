/*
 * One table object serves the whole process: InitXmlLanguage replaces it, and the free functions
 * read from it or give empty results without one.
 */
#include "CXmlLanguage.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

CXmlLanguage* s_pXmlLanguage = nullptr;

} // namespace

void CXmlLanguage::ReadXml(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("string"))
            continue;
        // An element without text still takes a number, so later ones keep theirs. A child element
        // inside it counts as a reading error and ends the loop.
        const QString text = reader.readElementText();
        if (reader.hasError())
            break;
        m_texts.append(text);
    }
    reader.clear();
    count = m_texts.size();
}

QString CXmlLanguage::LoadStringFromID(int n) const
{
    // With 3 texts, 0 to 2 are valid and 3 gives an empty text.
    if (n < 0 || n >= count)
        return QString();
    return m_texts.at(n);
}

void InitXmlLanguage(const QString& path)
{
    delete s_pXmlLanguage;
    s_pXmlLanguage = new CXmlLanguage;
    s_pXmlLanguage->ReadXml(path);
}

void UnInitXmlLanguage()
{
    delete s_pXmlLanguage;
    s_pXmlLanguage = nullptr;
}

QString LoadStringFromID(int n)
{
    return s_pXmlLanguage ? s_pXmlLanguage->LoadStringFromID(n) : QString();
}

int LoadedStringCount()
{
    return s_pXmlLanguage ? s_pXmlLanguage->count : 0;
}
