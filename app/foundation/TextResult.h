// A text handed back through a dialog frame's result object; the caller takes
// it over with the frame's result.
#pragma once

#include <QObject>
#include <QString>

class TextResult : public QObject
{
    Q_OBJECT
public:
    explicit TextResult(const QString& text)
        : m_text(text)
    {
    }

    const QString& text() const { return m_text; }

private:
    QString m_text;
};
