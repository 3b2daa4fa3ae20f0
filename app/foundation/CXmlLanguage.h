// The numbered text table read from a language file: every element named
// "string", wherever it stands, is one text, numbered by its position in
// document order.
#pragma once

#include <QString>
#include <QStringList>

class CXmlLanguage
{
public:
    // Reads the file; a missing file leaves the table empty, a reading error
    // keeps the texts read before it.
    void ReadXml(const QString& path);
    // Text n, or an empty text when n is out of range.
    QString LoadStringFromID(int n) const;

    int count = 0;

private:
    QStringList m_texts;
};

// The process-wide table, filled once by the start-up before any window.
void InitXmlLanguage(const QString& path);
void UnInitXmlLanguage();
// Text n of the process-wide table; empty without a table or out of range.
QString LoadStringFromID(int n);
// The number of texts of the process-wide table, 0 without one.
int LoadedStringCount();
