// Definition tables: the hardware definition handed to the scene, the key-name
// lists, the key-name map for macro encoding and a profile's key assignments.
#include "definition_tables.h"
#include "myqquickview.h"

#include <QtCore/QSettings>

namespace {

// Relative paths, resolved against the working directory.
const char *const kHardwareDefinition = "./modules/setting/HWDef.bin";
const char *const kKeyCodeDefinition = "./modules/setting/KeyCodeDef.bin";

// Opens the file anew on each call; a missing file or key gives an empty list.
QVariantList readKeyCodeList(const QString &key)
{
    const QSettings file(QString::fromLatin1(kKeyCodeDefinition), QSettings::IniFormat);
    return settingsList(file.value(key));
}

} // namespace

QVariantList settingsList(const QVariant &value)
{
    // An INI value "a, b" comes back as a QStringList, a single "a" as a QString, which the
    // default branch wraps whole instead of splitting it into characters.
    switch (value.metaType().id()) {
    case QMetaType::QVariantList:
        return value.toList();
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString &text : value.toStringList())
            list.append(text);
        return list;
    }
    case QMetaType::UnknownType:
        return {};
    default:
        return {value};
    }
}

QHash<QString, uchar> buildKeyNameMap()
{
    const QVariantList names = readKeyCodeList(QStringLiteral("common/usbStr"));
    const QVariantList codes = readKeyCodeList(QStringLiteral("common/usbCode"));
    QHash<QString, uchar> map;
    const qsizetype count = qMin(names.size(), codes.size());
    for (qsizetype i = 0; i < count; ++i)
        map.insert(names.at(i).toString(), uchar(codes.at(i).toUInt() & 0xFF));
    return map;
}

QVariantList myQQuickView::loadHWDef()
{
    const QSettings file(QString::fromLatin1(kHardwareDefinition), QSettings::IniFormat);
    // Each layout type has its own group: type 0 reads "0/total_HW" and keys "0/1" to "0/N".
    const QString group = QString::number(kbLayoutType) + QLatin1Char('/');
    const int totalHW = file.value(group + QStringLiteral("total_HW"), 0).toInt();
    const int totalFW = file.value(group + QStringLiteral("total_FW"), 0).toInt();

    // A flat list: the two totals, then six values per key, so two keys give 2 + 12 = 14 elements.
    QVariantList result{totalHW, totalFW};
    for (int i = 1; i <= totalHW; ++i) {
        // A missing or short entry reads as zeros and an empty label.
        const QVariantList key = settingsList(file.value(group + QString::number(i)));
        result << key.value(0).toInt() << key.value(1).toInt() << key.value(2).toInt()
               << key.value(3).toString() << key.value(4).toInt() << key.value(5).toUInt();
    }
    return result;
}

QVariantList myQQuickView::loadUsbStr()
{
    return readKeyCodeList(QStringLiteral("common/usbStr"));
}

QVariantList myQQuickView::loadUsbCode()
{
    return readKeyCodeList(QStringLiteral("common/usbCode"));
}

QVariantList myQQuickView::getKeydefine(QVariant matrixId)
{
    const QSettings *settings = profile(currentProfile);
    if (!settings) {
        qCDebug(lcBridge) << __func__ << "no settings for profile" << currentProfile;
        return {};
    }
    // Uses the same "keydefine<layout>/<position>" key that ui_0C0DH_SetKeyMatrix writes, so it
    // returns that position's two stored values for the current profile.
    const QString key = QStringLiteral("keydefine%1/%2").arg(kbLayoutType).arg(matrixId.toString());
    return settingsList(settings->value(key));
}
