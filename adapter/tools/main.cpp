// tqadapter_demo: logs in to a device through the adapter and shows one live
// stream. Without a display run it with QT_QPA_PLATFORM=offscreen (it then
// reports what it shows) or under xvfb-run.
//
//   build/bin/tqdevsim --config tools/devsim/demo.conf &
//   build/bin/tqadapter_demo --password demo1234 --seconds 10
#include "DemoWindow.h"

#include "QTQAdapter.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Logs in to a device and shows one live stream.");
    parser.addHelpOption();
    const QCommandLineOption host("host", "Device address.", "address", "127.0.0.1");
    const QCommandLineOption port("port", "Device port.", "port", "6001");
    const QCommandLineOption user("user", "User name.", "name", "admin");
    const QCommandLineOption password("password", "Password.", "password");
    const QCommandLineOption channel("channel", "Channel, from 1.", "n", "1");
    const QCommandLineOption stream("stream", "main or sub.", "stream", "sub");
    const QCommandLineOption udp("udp", "Receive the stream over UDP.");
    const QCommandLineOption seconds("seconds", "Leave after this many seconds.", "s", "0");
    const QCommandLineOption snapshot("snapshot", "Save the window as PNG before leaving.", "file");
    const QCommandLineOption untilShown("until-shown", "Leave once the stream's pictures are shown.");
    parser.addOptions({host, port, user, password, channel, stream, udp, seconds, snapshot, untilShown});
    // process() prints the help or an error and ends the program itself on --help or an unknown
    // option, so the code below runs only with options that were understood.
    parser.process(app);

    DemoOptions o;
    o.host = parser.value(host).toUtf8();
    o.port = parser.value(port).toUInt();
    o.user = parser.value(user).toUtf8();
    o.password = parser.value(password).toUtf8();
    // Turns the count from 1 into one from 0. qMax keeps 0 from wrapping to a huge unsigned
    // number: "3" gives 2, while "0" and "abc" both give 0.
    o.channel = qMax(1u, parser.value(channel).toUInt()) - 1;
    // Any text other than "main" selects the sub stream.
    o.stream = parser.value(stream) == "main" ? 0 : 1;
    o.protocol = parser.isSet(udp) ? 1 : 0;
    // Text that is no number gives 0, which means no time limit.
    o.seconds = parser.value(seconds).toInt();
    o.snapshot = parser.value(snapshot);
    o.untilShown = parser.isSet(untilShown);

    // Remains 1 when start() fails, in which case the event loop is not entered.
    int result = 1;
    {
        // The inner block destroys the window, and with it the preview and the connection, before
        // QTQAdapterRelease() runs.
        DemoWindow window(o);
        window.show();
        if (window.start()) {
            app.exec();
            result = window.result();
        }
    }
    QTQAdapterRelease();
    return result;
}
