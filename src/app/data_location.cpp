#include "data_location.h"

#include "settings_files.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

Q_LOGGING_CATEGORY(lcData, "r5.data")

namespace data_location {

QString shippedModules(const QString &appDir)
{
    const QString beside = appDir + QStringLiteral("/modules");
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    return QDir::cleanPath(appDir + QStringLiteral("/../share/r5studio/modules"));
}

bool isWritableInPlace(const QString &shippedModules)
{
    // Settings are replaced atomically (a new file, then a rename), so the
    // folders must be writable, not just the files in them.
    for (const QString &sub : {QStringLiteral("setting"), QStringLiteral("macro")}) {
        const QFileInfo dir(shippedModules + QLatin1Char('/') + sub);
        if (dir.exists() ? !dir.isWritable() : !QFileInfo(shippedModules).isWritable())
            return false;
    }
    return QFileInfo(shippedModules).isWritable();
}

QString userFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/r5studio");
}

bool isUserFile(const QString &relativePath)
{
    static const QRegularExpression userFiles(
        QStringLiteral("^setting/(p[0-9]+\\.bin|apConfig\\.bin)$|^macro/[^/]+$"));
    return userFiles.match(relativePath).hasMatch();
}

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// A link at `link` to `target`, replacing an older link; a real file the user
// put there is left alone.
bool placeLink(const QString &target, const QString &link, QString *error)
{
    const QFileInfo existing(link);
    if (existing.isSymLink()) {
        if (existing.symLinkTarget() == QFileInfo(target).absoluteFilePath())
            return true;
        QFile::remove(link);
    } else if (existing.exists()) {
        return true;
    }
    if (!QFile::link(target, link))
        return fail(error, QStringLiteral("cannot link %1 to %2").arg(link, target));
    return true;
}

// Copied once: a file the user already has is theirs. The copy is a new file
// (not the shipped one's read-only mode) and appears whole or not at all.
bool copyUserFile(const QString &source, const QString &target, QString *error)
{
    if (QFileInfo::exists(target))
        return true;
    const SettingsFiles::WriteResult copied = SettingsFiles::copyReplacing(source, target);
    if (!copied.ok)
        return fail(error, QStringLiteral("cannot create %1: %2").arg(target, copied.reason));
    return true;
}

} // namespace

bool prepareUserFolder(const QString &shipped, const QString &userDir, QString *error)
{
    const QString modules = userDir + QStringLiteral("/modules");
    for (const QString &sub : {QStringLiteral("setting"), QStringLiteral("macro")}) {
        if (!QDir().mkpath(modules + QLatin1Char('/') + sub))
            return fail(error, QStringLiteral("cannot create %1/%2").arg(modules, sub));
    }
    // Folders the program only reads are linked whole; in setting/ and
    // macro/ each file is a user file (copied) or shipped data (linked).
    const QDir source(shipped);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (name == QLatin1String("setting") || name == QLatin1String("macro"))
            continue;
        if (!placeLink(entry.absoluteFilePath(), modules + QLatin1Char('/') + name, error))
            return false;
    }
    // The shipped macros (one empty macro per keyboard slot) go in only while
    // the user has none: a renamed one must not come back beside it, bound to
    // the same slot.
    const bool userHasMacros =
        !QDir(modules + QStringLiteral("/macro")).entryList({QStringLiteral("*.bin")}, QDir::Files).isEmpty();
    for (const QString &sub : {QStringLiteral("setting"), QStringLiteral("macro")}) {
        if (sub == QLatin1String("macro") && userHasMacros)
            continue;
        QDirIterator it(shipped + QLatin1Char('/') + sub, QDir::Files);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = sub + QLatin1Char('/') + it.fileName();
            const QString target = modules + QLatin1Char('/') + relative;
            const bool ok = isUserFile(relative) ? copyUserFile(file, target, error)
                                                 : placeLink(file, target, error);
            if (!ok)
                return false;
        }
    }
    return true;
}

DataLocation choose(const QString &appDir, const QString &userDir)
{
    DataLocation location;
    location.shipped = shippedModules(appDir);
    if (isWritableInPlace(location.shipped)) {
        location.workingDir = QFileInfo(location.shipped).absolutePath();
        return location;
    }
    location.perUser = true;
    location.workingDir = userDir;
    if (!prepareUserFolder(location.shipped, userDir, &location.error))
        qCWarning(lcData).noquote() << "per-user data folder:" << location.error;
    else
        qCInfo(lcData).noquote() << "the program's folder is read-only; data in" << userDir;
    return location;
}

} // namespace data_location
