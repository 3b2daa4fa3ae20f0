// One map thumbnail of the map list: the picture above the map's name.
#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;
class TQEmap;
class TQPicLable;

class TQEmapShowWidget : public QFrame
{
public:
    static constexpr int ImageSize = 200;

    TQEmapShowWidget(TQEmap* map, QWidget* parent = nullptr);

    TQEmap* getEmap() const { return m_map; }
    TQPicLable* picLable() const { return m_picture; }
    QLabel* nameLabel() const { return m_name; }
    // Reloads the picture at size x size and fixes the thumbnail at
    // size x (size + 36).
    void setImageSize(int size);
    // Shows the map's current name.
    void showName();

    // Style sheets of a thumbnail: plain, and selected or showing the
    // pressed channel.
    static QString normalStyle();
    static QString selectedStyle();

private:
    TQPicLable* m_picture;
    QLabel* m_name;
    QVBoxLayout* m_layout;
    TQEmap* m_map; // the model's, not owned
};
