// The program's own options that have no place in apConfig.bin (whose layout
// is fixed): a small INI file beside the user's other settings.
#include "myqquickview.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>

namespace {

const QString kStudioSettings = QStringLiteral("./modules/setting/r5studio.ini");

// Keys are "group/name"; anything else would reach QSettings' own groups.
bool isValidKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+/[A-Za-z0-9_]+$"));
    return pattern.match(key).hasMatch();
}

} // namespace

QVariant myQQuickView::loadStudioSetting(QString key, QVariant fallback)
{
    if (!isValidKey(key)) {
        qCDebug(lcBridge) << __func__ << "refused the key" << key;
        return fallback;
    }
    const QSettings settings(kStudioSettings, QSettings::IniFormat);
    return settings.value(key, fallback);
}

bool myQQuickView::saveStudioSetting(QString key, QVariant value)
{
    if (!isValidKey(key)) {
        qCDebug(lcBridge) << __func__ << "refused the key" << key;
        return false;
    }
    QDir().mkpath(QFileInfo(kStudioSettings).path());
    QSettings settings(kStudioSettings, QSettings::IniFormat);
    const SettingsFiles::WriteResult result = writeSettings(&settings, {{key, value}});
    reportWrite(result);
    return result.ok;
}
