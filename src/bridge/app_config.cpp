// Application configuration: the positional list of the program's options in
// apConfig.bin, and its reset from apConfigD.bin.
#include "myqquickview.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>

namespace {

const char *const kAppConfig = "./modules/setting/apConfig.bin";
const char *const kAppConfigDefaults = "./modules/setting/apConfigD.bin";

QString entryKey(int i)
{
    return QStringLiteral("common/%1").arg(i);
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
        qCDebug(lcBridge) << "saveApConfig: no application settings";
        return;
    }
    // Entries of an earlier, longer list stay in the file but are not read.
    appSettings->setValue("common/total", int(apConfigs.size()));
    for (int i = 0; i < apConfigs.size(); ++i)
        appSettings->setValue(entryKey(i), apConfigs.at(i));
}

void myQQuickView::resetApconfig()
{
    const QString defaults = QString::fromLatin1(kAppConfigDefaults);
    const QString fileName = appSettings ? appSettings->fileName() : QString::fromLatin1(kAppConfig);

    // Without the defaults the reset would lose the window title and the
    // product names that live in the same file.
    const QFileInfo defaultsInfo(defaults);
    if (!defaultsInfo.isFile() || !defaultsInfo.isReadable()) {
        qCDebug(lcBridge) << "resetApconfig: kept" << fileName << "- cannot read" << defaults;
        return;
    }

    if (appSettings) {
        releaseSettings(appSettings);
        appSettings = nullptr;
    }
    QFile::remove(fileName);
    if (!QFile::copy(defaults, fileName))
        qCDebug(lcBridge) << "resetApconfig: copy failed:" << defaults << "to" << fileName;
    appSettings = new QSettings(fileName, QSettings::IniFormat);
}
