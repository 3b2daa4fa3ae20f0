// The picture viewer: one local snapshot scaled to 800 pixels wide (or 550
// high when that is too high), with a file box above it to pick another
// picture. Its owners show it in an 800 x 600 dialog frame.
#pragma once

#include <ShellDialogs.h>
#include <Widget_DialogBase.h>

#include <QPixmap>

class QLabel;
class TqFileComboBox;

class Widget_Menu_OpenPicture : public Widget_DialogBase, public LocalPictureViewer
{
    Q_OBJECT
public:
    Widget_Menu_OpenPicture(QObject* associated = nullptr, QWidget* parent = nullptr);

    // The size a picture of that size is shown at.
    static QSize shownSize(const QSize& picture);

    // Shows the picture: it becomes the file box's only entry.
    void openNewPicture(const QString& path) override;

    TqFileComboBox* fileBox() const { return m_pSelectPicture; }
    QLabel* pictureLabel() const { return m_showPictureLabel; }

public slots:
    void OpenFile();

private:
    void Init();

    TqFileComboBox* m_pSelectPicture = nullptr;
    QLabel* m_showPictureLabel = nullptr;
    QPixmap m_picture;
};
