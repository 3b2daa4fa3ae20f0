// The tool tip under the clock: the logged-in user's name, type and last
// login time.
#pragma once

#include <QFrame>

class QLabel;
class TQUser;

class TqCpuToolTip : public QFrame
{
    Q_OBJECT
public:
    explicit TqCpuToolTip(QWidget* parent = nullptr);

    // Fills the labels from the user (empty without one).
    void showUser(const TQUser* user);

    QLabel* nameLabel() const { return m_name; }
    QLabel* typeLabel() const { return m_type; }
    QLabel* timeLabel() const { return m_time; }

private:
    QLabel* m_name;
    QLabel* m_type;
    QLabel* m_time;
};
