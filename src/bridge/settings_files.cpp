#include "settings_files.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QSettings>

namespace SettingsFiles {

bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists()
           && first.canonicalFilePath() == second.canonicalFilePath();
}

bool copyReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[16384];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 || out.write(buffer, got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

// Qt shares one parsed cache per file and trusts it while the file's size and
// time stamp look unchanged, which a same-size copy within one clock tick
// defeats. Writing the object out empty before deleting it drops that cache.
void releaseSettings(QSettings *settings)
{
    settings->sync();
    settings->clear();
    settings->sync();
    delete settings;
}

Replacement replaceWithCopy(QSettings *&settings, const QString &fileName, const QString &source)
{
    // A missing source would leave the settings without their file.
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile() || !sourceInfo.isReadable())
        return Replacement::SourceUnreadable;
    // Emptying the file would empty the source as well.
    if (isSameFile(source, fileName)) {
        if (settings)
            settings->sync();
        return Replacement::SameFile;
    }

    if (settings)
        releaseSettings(std::exchange(settings, nullptr));
    const bool copied = copyReplacing(source, fileName);
    settings = new QSettings(fileName, QSettings::IniFormat);
    return copied ? Replacement::Replaced : Replacement::CopyFailed;
}

} // namespace SettingsFiles
