#include "VideoWindow.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace VideoWindow {

void prepare(QWidget* window)
{
    // The offscreen platform makes a GL context where an X display is at
    // hand, but its backing store cannot compose a window's GL content and
    // crashes in the flush: such a window stays a plain one there.
    static const bool openGl = [] {
        QOpenGLContext probe;
        return QGuiApplication::platformName() != QLatin1String("offscreen") && probe.create();
    }();
    static const QString kName = QStringLiteral("videowindowkind");
    if (!openGl || !window || window->findChild<QOpenGLWidget*>(kName, Qt::FindDirectChildrenOnly))
        return;
    // A hidden OpenGL widget is what makes Qt create the window with an
    // OpenGL surface; it draws nothing and takes no room.
    auto* kind = new QOpenGLWidget(window);
    kind->setObjectName(kName);
    kind->setFixedSize(0, 0);
    kind->hide();
}

} // namespace VideoWindow
