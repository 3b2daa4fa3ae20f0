// What the client keeps on disk (the database with its users and devices,
// the settings, recordings, snapshots, logs, the keys) belongs to the user
// who runs it: every file it creates is readable by that user only (0600)
// and every folder it creates is that user's alone (0700).
#pragma once

#include <QString>

namespace PrivateFiles {

// From here on every file and folder the process creates is its owner's
// alone, whichever way it is created (umask 077). The first step of main.
void restrictProcess();

// Takes the group's and others' rights from a file or folder that an older
// version created with them. True when it is the owner's alone now (or does
// not exist).
bool restrictExisting(const QString& path);

} // namespace PrivateFiles
