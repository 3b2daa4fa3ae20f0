// The page classes of the configuration dialog, registered by name from the
// page libraries. The dialog asks the catalogue which class serves a page
// index for the device and builds it here; a name nobody registered is a page
// the dialog cannot show (its button does nothing).
//
// A page library registers its classes once at start-up:
//
//   RemotePageRegistry::add("NetworkPage", [](const RemotePageContext& c) {
//       return new NetworkPage(c.body);
//   });
//
// The creator builds the page with the body as parent and does its own extra
// wiring from the context (the device, the host's status line); the dialog
// then prepares it (record, channel count, questions) and calls OnInitDlg().
#pragma once

#include <QString>

#include <functional>

class PageHost;
class ParamDlg;
class QWidget;
class TQDevice;
struct _SERVER_INFO_;

struct RemotePageContext
{
    QWidget* body;          // the parent of the page
    PageHost* host;         // what the page may ask of the dialog
    _SERVER_INFO_* info;    // the device information record
    int channelCount;       // N
    TQDevice* device;
    int index;              // the page index being made
};

namespace RemotePageRegistry {

using Creator = std::function<ParamDlg*(const RemotePageContext&)>;

// A second creator for one name stops the process: two libraries claiming
// one page class is a wiring fault.
void add(const QString& pageClass, Creator creator);
void remove(const QString& pageClass);
bool has(const QString& pageClass);
// Null when the name is empty or not registered.
ParamDlg* create(const QString& pageClass, const RemotePageContext& context);

} // namespace RemotePageRegistry
