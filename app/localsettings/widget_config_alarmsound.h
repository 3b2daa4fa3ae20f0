// The alarm sound page of the local settings: the sound file of motion
// detection, video exception and alarm input, each with a button that plays
// it once. It hands the chosen files to the dialog, which stores them.
#pragma once

#include <QWidget>

class TQAppSettings;
class TqFileComboBox;
class Ui_widget_config_alarmsound;

class widget_config_alarmsound : public QWidget
{
    Q_OBJECT
public:
    // The sound-player channel of the test sound, apart from the alarm
    // sounds' channels so a test never cuts off a real alarm.
    static constexpr int TestSoundChannel = 90;

    explicit widget_config_alarmsound(QWidget* parent = nullptr);
    // Stops the test sound.
    ~widget_config_alarmsound() override;

    QString motionPath() const;
    QString videoExceptionPath() const;
    // The first entry: a chosen file goes to the top of its chooser.
    QString alarmPath() const;
    QString alarmCaptureRecordSavepath() const;
    void setDefault();
    void CreateConnection();

public slots:
    void playmotionsound();
    void playvideosound();
    void playalarmsound();
    void currentIndexChangedRes(const QString& text);

private:
    void init();
    void InitText();
    void playTest(TqFileComboBox* chooser);

    Ui_widget_config_alarmsound* m_ui;
    TQAppSettings* m_settings = nullptr;
    bool m_testPlayed = false;
};
