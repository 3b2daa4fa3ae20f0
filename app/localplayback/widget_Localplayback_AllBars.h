// The record-time bars of the local playback windows, one row of 25 pixels
// per window in window order, all on the ruler's scale. A row is the
// position of a window on the page, which is also the window's number: when
// the page swaps two windows it renumbers them and both rows re-read.
#pragma once

#include <QFrame>
#include <QTime>
#include <QVector>

class QLabel;
class LocalRecTimeLabel;
class TQTreeModel;

// One row: the window's title and its strip.
class widget_Localplayback_ProgressBar : public QFrame
{
    Q_OBJECT
public:
    widget_Localplayback_ProgressBar(TQTreeModel* model, QWidget* parent = nullptr);

    LocalRecTimeLabel* label() const { return m_label; }
    void setWndIndex(int index);
    void setBarTitle(const QString& title);
    QString barTitle() const;
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

private:
    QLabel* m_title;
    LocalRecTimeLabel* m_label;
    bool m_selected = false;
};

class widget_Localplayback_AllBars : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 25;

    widget_Localplayback_AllBars(TQTreeModel* model, int count, QWidget* parent = nullptr);

    int count() const { return m_bars.size(); }
    widget_Localplayback_ProgressBar* bar(int row) const { return m_bars.value(row); }

    void setWndRecTime(int row);
    void updateProgressbar(int row);
    void ClearWndRecTime(int row);
    // In step, every bar's pointer moves.
    void SetPointerPos(int row, const QTime& time);
    int GetWndRecFileNum(int row) const;
    void ShowPointer(int row, bool show, bool synchronous);
    void setBarSelected(int row);

public slots:
    void zoomChangeRes(int timeWidth, const QTime& begin);
    void rulerWidthChange(int width);
    void ShowSynMousePointer(int x, bool show);

signals:
    void mouseMoveSignal(const QTime& dt);
    void SendChangePos(const QTime& dt, int index);
    void MousePressSignal(int ProgressBarIndex);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowOfSender() const;

    QVector<widget_Localplayback_ProgressBar*> m_bars;
    bool m_synchronous = false;
};
