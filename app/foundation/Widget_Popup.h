// One toast: a small frameless window at the bottom right of the desktop
// that closes by itself, showing a text or a saved file as a link.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class Picture_label;

class Widget_Popup : public QWidget
{
    Q_OBJECT
public:
    enum Kind { PlainText = 0, SnapshotFile = 1, RecordFile = 2, ExportedFile = 3 };

    Widget_Popup(QWidget* parent, int msec);

    // Fills the toast and starts its close timer; false when the kind does
    // not accept the text (the suffix does not fit).
    bool setText(const QString& text, int kind);

    QSize sizeHint() const override;

    int kind() const { return m_kind; }
    QString text() const { return m_text; }
    QLabel* textLabel() const { return m_textLabel; }
    Picture_label* pictureLabel() const { return m_pictureLabel; }
    const QTimer& closeTimer() const { return m_closeTimer; }

signals:
    // A record file's picture was clicked: open it in the local player.
    void openVideoRequest(const QString& path, quint64 startTime);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void closeResponse();
    void openFile();
    void openFolder(const QString& path);

private:
    QString linkFor(const QString& path) const;

    int m_kind = PlainText;
    QString m_text;
    QTimer m_closeTimer;
    Picture_label* m_pictureLabel;
    QLabel* m_textLabel;
    QVBoxLayout* m_layout;
    QPixmap m_picture;
};
