/*
 * Gives the shared search panel its picture side: where snapshots lie, which suffixes count, how
 * they are removed and how they are opened. A double click builds the viewer on first use, and
 * later clicks reuse it.
 */
#include "CaptureSearchWidget.h"

#include "Widget_Menu_OpenPicture.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <FileSearch.h>
#include <TQAppSettings.h>

CaptureSearchWidget::CaptureSearchWidget(TQGroupsModel* groups, QWidget* parent)
    : FileSearchWidget(groups, parent)
{
    setHeading(LoadStringFromID(11));
}

// The viewer's frame was made without a parent, so no widget tree deletes it. The QPointer reads
// null if the frame has already gone, and deleting null does nothing.
CaptureSearchWidget::~CaptureSearchWidget()
{
    delete m_viewerFrame.data();
}

QStringList CaptureSearchWidget::getBaseDirList() const
{
    return {TQAppSettings::instance()->filePicture.value()};
}

QStringList CaptureSearchWidget::getFileFilters() const
{
    QStringList filters;
    for (const QString& suffix : FileSearch::captureSuffixs())
        filters << QStringLiteral("*.") + suffix;
    return filters;
}

QStringList CaptureSearchWidget::rmSelectedFiles(const QStringList& files)
{
    // A picture that cannot be removed stays in the browser.
    QStringList removed;
    for (const QString& file : files) {
        if (removeFile(file))
            removed << file;
    }
    return removed;
}

void CaptureSearchWidget::openSelectedFile(const QString& path)
{
    // m_viewer is a plain pointer, usable only while m_viewerFrame is set, so both are always made
    // together.
    if (!m_viewerFrame) {
        m_viewer = new Widget_Menu_OpenPicture(nullptr, nullptr);
        m_viewerFrame = new Dialog_Base(m_viewer, LoadStringFromID(12), nullptr);
    }
    m_viewer->openNewPicture(path);
    m_viewerFrame->showInFront(this);
}

void CaptureSearchWidget::doMouseClicked(const QString& path)
{
    // A single click only changes the picture in a viewer already on screen; it never opens one.
    if (!m_viewerFrame || !m_viewerFrame->isVisible())
        return;
    m_viewer->openNewPicture(path);
    m_viewerFrame->show();
}
