// Where the program finds its data and where it writes.
//
// The program works with paths relative to its working directory
// (./modules/setting/p1.bin ...). When the shipped modules/ folder is
// writable (the build tree, an unpacked folder), that folder's parent is the
// working directory, as it always was. When it is not (installed for all
// users), the working directory is a per-user folder whose modules/ holds the
// user's own files (profiles, configuration, macros), copied from the shipped
// ones on first start, and links to the shipped read-only data (definitions,
// languages, pictures, sounds, defaults), so an upgrade reaches every user.
#pragma once

#include <QtCore/QString>

struct DataLocation
{
    QString shipped;     // the shipped modules/ folder
    QString workingDir;  // the folder whose modules/ the program uses
    bool perUser = false;
    QString error;       // why the per-user folder could not be prepared
};

namespace data_location {

// The shipped modules/ folder of a program in `appDir`: beside it, or the
// installed share/r5studio/modules one level up.
QString shippedModules(const QString &appDir);

// Whether the program can keep its files in the shipped folder: the folder
// itself and the folders it writes files into must be writable.
bool isWritableInPlace(const QString &shippedModules);

// $XDG_DATA_HOME/r5studio, or ~/.local/share/r5studio.
QString userFolder();

// Whether a path under modules/ is one of the user's own files.
bool isUserFile(const QString &relativePath);

// Makes `userDir`/modules ready: user files copied from `shipped` where
// missing (never overwritten), links to everything else (refreshed, so they
// follow the installation). Returns false with a reason on failure.
bool prepareUserFolder(const QString &shipped, const QString &userDir, QString *error);

// Decides and prepares the location for a program in `appDir`.
DataLocation choose(const QString &appDir, const QString &userDir = userFolder());

} // namespace data_location
