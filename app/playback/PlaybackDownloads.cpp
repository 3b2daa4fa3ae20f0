/*
 * Opens download dialogs and keeps guarded pointers to their contents, so that their downloads can
 * be stopped together.
 */
#include "PlaybackDownloads.h"

#include "Widget_Playback_FileDownload.h"
#include "Widget_Playback_Video.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>

void PlaybackDownloads::open(Widget_Playback_Video* window)
{
    auto* content = new Widget_Playback_FileDownload(window->getChannel(), window);
    auto* frame = new Dialog_Base(content, LoadStringFromID(1155), window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    connect(frame, &Dialog_Base::sendCloseReq, content, &Widget_Playback_FileDownload::stopdownload);
    m_dialogs.append(content);
    frame->open();
}

void PlaybackDownloads::stopAll()
{
    // A QPointer whose widget was destroyed yields null, which the cast passes on, so that entry
    // is skipped.
    for (const QPointer<QWidget>& d : m_dialogs)
        if (auto* dialog = qobject_cast<Widget_Playback_FileDownload*>(d.data()))
            dialog->stopdownload();
    m_dialogs.removeAll(nullptr);
}
