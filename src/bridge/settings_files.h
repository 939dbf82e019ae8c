// The files behind the settings objects and the macro library: replacing a
// file by a copy of another, and letting go of a QSettings object so that
// its file can be replaced.
#pragma once

#include <QtCore/QString>

class QSettings;

namespace SettingsFiles {

// True when both paths name one existing file (links resolved).
bool isSameFile(const QString &a, const QString &b);

// Byte copy that replaces the target in one step, so that a failed copy
// leaves the old target whole (and copying a file onto itself is harmless).
// False when the source is not a readable file or the target not written.
bool copyReplacing(const QString &source, const QString &target);

// Writes the object's file and deletes the object, so that it can neither
// write its contents back later nor leave Qt's cache of the file behind.
void releaseSettings(QSettings *settings);

enum class Replacement { Replaced, SourceUnreadable, SameFile, CopyFailed };

// Replaces `fileName` by a copy of `source` and opens it afresh in
// `settings`, releasing the object held there (which may be null). An
// unreadable source, or the file itself as source, changes nothing (the
// object is only written out); after a failed copy the object is open on
// whatever the file then holds.
Replacement replaceWithCopy(QSettings *&settings, const QString &fileName, const QString &source);

} // namespace SettingsFiles
