// Application configuration: the positional list of the program's options in
// apConfig.bin, and its reset from apConfigD.bin.
#include "myqquickview.h"

#include "settings_files.h"

#include <QtCore/QSettings>

namespace {

const char *const kAppConfig = "./modules/setting/apConfig.bin";
const char *const kAppConfigDefaults = "./modules/setting/apConfigD.bin";

QString entryKey(int i)
{
    return QStringLiteral("common/%1").arg(i);
}

} // namespace

QVariantList myQQuickView::loadApConfig()
{
    QVariantList entries;
    if (!appSettings)
        return entries;
    for (int i = 0; i < appSettings->value("common/total", 0).toInt(); ++i)
        entries.append(appSettings->value(entryKey(i), 0));
    return entries;
}

void myQQuickView::saveApConfig(QVariantList apConfigs)
{
    if (!appSettings) {
        qCDebug(lcBridge) << __func__ << "no application settings";
        return;
    }
    // Entries of an earlier, longer list stay in the file but are not read.
    SettingsFiles::Changes entries{{QStringLiteral("common/total"), int(apConfigs.size())}};
    for (int i = 0; i < apConfigs.size(); ++i)
        entries.append({entryKey(i), apConfigs.at(i)});
    reportWrite(writeSettings(appSettings, entries));
}

void myQQuickView::resetApconfig()
{
    const QString defaults = QString::fromLatin1(kAppConfigDefaults);
    const QString fileName = appSettings ? appSettings->fileName() : QString::fromLatin1(kAppConfig);

    // Without the defaults the reset would lose the window title and the
    // product names that live in the same file.
    SettingsFiles::WriteResult write;
    switch (SettingsFiles::replaceWithCopy(appSettings, fileName, defaults, &write)) {
    case SettingsFiles::Replacement::SourceUnreadable:
        qCDebug(lcBridge) << __func__ << "kept" << fileName << "- cannot read" << defaults;
        return;
    case SettingsFiles::Replacement::NotSynced:
    case SettingsFiles::Replacement::CopyFailed:
        qCWarning(lcBridge) << __func__ << "kept" << fileName << "-" << write.reason;
        break;
    case SettingsFiles::Replacement::Replaced:
    case SettingsFiles::Replacement::SameFile:
        break;
    }
    reportWrite(write);
}
