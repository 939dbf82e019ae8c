// The files behind the settings objects and the macro library: writes that
// are checked, and replacing a file by a copy of another in one step.
//
// Qt writes a settings file by replacing it (a temporary file in the same
// folder, then a rename), so a write needs a writable folder. It keeps one
// parsed cache per file, shared by every object on it, and its status()
// keeps the first error an object met. A failed write leaves its values
// pending in that cache, where any later object on the file would read them
// as if saved: the writes here put the old values back instead.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

class QSettings;

namespace SettingsFiles {

// What became of a write: the file it went to and, on failure, why.
struct WriteResult
{
    bool ok = true;
    QString file;
    QString reason;
};

// Key -> value; an invalid value removes the key and the keys below it.
using Changes = QList<QPair<QString, QVariant>>;

// True when both paths name one existing file (links resolved).
bool isSameFile(const QString &a, const QString &b);

// Byte copy that replaces the target in one step (a temporary file in the
// target's folder, then a rename), so that a failure at any moment leaves the
// old target whole and nothing is deleted first. The new file's modification
// time is made to differ from `notAt` when given (see replaceWithCopy).
WriteResult copyReplacing(const QString &source, const QString &target,
                          const QDateTime &notAt = QDateTime());

// Writes what the object holds to its file and tells whether that worked,
// whatever error the object met before.
WriteResult syncChecked(QSettings &settings);

// Applies the changes, writes them and checks. On failure the keys get back
// what they held, so that the object reads what the file holds.
WriteResult writeChecked(QSettings &settings, const Changes &changes);

enum class Replacement { Replaced, SourceUnreadable, SameFile, NotSynced, CopyFailed };

// Replaces `fileName` by a copy of `source`. The object held in `settings`
// (which may be null) is written and checked first; only then is the file
// replaced, and the object, which then has nothing left to write, is
// swapped for one that reads the new file. After any failure the file and
// the object are as they were; `write` says which write failed and why.
// An unreadable source, or the file itself as source, changes nothing.
Replacement replaceWithCopy(QSettings *&settings, const QString &fileName, const QString &source,
                            WriteResult *write = nullptr);

} // namespace SettingsFiles
