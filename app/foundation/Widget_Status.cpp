#include "Widget_Status.h"

#include "GlobalArg.h"

#include <QSettings>

void Widget_Status::saveWidgetsStatus(QList<WindowStatus>& windows)
{
    QSettings s(*GlobalArg::statusConfigPath(), QSettings::IniFormat);
    // Cleared first, so a file that held more windows keeps no trace of them.
    s.clear();
    s.sync();

    s.beginWriteArray("window_status");
    for (int w = 0; w < windows.size(); ++w) {
        const WindowStatus& win = windows.at(w);
        s.setArrayIndex(w);
        s.setValue("windowGeometry", win.windowGeometry);
        s.setValue("isFullScreen", win.isFullScreen);
        s.setValue("isCurWindow", win.isCurWindow);
        s.setValue("isMainWindow", win.isMainWindow);
        s.setValue("maxTabIndex", win.maxTabIndex);
        s.beginWriteArray("view_status");
        for (int v = 0; v < win.view_status.size(); ++v) {
            const ViewStatus& view = win.view_status.at(v);
            s.setArrayIndex(v);
            s.setValue("isCurView", view.isCurView);
            s.setValue("viewType", view.viewType);
            s.setValue("order", view.order);
            s.beginWriteArray("mainview_status");
            for (int m = 0; m < view.mainview_status.size(); ++m) {
                const MainViewStatus& mv = view.mainview_status.at(m);
                s.setArrayIndex(m);
                s.setValue("screenIndex", mv.screenIndex);
                s.setValue("screenBeginIndex", mv.screenBeginIndex);
                s.setValue("isScreenEnlarge", mv.isScreenEnlarge);
                s.setValue("autoSwitchInterval", mv.autoSwitchInterval);
                s.setValue("autoSwitchIndependent", mv.autoSwitchIndependent);
                s.setValue("autoSwitchIsOn", mv.autoSwitchIsOn);
                s.beginWriteArray("stream_status");
                for (int c = 0; c < mv.stream_status.size(); ++c) {
                    const StreamStatus& st = mv.stream_status.at(c);
                    s.setArrayIndex(c);
                    s.setValue("groupChannelID", st.groupChannelID);
                    s.setValue("videoIndex", st.videoIndex);
                    s.setValue("isCurSelected", st.isCurSelected);
                    s.setValue("isSoundOn", st.isSoundOn);
                }
                s.endArray();
            }
            s.endArray();
            s.beginWriteArray("Emap_status");
            for (int e = 0; e < view.Emap_status.size(); ++e) {
                s.setArrayIndex(e);
                s.setValue("emapIDIndex", view.Emap_status.at(e).emapIDIndex);
            }
            s.endArray();
        }
        s.endArray();
    }
    s.endArray();
}

QList<WindowStatus> Widget_Status::readWidgetsStatus()
{
    QSettings s(*GlobalArg::statusConfigPath(), QSettings::IniFormat);
    QList<WindowStatus> windows;
    const int windowCount = s.beginReadArray("window_status");
    for (int w = 0; w < windowCount; ++w) {
        s.setArrayIndex(w);
        WindowStatus win;
        win.windowGeometry = s.value("windowGeometry").toRect();
        win.isFullScreen = s.value("isFullScreen").toBool();
        win.isCurWindow = s.value("isCurWindow").toBool();
        win.isMainWindow = s.value("isMainWindow").toBool();
        win.maxTabIndex = s.value("maxTabIndex").toInt();
        const int viewCount = s.beginReadArray("view_status");
        for (int v = 0; v < viewCount; ++v) {
            s.setArrayIndex(v);
            ViewStatus view;
            view.isCurView = s.value("isCurView").toBool();
            view.viewType = s.value("viewType").toInt();
            view.order = s.value("order").toInt();
            const int mainCount = s.beginReadArray("mainview_status");
            for (int m = 0; m < mainCount; ++m) {
                s.setArrayIndex(m);
                MainViewStatus mv;
                mv.screenIndex = s.value("screenIndex").toInt();
                mv.screenBeginIndex = s.value("screenBeginIndex").toInt();
                mv.isScreenEnlarge = s.value("isScreenEnlarge").toInt();
                mv.autoSwitchInterval = s.value("autoSwitchInterval").toInt();
                mv.autoSwitchIndependent = s.value("autoSwitchIndependent").toInt();
                mv.autoSwitchIsOn = s.value("autoSwitchIsOn").toInt();
                const int cellCount = s.beginReadArray("stream_status");
                for (int c = 0; c < cellCount; ++c) {
                    s.setArrayIndex(c);
                    StreamStatus st;
                    st.groupChannelID = s.value("groupChannelID").toLongLong();
                    st.videoIndex = s.value("videoIndex").toInt();
                    st.isCurSelected = s.value("isCurSelected").toInt();
                    st.isSoundOn = s.value("isSoundOn").toInt();
                    mv.stream_status.append(st);
                }
                s.endArray();
                view.mainview_status.append(mv);
            }
            s.endArray();
            const int emapCount = s.beginReadArray("Emap_status");
            for (int e = 0; e < emapCount; ++e) {
                s.setArrayIndex(e);
                EmapViewStatus ev;
                ev.emapIDIndex = s.value("emapIDIndex").toInt();
                view.Emap_status.append(ev);
            }
            s.endArray();
            win.view_status.append(view);
        }
        s.endArray();
        windows.append(win);
    }
    s.endArray();
    return windows;
}
