// The frameless top-level window in which every page lives as a tab: the
// main window is one, and so is each secondary window made when a tab is
// torn off or a saved layout is restored. It draws its own title bar, offers
// three sizes (1024 x 768, 1280 x 1024 and the available area of its
// screen), and moves tabs between windows by drag and drop.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRect>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QVBoxLayout;
class TabBar;
class Widget_TabWidget;
class Widget_TitleBar;
class Window_Main;

class Window_Base : public QFrame
{
    Q_OBJECT
public:
    // The tab a window is dragging out.
    struct TabDragData
    {
        QPointer<QWidget> page;
        QIcon icon;
        QString title;
    };

    explicit Window_Base(QWidget* parent = nullptr);
    ~Window_Base() override;

    // The first main window, reachable from everywhere; null before it is
    // built.
    static Window_Main* mainwindow;

    void addTab(QWidget* page, const QIcon& icon, const QString& title);
    void addActionToTabMenu(QWidget* page, const QIcon& icon, const QString& title);
    void addMenuBar(QMenuBar* menuBar);
    // Turns a freshly built window into a secondary window at the cursor.
    void setSubWindowFlag();
    bool isSubWindow() const { return m_secondary; }
    bool isMaximized() const { return m_maximized; }
    // Marks the current size: checked and disabled, the others enabled.
    void setActionChecked(QAction* action);

    // The page register: every page the main window made, in whichever
    // window it lives now. A page leaves it when it is deleted.
    static QList<QWidget*> pageRegister();
    static void registerPage(QWidget* page);
    static void unregisterPage(QWidget* page);
    static bool isRegistered(const QWidget* page);

    Widget_TitleBar* titleBar() const { return m_titleBar; }
    Widget_TabWidget* tabWidget() const { return m_tabWidget; }
    TabBar* tabBar() const { return m_tabBar; }
    QFrame* pageArea() const { return m_pageArea; }
    QVBoxLayout* outerLayout() const { return m_layout; }
    QMenu* sizeMenu() const { return m_sizeMenu; }
    QAction* fullScreenAction() const { return m_fullScreen; }
    QAction* action1024768() const { return m_1024768; }
    QAction* action12801024() const { return m_12801024; }

    // A torn-off tab that nobody took opens in a new secondary window at the
    // cursor; the window is returned.
    static Window_Base* openInNewWindow(QWidget* page, const QIcon& icon, const QString& title);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The main window's close button: the main window runs its close.
    void closeWindowRequest();

public slots:
    void showMinResponse();
    void MaxButtonClicked();
    void CloseButtonClicked();
    void LockButtonClicked();
    void MoveWindow(QPoint delta);
    void show1024768Response();
    void show12801024Response();
    void showFullScreenResponse();
    void showMaxResponse();
    void tabClosed(QWidget* page);

private:
    void showNormalSize(const QSize& size, int widthLimit, QAction* action);
    void refreshMinButton();
    void relayoutTabs();
    bool tearOffMove(const QPoint& pos);
    bool tabDragEvent(QEvent* event);
    void closeSubWindow();
    static QRect checkArea();

    bool m_maximized = false;
    QVBoxLayout* m_layout;
    Widget_TitleBar* m_titleBar;
    Widget_TabWidget* m_tabWidget;
    TabBar* m_tabBar;
    QFrame* m_pageArea;
    bool m_tearOffArmed = false;
    QPointer<QWidget> m_pressedPage;
    QActionGroup* m_sizeGroup;
    QAction* m_fullScreen;
    QAction* m_1024768;
    QAction* m_12801024;
    TabDragData m_dragData;
    bool m_secondary = false;
    QMenu* m_sizeMenu;
    QRect m_savedGeometry;
};
