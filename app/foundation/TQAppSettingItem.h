// Typed items of the settings file. Every item reads and writes through one
// shared QSettings object on GlobalArg::settingConfigPath(), so all readers
// agree on the default of a missing key.
#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>

class TQAppSettingItemBase
{
public:
    // The shared settings object, made at its first use; the start-up must
    // have set the settings path before that.
    static QSettings* settings();

    // Runs f(QSettings&) on the shared object under the items' lock, for
    // keys no item stands for (arrays).
    template <class F>
    static auto withSettings(F&& f)
    {
        QMutexLocker guard(&lock());
        return f(*settings());
    }

protected:
    // Serialises every access to the shared object: items are read from the
    // disk-monitor and recording threads as well as the GUI thread.
    static QMutex& lock();
};

template <class T>
class TQAppSettingItem : public TQAppSettingItemBase
{
public:
    TQAppSettingItem(const QString& key, const T& defaultValue)
        : m_key(key)
        , m_default(defaultValue)
    {
    }

    // The stored value, or the default when the key is missing. A stored value
    // that does not convert gives 0, false or an empty value, not the default.
    T value() const
    {
        QMutexLocker guard(&lock());
        const QVariant v = settings()->value(m_key, QVariant::fromValue(m_default));
        return convert(v);
    }

    void setValue(const T& v)
    {
        QMutexLocker guard(&lock());
        settings()->setValue(m_key, QVariant::fromValue(v));
    }

    const QString& key() const { return m_key; }
    const T& defaultValue() const { return m_default; }

private:
    static T convert(const QVariant& v)
    {
        if (v.canConvert<T>())
            return v.value<T>();
        return T();
    }

    QString m_key;
    T m_default;
};
