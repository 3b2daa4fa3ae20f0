#include "VideoWindow.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace VideoWindow {

void prepare(QWidget* window)
{
    static const bool openGl = [] {
        QOpenGLContext probe;
        return probe.create();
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
