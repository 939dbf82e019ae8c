#include "settings_files.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QSettings>

#include <memory>

namespace SettingsFiles {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("SettingsFiles", text);
}

// QSettings says only that a write failed; a write of our own says why.
QString writeFailureReason(const QString &file)
{
    QSaveFile probe(file);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    return translated("the settings could not be written");
}

WriteResult failed(const QString &file, const QString &reason)
{
    return {false, file, reason};
}

// Modification time as Qt's settings cache compares it.
QDateTime modificationTime(const QString &file)
{
    return QFileInfo(file).lastModified();
}

// The value a key holds, and those below it, to put back after a failed write.
Changes valuesOf(const QSettings &settings, const Changes &changes)
{
    const QStringList keys = settings.allKeys();
    Changes old;
    for (const auto &change : changes) {
        const QString &key = change.first;
        const QString prefix = key + u'/';
        for (const QString &present : keys)
            if (present == key || present.startsWith(prefix))
                old.append({present, settings.value(present)});
    }
    return old;
}

void apply(QSettings &settings, const Changes &changes)
{
    for (const auto &[key, value] : changes) {
        if (value.isValid())
            settings.setValue(key, value);
        else
            settings.remove(key);
    }
}

} // namespace

bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists()
           && first.canonicalFilePath() == second.canonicalFilePath();
}

WriteResult copyReplacing(const QString &source, const QString &target, const QDateTime &notAt)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return failed(target, translated("cannot read %1: %2").arg(source, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failed(target, out.errorString());
    char buffer[16384];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 || out.write(buffer, got) != got) {
            const QString reason = got < 0 ? in.errorString() : out.errorString();
            out.cancelWriting();
            return failed(target, reason);
        }
    }
    // Qt trusts a cached file whose size and time look unchanged; a copy
    // within the same clock tick gets a time of its own, set before the
    // rename so that nothing touches the file after it.
    if (notAt.isValid() && out.flush()
        && out.fileTime(QFileDevice::FileModificationTime) == notAt)
        out.setFileTime(notAt.addSecs(-1), QFileDevice::FileModificationTime);
    if (!out.commit())
        return failed(target, out.errorString());
    return {true, target, QString()};
}

WriteResult syncChecked(QSettings &settings)
{
    const QString file = settings.fileName();
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {true, file, QString()};
    // The status keeps the first error: a fresh object on the file retries
    // what is still pending and is clean when nothing is.
    const QSettings probe(file, settings.format());
    if (probe.status() == QSettings::NoError)
        return {true, file, QString()};
    return failed(file, writeFailureReason(file));
}

WriteResult writeChecked(QSettings &settings, const Changes &changes)
{
    const Changes old = valuesOf(settings, changes);
    apply(settings, changes);
    const WriteResult result = syncChecked(settings);
    if (!result.ok) {
        // Only equal values stay pending; they are written with the next
        // write that succeeds.
        for (const auto &change : changes)
            settings.remove(change.first);
        apply(settings, old);
    }
    return result;
}

Replacement replaceWithCopy(QSettings *&settings, const QString &fileName, const QString &source,
                            WriteResult *write)
{
    WriteResult ignored;
    WriteResult &result = write ? *write : ignored;
    result = {};

    // A missing source would leave the settings without their file.
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile() || !sourceInfo.isReadable())
        return Replacement::SourceUnreadable;

    // What the object still holds must be in the file before anything
    // replaces it; a file without an object may have writes pending in the
    // cache from another one.
    std::unique_ptr<QSettings> local;
    QSettings *current = settings;
    if (!current) {
        local = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
        current = local.get();
    }
    result = syncChecked(*current);
    if (!result.ok)
        return Replacement::NotSynced;
    // Copying the file onto itself would empty it.
    if (isSameFile(source, fileName))
        return Replacement::SameFile;

    result = copyReplacing(source, fileName, modificationTime(fileName));
    if (!result.ok)
        return Replacement::CopyFailed;
    // Nothing is pending in the old object, so deleting it writes nothing.
    local.reset();
    delete std::exchange(settings, nullptr);
    settings = new QSettings(fileName, QSettings::IniFormat);
    return Replacement::Replaced;
}

} // namespace SettingsFiles
