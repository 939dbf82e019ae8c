// Checked settings writes and the warning that one failed.
#include "myqquickview.h"

#include "user_dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

constexpr int kUnsavedTitle = 4;
constexpr int kUnsavedText = 5;

// One name per file, however the path was written.
QString fileKey(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

} // namespace

SettingsFiles::WriteResult myQQuickView::writeSettings(QSettings *settings,
                                                       const SettingsFiles::Changes &changes)
{
    const SettingsFiles::WriteResult result = SettingsFiles::writeChecked(*settings, changes);
    if (!result.ok)
        qCWarning(lcBridge) << "could not write" << result.file << "-" << result.reason;
    return result;
}

SettingsFiles::WriteResult myQQuickView::writeCurrentProfile(const char *slot,
                                                             const SettingsFiles::Changes &changes)
{
    QSettings *settings = profile(currentProfile);
    if (!settings) {
        qCDebug(lcBridge) << slot << "no settings for profile" << currentProfile;
        return {};
    }
    return writeSettings(settings, changes);
}

void myQQuickView::reportWrite(const SettingsFiles::WriteResult &result)
{
    if (result.file.isEmpty())
        return;
    const QString key = fileKey(result.file);
    if (result.ok) {
        unsavedFiles.remove(key);
        return;
    }
    if (unsavedFiles.contains(key))
        return;
    unsavedFiles.insert(key);
    // Like the other warnings: until a language is loaded the title is empty
    // and the text is the path and the reason alone.
    UserDialogs::warning(messageStrings.value(kUnsavedTitle),
                         QStringLiteral("%1%2\n%3").arg(messageStrings.value(kUnsavedText),
                                                        QDir::toNativeSeparators(key),
                                                        result.reason));
}
