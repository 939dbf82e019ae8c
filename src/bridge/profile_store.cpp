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
    SettingsFiles::WriteResult write;
    switch (SettingsFiles::replaceWithCopy(settings, fileName, source, &write)) {
    case SettingsFiles::Replacement::SourceUnreadable:
        qCDebug(lcBridge) << "profile" << profile << "kept: cannot read" << source;
        return;
    case SettingsFiles::Replacement::NotSynced:
    case SettingsFiles::Replacement::CopyFailed:
        qCWarning(lcBridge) << "profile" << profile << "kept:" << write.file << "-" << write.reason;
        break;
    case SettingsFiles::Replacement::Replaced:
    case SettingsFiles::Replacement::SameFile:
        break;
    }
    view->reportWrite(write);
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
    // A failed write has already put its values back, so the file is what
    // the profile reads even when this one fails.
    QSettings *settings = profileSettings.at(profile);
    settings->sync();
    const QString source = settings->fileName();
    if (SettingsFiles::isSameFile(path, source))
        return;
    // Whatever fails, a file already at the path stays whole.
    const SettingsFiles::WriteResult exported = SettingsFiles::copyReplacing(source, path);
    if (!exported.ok)
        qCWarning(lcBridge) << __func__ << "could not write" << path << "-" << exported.reason;
    reportWrite(exported);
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
