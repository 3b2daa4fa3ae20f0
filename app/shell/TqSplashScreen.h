// The start-up picture; the local playback page also shows it as a busy
// notice with a message.
#pragma once

#include <QSplashScreen>

class TqSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    explicit TqSplashScreen(QWidget* parent = nullptr);
    ~TqSplashScreen() override;

    const QString& message() const { return m_message; }

    // Where drawContents puts the message's base line in a splash of size,
    // and in which colour.
    static QPointF messagePoint(const QSize& size, bool whiteEdition);
    static QColor messageColor(bool whiteEdition);

public slots:
    void messageChangedResponse(const QString& message);

protected:
    void drawContents(QPainter* painter) override;

private:
    QString m_message;
};
