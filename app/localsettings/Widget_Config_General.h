// The general page of the local settings: interface language, log keeping
// time and the sound and start-up switches. It reads the stored values when
// it is built and hands its values to the dialog, which stores them.
#pragma once

#include <QWidget>

class TQAppSettings;
class Ui_Widget_Config_General;

class Widget_Config_General : public QWidget
{
    Q_OBJECT
public:
    // appDir: the folder whose Language folder is looked into; the
    // program's folder when empty.
    explicit Widget_Config_General(QWidget* parent = nullptr, const QString& appDir = QString());
    ~Widget_Config_General() override;

    // The language bit of the current entry.
    unsigned language() const;
    // The index of the keeping time: 0, 1 or 2 (7, 15 or 30 days).
    int LogKTime() const;
    bool enableMultiSound() const;
    bool enableAutoOpensound() const;
    bool autologin() const;
    bool liveViewStatus() const;
    bool autoLiveStatus() const;
    void setAutologin(bool on);

    // The entry text of a language bit (text 0 for bits without a language).
    static QString InitLanguage(int bit);

    void setDefault();

public slots:
    void Languageboxtip(const QString& text);
    void LogKTimeboxtip(const QString& text);

private:
    void init(const QString& appDir);
    void InitText();

    Ui_Widget_Config_General* m_ui;
    TQAppSettings* m_settings = nullptr;
};
