/*
 * Keeps one INI file per macro in kDirectory. Free functions open, act on and close the file
 * through QSettings. Each function that acts on an existing macro first checks isSafeName and that
 * a regular file sits at filePath(name), so a missing or unsafe macro fails before any write.
 * Writes go through SettingsFiles (writeChecked, replaceWithCopy or copyReplacing), and the
 * outcome is passed back through the optional result pointer. init reconciles the directory with
 * the keyboard's slots: it deletes files with no usable binding and writes default files for free
 * slots.
 */
#include "macro_library.h"

#include "safe_name.h"
#include "settings_files.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>

#include <algorithm>
#include <array>

namespace MacroLibrary {

namespace {

// Keys of the config group. total is the line count that load reads back; index is the slot
// binding, with -1 meaning unbound.
const QString kIndexKey = QStringLiteral("config/index");
const QString kTotalKey = QStringLiteral("config/total");
const QString kRepeatKey = QStringLiteral("config/repeat");
const QString kDidKey = QStringLiteral("config/did");

bool ensureDirectory()
{
    // mkpath also returns true when the directory is already there, so calling it before every
    // creation is harmless.
    return QDir().mkpath(kDirectory);
}

bool isMacroFile(const QString &path)
{
    // isFile follows symbolic links, so a link to a regular file counts as a macro; a directory or
    // a dangling link does not.
    return QFileInfo(path).isFile();
}

// Anything at the path, even a dangling link, keeps a new file away from it.
bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A present value that is not a number counts as missing.
int intValue(const QSettings &settings, const QString &key, int fallback)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return fallback;
    bool ok = false;
    // A stored int or a numeric string such as "3" gives ok; "abc" leaves ok false and yields the
    // fallback.
    const int number = value.toInt(&ok);
    return ok ? number : fallback;
}

// A failed write names the file and why; a file that did not parse is still
// written over.
bool write(const QString &path, const SettingsFiles::Changes &changes,
           SettingsFiles::WriteResult *result)
{
    QSettings settings(path, QSettings::IniFormat);
    const SettingsFiles::WriteResult written = SettingsFiles::writeChecked(settings, changes);
    if (result)
        *result = written;
    return written.ok;
}

// A fresh binding has the given index, no lines, repeat 1 and did -1. create passes -1 and init
// passes the free slot.
bool writeDefaultConfig(const QString &path, int index, SettingsFiles::WriteResult *result = nullptr)
{
    return write(path,
                 {{kIndexKey, index}, {kTotalKey, 0}, {kRepeatKey, 1}, {kDidKey, -1}}, result);
}

} // namespace

QString filePath(const QString &name)
{
    return kDirectory + name + kSuffix;
}

QString defaultName(int number)
{
    // Width 3 with '0' fill: 7 gives "Macro. 007", and 1234 gives "Macro. 1234".
    return QStringLiteral("Macro. %1").arg(number, 3, 10, QChar(u'0'));
}

bool exists(const QString &name)
{
    return isSafeName(name) && isMacroFile(filePath(name));
}

QStringList entryNames()
{
    // Only names ending in exactly ".bin" can be reached through filePath().
    QStringList names = QDir(kDirectory).entryList(
        {QStringLiteral("*") + kSuffix},
        QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Unsorted);
    // Case-blind order; a plain comparison settles names that differ only in
    // case, so that the order (and so initMacroIni's choice) is stable.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // For "b.bin", "A.bin" and "a.bin" the order is "A.bin", "a.bin", "b.bin". The blind
        // compare ties on A and a, and the plain compare puts uppercase first.
        const int blind = a.compare(b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
    return names;
}

QString create(SettingsFiles::WriteResult *result)
{
    if (!ensureDirectory()) {
        if (result)
            *result = {false, kDirectory, QStringLiteral("the folder cannot be created")};
        return QString();
    }
    // Probing from 1 takes the lowest free number. With "Macro. 001" and "Macro. 003" present, the
    // new macro is "Macro. 002".
    int number = 1;
    while (isTaken(filePath(defaultName(number))))
        ++number;
    const QString name = defaultName(number);
    // Written unbound. On a failed write no name is returned, though result still carries the
    // reason.
    return writeDefaultConfig(filePath(name), -1, result) ? name : QString();
}

bool remove(const QString &name)
{
    if (!isSafeName(name) || !isMacroFile(filePath(name)))
        return false;
    return QFile::remove(filePath(name));
}

bool save(const QString &name, const QStringList &lines, int *index,
          SettingsFiles::WriteResult *result)
{
    // Set before any check, so every failure path leaves the caller's index at -1.
    if (index)
        *index = -1;
    if (!isSafeName(name) || !isMacroFile(filePath(name)))
        return false;
    // The whole group goes first, so that no line of a longer macro stays.
    SettingsFiles::Changes changes{{QStringLiteral("macro"), QVariant()},
                                   {kTotalKey, int(lines.size())}};
    // Lines are keyed macro/0, macro/1 and so on, the keys load reads. Three lines give macro/0 to
    // macro/2 and a total of 3.
    for (qsizetype i = 0; i < lines.size(); ++i)
        changes.append({QStringLiteral("macro/") + QString::number(i), lines.at(i)});
    if (!write(filePath(name), changes, result))
        return false;
    if (index)
        *index = intValue(QSettings(filePath(name), QSettings::IniFormat), kIndexKey, -1);
    return true;
}

QStringList load(const QString &name)
{
    if (!isSafeName(name) || !isMacroFile(filePath(name)))
        return {};
    const QSettings settings(filePath(name), QSettings::IniFormat);
    // A missing or non-numeric total reads as 0 and gives an empty list. A negative total clamps
    // to 0, and one above kMaxLines clamps to kMaxLines.
    const int total = std::clamp(intValue(settings, kTotalKey, 0), 0, kMaxLines);
    QStringList lines;
    lines.reserve(total);
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < total; ++i)
        lines.append(settings.value(QStringLiteral("macro/") + QString::number(i), zero).toString());
    return lines;
}

