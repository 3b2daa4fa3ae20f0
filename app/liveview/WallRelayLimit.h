// Video relayed through the P2P service is limited in time: opening a
// relayed channel starts (or restarts) the limit, and when it runs out
// every relayed device's channels stop, each with a toast.
#pragma once

#include <QObject>

class QTimer;
class TQGroupChannel;

class WallRelayLimit : public QObject
{
    Q_OBJECT
public:
    static constexpr int RelayLimitMs = 180000;

    explicit WallRelayLimit(QObject* parent = nullptr);

    // The limit starts again when the channel is relayed.
    void restart(const TQGroupChannel* channel);
    // The limit ran out: every relayed channel stops.
    void stopRelayed();

private:
    QTimer* m_timer;
};
