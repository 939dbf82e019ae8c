// Profile store: the profile count, the default profile, and export, import
// and reset of a profile file.
#include "myqquickview.h"

#include "file_dialogs.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

namespace {

const char *const kDefaultProfile = "./modules/setting/pD.bin";

bool isProfileNumber(const myQQuickView *view, int profile, const char *slot)
{
    if (profile >= 0 && profile < int(view->maxProfile) && view->profile(profile))
        return true;
    qCDebug(lcBridge) << slot << "refused: profile" << profile << "of" << view->maxProfile;
    return false;
}

bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists()
           && first.canonicalFilePath() == second.canonicalFilePath();
}

// Qt shares one parsed cache per file and trusts it while the file's size and
// time stamp look unchanged, which a same-size copy within one clock tick
// defeats. Writing the object out empty before deleting it drops that cache,
// and deleting it now means it never writes its contents back later.
void releaseSettings(QSettings *settings)
{
    settings->sync();
    settings->clear();
    settings->sync();
    delete settings;
}

// Replaces the file of a profile by a copy of `source` and reopens it.
void replaceProfileFile(myQQuickView *view, int profile, const QString &source)
{
    QSettings *old = view->profileSettings.at(profile);
    const QString fileName = old->fileName();

    // A missing source would leave the profile without its file.
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile() || !sourceInfo.isReadable()) {
        qCDebug(lcBridge) << "profile" << profile << "kept: cannot read" << source;
        return;
    }
    // Deleting the profile file would delete the source as well.
    if (isSameFile(source, fileName)) {
        old->sync();
        return;
    }

    releaseSettings(old);
    view->profileSettings[profile] = nullptr;
    QFile::remove(fileName);
    if (!QFile::copy(source, fileName))
        qCDebug(lcBridge) << "profile" << profile << "copy failed:" << source << "to" << fileName;
    view->profileSettings[profile] = new QSettings(fileName, QSettings::IniFormat);
}

QString profileDialogDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

uchar myQQuickView::getMaxProfile()
{
    return maxProfile;
}

QVariant myQQuickView::loadDefaultProfile(QString key)
{
    const QSettings defaults(QString::fromLatin1(kDefaultProfile), QSettings::IniFormat);
    return defaults.value(key);
}

void myQQuickView::saveProfile(int profile)
{
    if (!isProfileNumber(this, profile, "saveProfile"))
        return;
    const QString path = FileDialogs::getSaveFileName(this, tr("Save File"), profileDialogDirectory(),
                                                      tr("Profile(*.pf)"));
    if (path.isEmpty())
        return;

    // The export is the file, so what the object still holds must be in it.
    QSettings *settings = profileSettings.at(profile);
    settings->sync();
    const QString source = settings->fileName();
    if (isSameFile(path, source))
        return;
    if (QFile::exists(path))
        QFile::remove(path);
    if (!QFile::copy(source, path))
        qCDebug(lcBridge) << "saveProfile: copy failed:" << source << "to" << path;
}

void myQQuickView::loadProfile(int profile)
{
    if (!isProfileNumber(this, profile, "loadProfile"))
        return;
    const QString path = FileDialogs::getOpenFileName(this, tr("Open File"), profileDialogDirectory(),
                                                      tr("Profile(*.pf)"));
    if (path.isEmpty())
        return;
    replaceProfileFile(this, profile, path);
}

void myQQuickView::resetProfile(int profile)
{
    if (!isProfileNumber(this, profile, "resetProfile"))
        return;
    replaceProfileFile(this, profile, QString::fromLatin1(kDefaultProfile));
}