QVariantList loadConfig(const QString &name)
{
    if (!isSafeName(name) || !isMacroFile(filePath(name)))
        return {};
    const QSettings settings(filePath(name), QSettings::IniFormat);
    // The fallbacks match writeDefaultConfig: index -1 (unbound) and repeat 1.
    return {intValue(settings, kIndexKey, -1), intValue(settings, kRepeatKey, 1)};
}

bool setConfig(const QString &name, const QVariantList &config, std::optional<uint> did,
               SettingsFiles::WriteResult *result)
{
    if (config.size() < 2 || !isSafeName(name) || !isMacroFile(filePath(name)))
        return false;
    SettingsFiles::Changes changes{{kIndexKey, config.at(0)}, {kRepeatKey, config.at(1)}};
    // Without a did, the change list carries only index and repeat.
    if (did)
        changes.append({kDidKey, *did});
    return write(filePath(name), changes, result);
}

void init(int maxMacro)
{
    // Slots index a 256-entry array, so maxMacro is clamped to 0 to 255; a file's index must fall
    // below it to be kept.
    maxMacro = std::clamp(maxMacro, 0, 255);
    ensureDirectory();

    std::array<bool, 256> taken{};
    QStringList removal;
    // Files are read in entryNames order, so when two claim the same slot, the first in that
    // case-blind order keeps it. With maxMacro 4 and indices 2, 2, 5 and -1, only the first file
    // survives. A missing index reads as -1, so that file is removed.
    for (const QString &entry : entryNames()) {
        const QString path = kDirectory + entry;
        const QSettings settings(path, QSettings::IniFormat);
        const int index = intValue(settings, kIndexKey, -1);
        if (index >= 0 && index < maxMacro && !taken[size_t(index)])
            taken[size_t(index)] = true;
        else
            removal.append(path);
    }

    // A removal failure is not checked; the REMOVE line is logged whatever the outcome.
    for (const QString &path : std::as_const(removal)) {
        qDebug().noquote() << QStringLiteral("REMOVE: \"%1\"").arg(path);
        QFile::remove(path);
    }

    // A kept file may carry the default name of a free slot: the slot then
    // takes the next free name instead of overwriting it.
    int number = 1;
    for (int slot = 0; slot < maxMacro; ++slot) {
        if (taken[size_t(slot)])
            continue;
        // number never drops below slot+1. With maxMacro 3 and "Macro. 001" kept for slot 1, slot
        // 0 skips the taken "Macro. 001" and writes "Macro. 002", then slot 2 writes "Macro. 003".
        number = std::max(number, slot + 1);
        while (isTaken(filePath(defaultName(number))))
            ++number;
        if (!writeDefaultConfig(filePath(defaultName(number)), slot))
            qDebug().noquote() << QStringLiteral("could not write \"%1\"").arg(filePath(defaultName(number)));
        // Moves past the name just used even when its write failed, so the next slot cannot pick
        // the same name.
        ++number;
    }
}

bool importFrom(const QString &name, const QString &source, SettingsFiles::WriteResult *result)
{
    if (source.isEmpty() || !isSafeName(name) || !isMacroFile(filePath(name)))
        return false;
    // Whatever QSettings replaceWithCopy leaves in settings is deleted at once, since nothing here
    // reads it; deleting a null pointer does nothing.
    QSettings *settings = nullptr;
    SettingsFiles::WriteResult written;
    const SettingsFiles::Replacement replacement =
        SettingsFiles::replaceWithCopy(settings, filePath(name), source, &written);
    delete settings;
    if (result)
        *result = written;
    // SameFile counts as success: importing a macro's own file leaves it as it is.
    return replacement == SettingsFiles::Replacement::Replaced
           || replacement == SettingsFiles::Replacement::SameFile;
}

bool exportTo(const QString &name, const QString &target, SettingsFiles::WriteResult *result)
{
    if (target.isEmpty() || !isSafeName(name) || !isMacroFile(filePath(name)))
        return false;
    const SettingsFiles::WriteResult written = SettingsFiles::copyReplacing(filePath(name), target);
    if (result)
        *result = written;
    return written.ok;
}

bool rename(const QString &oldName, const QString &newName)
{
    if (!isSafeName(oldName) || !isSafeName(newName) || !isMacroFile(filePath(oldName)))
        return false;
    // Any existing target, even a dangling link, is refused, so rename never overwrites another
    // macro.
    if (isTaken(filePath(newName)))
        return false;
    return QFile::rename(filePath(oldName), filePath(newName));
}

} // namespace MacroLibrary
