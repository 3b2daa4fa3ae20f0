// The in-process drag payload: a QMimeData that carries one value under one
// MIME type. The value stays in this object; the bytes under the type only
// name the process, so a drop can tell its own drags (this class) from any
// other, and nothing is ever read back from bytes.
#pragma once

#include <QCoreApplication>
#include <QMimeData>

template <class T>
class MimeData : public QMimeData
{
public:
    void setData(const QString& type, const T& value)
    {
        m_type = type;
        m_value = value;
        QMimeData::setData(type, QByteArray::number(QCoreApplication::applicationPid()));
    }

    // The value, or null when this payload holds none under type.
    const T* data(const QString& type) const { return type == m_type ? &m_value : nullptr; }

    // The payload of a drag started by this process, or null for anything
    // else (another application's drag, or another kind of payload).
    static const MimeData* from(const QMimeData* mime) { return dynamic_cast<const MimeData*>(mime); }

private:
    QString m_type;
    T m_value{};
};
