// Languages: the language files found in ./modules/i18n, the interface strings
// of one of them and the message texts the bridge's warnings use.
#include "locale_names.h"
#include "myqquickview.h"
#include "safe_name.h"

#include <QtCore/QDir>
#include <QtCore/QSettings>

namespace {

const char *const kLanguageDir = "./modules/i18n/";
constexpr int kMessageCount = 6;

// An unquoted comma makes QSettings read a text as a list; take it as written.
QString text(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

QString displayName(int language, int country)
{
    QString name = Qt48Locale::languageName(language).toUpper();
    switch (country) {
    case 0:
        break;
    case 44: // China
        name += QLatin1String(" (Simp)");
        break;
    case 208: // Taiwan
        name += QLatin1String(" (Trad)");
        break;
    default:
        name += QLatin1String(" (") + Qt48Locale::countryName(country).toUpper()
                + QLatin1Char(')');
    }
    return name;
}

} // namespace

QVariantMap myQQuickView::chkLanguages()
{
    // Case-sensitive: a file that only matches ignoring case could not be opened
    // by its code on this file system.
    const QStringList files = QDir(QString::fromLatin1(kLanguageDir))
                                  .entryList({QStringLiteral("lang_*.ini")},
                                             QDir::AllEntries | QDir::CaseSensitive,
                                             QDir::Name | QDir::IgnoreCase);
    QVariantMap languages;
    for (const QString &file : files) {
        const QString code = file.mid(5, 6);
        const int language = code.left(3).toInt();
        const int country = code.right(3).toInt();
        languages.insert(displayName(language, country), code);
    }
    return languages;
}

QStringList myQQuickView::getGlobalStrings(QString langCode)
{
    if (!isSafeName(langCode)) {
        // Answered as for a code without a file, without touching any file.
        qCWarning(lcBridge) << __func__ << "refused language code" << langCode;
        messageStrings = QStringList(kMessageCount, QString());
        return {QString()};
    }
    const QSettings file(QString::fromLatin1(kLanguageDir) + QLatin1String("lang_") + langCode
                             + QLatin1String(".ini"),
                         QSettings::IniFormat);
    QStringList strings{text(file.value(QStringLiteral("font/family")))};
    const int total = file.value(QStringLiteral("font/total"), 0).toInt();
    for (int k = 1; k <= total; ++k)
        strings.append(text(file.value(QStringLiteral("strings/%1").arg(k))));

    messageStrings.clear();
    for (int i = 0; i < kMessageCount; ++i)
        messageStrings.append(text(file.value(QStringLiteral("msg/%1").arg(i))));
    return strings;
}
