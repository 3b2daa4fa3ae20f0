/*
 * Stores the tree of window records as nested QSettings arrays in an INI file and rebuilds it from
 * there. Each level of the tree is one writeArray() or readArray() call whose callback handles a
 * single entry and opens the arrays below it. All callbacks share one QSettings object, whose
 * current group and index decide where a plain key such as "order" lands. The key names are the
 * contract between both directions: a name changed in one must be changed in the other.
 */
#include "Widget_Status.h"

#include "GlobalArg.h"

#include <QSettings>

namespace {

// Writes items as the settings array name, each through writeOne.
template <typename T, typename WriteOne>
void writeArray(QSettings& s, const QString& name, const QList<T>& items, WriteOne writeOne)
{
    // No size is passed, so QSettings works it out from the indexes used and stores it at
    // endArray(); an empty list is stored with size 0.
    s.beginWriteArray(name);
    for (int i = 0; i < items.size(); ++i) {
        // Must come before writeOne(), which writes relative to this entry. Stored numbers start
        // at 1: the third stream of the first page goes to
        // window_status/1/view_status/1/mainview_status/1/stream_status/3.
        s.setArrayIndex(i);
        writeOne(items.at(i));
    }
    s.endArray();
}

// Reads the settings array name, each entry through readOne.
template <typename T, typename ReadOne>
QList<T> readArray(QSettings& s, const QString& name, ReadOne readOne)
{
    QList<T> items;
    // Returns 0 when the array is absent, so the loop is skipped and the list comes back empty.
    const int count = s.beginReadArray(name);
    for (int i = 0; i < count; ++i) {
        s.setArrayIndex(i);
        items.append(readOne());
    }
    // Steps back to the enclosing entry; without it, the keys and arrays read next would be looked
    // up inside this one.
    s.endArray();
    return items;
}

} // namespace

void Widget_Status::saveWidgetsStatus(QList<WindowStatus>& windows)
{
    // The path pointer is dereferenced at once, so it must be valid before either method is
    // called.
    QSettings s(*GlobalArg::statusConfigPath(), QSettings::IniFormat);
    // Cleared first, so a file that held more windows keeps no trace of them.
    s.clear();
    // Carries the clearing out on the file now. The records written below need no second sync(),
    // as the destructor of s saves pending changes.
    s.sync();

    writeArray(s, "window_status", windows, [&s](const WindowStatus& win) {
        s.setValue("windowGeometry", win.windowGeometry);
        s.setValue("isFullScreen", win.isFullScreen);
        s.setValue("isCurWindow", win.isCurWindow);
        s.setValue("isMainWindow", win.isMainWindow);
        s.setValue("maxTabIndex", win.maxTabIndex);
        writeArray(s, "view_status", win.view_status, [&s](const ViewStatus& view) {
            s.setValue("isCurView", view.isCurView);
            s.setValue("viewType", view.viewType);
            s.setValue("order", view.order);
            writeArray(s, "mainview_status", view.mainview_status, [&s](const MainViewStatus& mv) {
                s.setValue("screenIndex", mv.screenIndex);
                s.setValue("screenBeginIndex", mv.screenBeginIndex);
                s.setValue("isScreenEnlarge", mv.isScreenEnlarge);
                s.setValue("autoSwitchInterval", mv.autoSwitchInterval);
                s.setValue("autoSwitchIndependent", mv.autoSwitchIndependent);
                s.setValue("autoSwitchIsOn", mv.autoSwitchIsOn);
                writeArray(s, "stream_status", mv.stream_status, [&s](const StreamStatus& st) {
                    s.setValue("groupChannelID", st.groupChannelID);
                    s.setValue("videoIndex", st.videoIndex);
                    s.setValue("isCurSelected", st.isCurSelected);
                    s.setValue("isSoundOn", st.isSoundOn);
                });
            });
            // A sibling of mainview_status: that array has been closed by now, so this one belongs
            // to the view entry itself.
            writeArray(s, "Emap_status", view.Emap_status,
                       [&s](const EmapViewStatus& ev) { s.setValue("emapIDIndex", ev.emapIDIndex); });
        });
    });
}

QList<WindowStatus> Widget_Status::readWidgetsStatus()
{
    QSettings s(*GlobalArg::statusConfigPath(), QSettings::IniFormat);
    // The record type is named explicitly because it appears only in readArray()'s return type and
    // cannot be deduced from the callback.
    return readArray<WindowStatus>(s, "window_status", [&s] {
        WindowStatus win;
        // For a missing key value() gives an invalid QVariant, which converts to an empty
        // rectangle, false or 0, matching the defaults of the records.
        win.windowGeometry = s.value("windowGeometry").toRect();
        win.isFullScreen = s.value("isFullScreen").toBool();
        win.isCurWindow = s.value("isCurWindow").toBool();
        win.isMainWindow = s.value("isMainWindow").toBool();
        win.maxTabIndex = s.value("maxTabIndex").toInt();
        win.view_status = readArray<ViewStatus>(s, "view_status", [&s] {
            ViewStatus view;
            view.isCurView = s.value("isCurView").toBool();
            view.viewType = s.value("viewType").toInt();
            view.order = s.value("order").toInt();
            view.mainview_status = readArray<MainViewStatus>(s, "mainview_status", [&s] {
                MainViewStatus mv;
                mv.screenIndex = s.value("screenIndex").toInt();
                mv.screenBeginIndex = s.value("screenBeginIndex").toInt();
                mv.isScreenEnlarge = s.value("isScreenEnlarge").toInt();
                mv.autoSwitchInterval = s.value("autoSwitchInterval").toInt();
                mv.autoSwitchIndependent = s.value("autoSwitchIndependent").toInt();
                mv.autoSwitchIsOn = s.value("autoSwitchIsOn").toInt();
                mv.stream_status = readArray<StreamStatus>(s, "stream_status", [&s] {
                    StreamStatus st;
                    // The id is 64 bits wide; toInt() could not return values above 2147483647.
                    st.groupChannelID = s.value("groupChannelID").toLongLong();
                    st.videoIndex = s.value("videoIndex").toInt();
                    st.isCurSelected = s.value("isCurSelected").toInt();
                    st.isSoundOn = s.value("isSoundOn").toInt();
                    return st;
                });
                return mv;
            });
            view.Emap_status = readArray<EmapViewStatus>(s, "Emap_status", [&s] {
                EmapViewStatus ev;
                ev.emapIDIndex = s.value("emapIDIndex").toInt();
                return ev;
            });
            return view;
        });
        return win;
    });
}
