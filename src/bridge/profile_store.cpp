// Profile store: the profile count, the default profile, and export, import
// and reset of a profile file.
#include "myqquickview.h"

#include "settings_files.h"
#include "user_dialogs.h"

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

// Replaces the file of a profile by a copy of `source` and reopens it.
void replaceProfileFile(myQQuickView *view, int profile, const QString &source)
{
    QSettings *&settings = view->profileSettings[profile];
    const QString fileName = settings->fileName();
    switch (SettingsFiles::replaceWithCopy(settings, fileName, source)) {
    case SettingsFiles::Replacement::SourceUnreadable:
        qCDebug(lcBridge) << "profile" << profile << "kept: cannot read" << source;
        break;
    case SettingsFiles::Replacement::CopyFailed:
        qCDebug(lcBridge) << "profile" << profile << "copy failed:" << source << "to" << fileName;
        break;
    case SettingsFiles::Replacement::Replaced:
    case SettingsFiles::Replacement::SameFile:
        break;
    }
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
    if (!isProfileNumber(this, profile, __func__))
        return;
    const QString path = UserDialogs::getSaveFileName(this, tr("Save File"), profileDialogDirectory(),
                                                       tr("Profile(*.pf)"));
    if (path.isEmpty())
        return;

    // The export is the file, so what the object still holds must be in it.
    QSettings *settings = profileSettings.at(profile);
    settings->sync();
    const QString source = settings->fileName();
    if (SettingsFiles::isSameFile(path, source))
        return;
    if (!SettingsFiles::copyReplacing(source, path))
        qCDebug(lcBridge) << __func__ << "copy failed:" << source << "to" << path;
}

void myQQuickView::loadProfile(int profile)
{
    if (!isProfileNumber(this, profile, __func__))
        return;
    const QString path = UserDialogs::getOpenFileName(this, tr("Open File"), profileDialogDirectory(),
                                                       tr("Profile(*.pf)"));
    if (path.isEmpty())
        return;
    replaceProfileFile(this, profile, path);
}

void myQQuickView::resetProfile(int profile)
{
    if (!isProfileNumber(this, profile, __func__))
        return;
    replaceProfileFile(this, profile, QString::fromLatin1(kDefaultProfile));
}
