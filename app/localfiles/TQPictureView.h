// The paged thumbnail grid of local snapshots and record files. It keeps the
// list of paths, cuts it into pages that fit the widget, draws the current
// page and keeps the operator's selection on it. Pages are 0-based; -1 means
// no page (no files, or no cell fits yet).
#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QWidget>

class TQPictureView : public QWidget
{
    Q_OBJECT
public:
    explicit TQPictureView(QWidget* parent = nullptr);

    // Full paths of the selected thumbnails of the current page, in the
    // order they were selected.
    QStringList getSelectedFiles() const;
    QStringList files() const { return m_files; }
    int pageCount() const { return m_pageCount; }
    int curPage() const { return m_curPage; }
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    QRect cellRect(int position) const { return m_cells.value(position); }
    // The picture shown for a file: the file itself for a snapshot, else the
    // snapshot beside the record file (made when missing), else the default
    // record picture.
    static QString createSnapImage(const QString& path);

    QSize minimumSizeHint() const override;

public slots:
    void addFiles(const QStringList& files);
    void removePictures(const QStringList& pictures);
    void setCurPage(int curPage);
    void clear();

signals:
    void pageCountChanged(int pageCount);
    void curPageChanged(int curPage);
    void mouseClicked(const QString& picture);
    void mouseDoubleClicked(const QString& picture);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int pageSize() const { return m_rows * m_columns; }
    int visibleCount() const;
    // The visible position whose cell holds the point, or -1.
    int hitTest(const QPoint& point) const;
    QString fileAt(int position) const;
    void updatePageCount();
    void forgetPage();

    QStringList m_files;
    int m_rows = 0;
    int m_columns = 0;
    int m_curPage = -1;
    int m_pageCount = 0;
    const QSize m_thumbSize{186, 137};
    const int m_spacing = 9;
    QVector<QRect> m_cells;
    bool m_pressed = false;
    QPoint m_pressPoint;
    QList<int> m_selection;
    QMap<int, QImage> m_cache;
};
