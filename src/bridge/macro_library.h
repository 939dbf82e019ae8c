// The macro library: one INI file per macro under ./modules/macro/, named
// <name>.bin, holding the macro's lines (group `macro`) and its binding
// (group `config`: index, total, repeat, did).
//
// Every function opens the file, acts and closes it; nothing is kept in memory.
// A name that could reach outside the directory (see isSafeName) touches no
// file and gives the function's failure value. Qt Core only.
#pragma once

#include "settings_files.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace MacroLibrary {

// Relative to the current directory, which is the executable's.
inline const QString kDirectory = QStringLiteral("./modules/macro/");
inline const QString kSuffix = QStringLiteral(".bin");

// Bound macros in these slots reach the keyboard on every save.
inline constexpr int kFirstUploadSlot = 0;
inline constexpr int kLastUploadSlot = 16;

// More lines than this are not read from a file, whatever `config/total` says.
inline constexpr int kMaxLines = 100000;

QString filePath(const QString &name);
// "Macro. " followed by the number, zero-padded to at least three digits.
QString defaultName(int number);

// True when the macro's file is there.
bool exists(const QString &name);

// File names (with ".bin") in the directory, sorted ignoring case.
QStringList entryNames();

// Functions that write take an optional `result`: the file written and, when
// the write failed, why. A failed write leaves the file as it was.

// A new unbound macro under the first free default name; empty on failure.
QString create(SettingsFiles::WriteResult *result = nullptr);
bool remove(const QString &name);
// Replaces the lines of an existing macro. `index` receives its slot binding
// (-1 when unbound). False when the file is missing or was not written.
bool save(const QString &name, const QStringList &lines, int *index = nullptr,
          SettingsFiles::WriteResult *result = nullptr);
QStringList load(const QString &name);
// [index, repeat]; empty when the file is missing.
QVariantList loadConfig(const QString &name);
// Writes index and repeat as given, and did when one is given. Needs at least
// two entries in `config`.
bool setConfig(const QString &name, const QVariantList &config, std::optional<uint> did,
               SettingsFiles::WriteResult *result = nullptr);
// One file per slot 0 … maxMacro-1: unbound, out of range and duplicate
// bindings are removed, free slots get a new file.
void init(int maxMacro);
// Replaces an existing macro file with a copy of `source`, in one step.
bool importFrom(const QString &name, const QString &source,
                SettingsFiles::WriteResult *result = nullptr);
// Copies an existing macro file to `target`, replacing what is there in one
// step (never deleting it first).
bool exportTo(const QString &name, const QString &target,
              SettingsFiles::WriteResult *result = nullptr);
// Fails when the target exists; the old file then stays as it was.
bool rename(const QString &oldName, const QString &newName);

} // namespace MacroLibrary

