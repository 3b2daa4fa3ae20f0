// The configuration pages a device gets. A page is named everywhere by its
// index 0 to 58 (20 and 21 have none); the catalogue says, for a device's
// facts, which buttons the section tree shows where, which page class serves
// an index, which page opens first, and the per-index rules of the toolbar,
// the live previews and the IP-channel ability check. Pure functions.
#pragma once

#include "RemoteDeviceFacts.h"

#include <QString>
#include <QVector>

namespace RemotePageCatalog {

constexpr int PageCount = 59;
constexpr int SectionCount = 10;

enum Section { Display, Record, Capture, Network, Alarm, Device, System, Advanced, InAnalysis, Spare };

// Pages the framework itself refers to.
enum Page {
    LivePage = 0, IPCameraPage = 1, StreamTabsPage = 7, UsersPage = 23, InfoPage = 24, NetInfo3GPage = 47,
    FirmwarePage = 26, DevLogPage = 39, ProtocolPage = 58
};

struct Placement
{
    int section;
    int index;
};

struct Plan
{
    // Buttons in the order they go into their section lists. A button placed
    // twice ends in the later list (the earlier list keeps its room).
    QVector<Placement> placements;
    // Every unplaced button is hidden too.
    bool hidden[PageCount] = {};
    bool sectionHidden[SectionCount] = {};
    QString captions[PageCount];
    QString tooltips[PageCount];

    // The section a button ended in, -1 when never placed.
    int sectionOf(int index) const;
    // The shown buttons of a section, top to bottom.
    QVector<int> visibleButtons(int section) const;
    bool visible(int index) const { return index >= 0 && index < PageCount && !hidden[index]; }
};

Plan plan(const RemoteDeviceFacts& facts);

// The page class that serves an index for the device: the name under which
// a page library registered it; empty when no class fits.
QString pageClass(int index, const RemoteDeviceFacts& facts);

// The page shown when the dialog opens: the IP channels or the live display.
int firstPage(const RemoteDeviceFacts& facts);

int sectionCaptionText(int section);      // -1 for the spare section
QString sectionIconName(int section);

// Ability bits a recorder with IP channels must offer on at least one
// connected channel before the page is made; false when the page needs none.
// bit2 is -1 when one bit suffices.
bool abilityBits(int index, int& bit, int& bit2);

// Pages with a live preview, in the order the dialog starts and stops them;
// the live display has one only on recorders with IP channels, cameras and
// hybrids.
QVector<int> previewPages(const RemoteDeviceFacts& facts);

enum class Toolbar { All, NoSave, None };
Toolbar toolbar(int index);
// Edition Brelvane shows the Default button on these pages.
bool brelvaneDefault(int index);

} // namespace RemotePageCatalog
