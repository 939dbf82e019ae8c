/*
 * Turns a Qt 4.8 locale number into an English name in three steps. loadTable reads a
 * tab-separated resource that maps each number to its Qt 4.8 enumerator name. nameOf looks that
 * name up in Qt 6's QLocale meta-enum, trying a renamed spelling if the first lookup fails, and
 * QLocale then gives the display string. The table is parsed once, on first use, into a
 * function-local static that both lookups share. A name Qt 6 cannot resolve is split into words,
 * and a number missing from the table gives "Unknown".
 */
#include "locale_names.h"
#include "myqquickview.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QMetaEnum>

// The table lives in a static library: name its resource so the linker keeps it.
static void initLocaleNumbersResource()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free static function,
    // which loadTable calls before opening the file.
    Q_INIT_RESOURCE(locale_numbers);
}

namespace {

// Both maps go from a Qt 4.8 enumerator number to its name; a number that no row supplied is
// absent, and nameOf turns that into "Unknown".
struct Table
{
    QHash<int, QByteArray> languages; // Qt 4.8 number -> enumerator name
    QHash<int, QByteArray> countries;
};

// Qt 4.8 enumerators that Qt 6 spells differently. A variety is named after
// the language or country that contains it; one that Qt 6 would name by a
// narrower one (SerboCroatian is not Serbian) or that no longer exists
// (Yugoslavia) is left out and named by its own words.
const QHash<QByteArray, QByteArray> &renamedLanguages()
{
    // Built once, on the first call. nameOf reads it only after the name as written has failed in
    // Qt 6's enum.
    static const QHash<QByteArray, QByteArray> map = {
        {"CongoSwahili", "Swahili"},
        {"FijiLanguage", "Fijian"},
        {"Laothian", "Lao"},
        {"Moldavian", "Romanian"},
        {"Norwegian", "NorwegianBokmal"},
        {"Nynorsk", "NorwegianNynorsk"},
        {"Sangho", "Sango"},
        {"Sesotho", "SouthernSotho"},
        {"Setswana", "Tswana"},
        {"Singhalese", "Sinhala"},
        {"Siswati", "Swati"},
        {"Tagalog", "Filipino"},
        {"TongaLanguage", "Tongan"},
        {"Twi", "Akan"},
    };
    return map;
}

const QHash<QByteArray, QByteArray> &renamedCountries()
{
    static const QHash<QByteArray, QByteArray> map = {
        {"BruneiDarussalam", "Brunei"},
        {"FijiCountry", "Fiji"},
        {"Lao", "Laos"},
        {"LibyanArabJamahiriya", "Libya"},
        {"MetropolitanFrance", "France"},
        {"PalestinianTerritory", "PalestinianTerritories"},
        {"StHelena", "SaintHelena"},
        {"StLucia", "SaintLucia"},
        {"StPierreAndMiquelon", "SaintPierreAndMiquelon"},
        {"StVincentAndTheGrenadines", "SaintVincentAndGrenadines"},
        {"Tokelau", "TokelauTerritory"},
        {"TongaCountry", "Tonga"},
        {"Tuvalu", "TuvaluTerritory"},
        {"USVirginIslands", "UnitedStatesVirginIslands"},
        {"VietNam", "Vietnam"},
    };
    return map;
}

// Each row is kind, number and name, separated by tabs. Rows with fewer than three fields, a
// non-numeric number or a kind other than language or country are skipped. If the resource is
// missing, the warning is logged and the empty table is returned, so every later lookup gives
// "Unknown".
Table loadTable()
{
    initLocaleNumbersResource();
    Table table;
    QFile file(QStringLiteral(":/bridge/qt48-locale-numbers.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcBridge) << "locale number table missing:" << file.errorString();
        return table;
    }
    file.readLine(); // header
    while (!file.atEnd()) {
        // readLine keeps the line end; trimmed drops it, so the last field is the bare name.
        const QList<QByteArray> fields = file.readLine().trimmed().split('\t');
        if (fields.size() < 3)
            continue;
        bool ok = false;
        const int number = fields.at(1).toInt(&ok);
        if (!ok)
            continue;
        QHash<int, QByteArray> *names = fields.at(0) == "language" ? &table.languages
                                        : fields.at(0) == "country"  ? &table.countries
                                                                     : nullptr;
        // Some numbers have two names (an alias after the original): keep the first.
        if (names && !names->contains(number))
            names->insert(number, fields.at(2));
    }
    return table;
}

const Table &table()
{
    // C++ initialises a local static once, even across threads, so the resource is parsed only on
    // the first languageName or countryName call.
    static const Table loaded = loadTable();
    return loaded;
}

// "SerbiaAndMontenegro" -> "Serbia And Montenegro"
QString splitWords(const QByteArray &name)
{
    QString words;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name.at(i);
        const bool upper = c >= 'A' && c <= 'Z';
        if (i > 0 && upper) {
            const char before = name.at(i - 1);
            const bool afterLower = before >= 'a' && before <= 'z';
            const bool startsWord = i + 1 < name.size() && name.at(i + 1) >= 'a'
                                    && name.at(i + 1) <= 'z' && before >= 'A' && before <= 'Z';
            if (afterLower || startsWord)
                words += QLatin1Char(' ');
        }
        words += QLatin1Char(c);
    }
    return words;
}

// Enum is the Qt 6 QLocale enum whose QMetaEnum resolves names; toString turns a resolved value
// into QLocale's English name.
template<typename Enum, typename ToString>
QString nameOf(const QHash<int, QByteArray> &numbers,
               const QHash<QByteArray, QByteArray> &renamed, int number, ToString toString)
{
    const auto found = numbers.constFind(number);
    if (found == numbers.constEnd())
        return QStringLiteral("Unknown");
    const QMetaEnum qt6 = QMetaEnum::fromType<Enum>();
    bool ok = false;
    // keyToValue clears ok when the name is not an enumerator. The renamed spelling is then tried,
    // and ok reflects that second lookup.
    int value = qt6.keyToValue(found.value().constData(), &ok);
    if (!ok) {
        const auto newName = renamed.constFind(found.value());
        if (newName != renamed.constEnd())
            value = qt6.keyToValue(newName.value().constData(), &ok);
    }
    // Neither spelling resolved, so the Qt 4.8 name itself is split into words rather than giving
    // "Unknown".
    return ok ? toString(Enum(value)) : splitWords(found.value());
}

} // namespace

namespace Qt48Locale {

// Both public functions share table(); they differ only in which half of it they read, which
// rename map they use and which QLocale conversion they apply.
QString languageName(int qt48Number)
{
    return nameOf<QLocale::Language>(table().languages, renamedLanguages(), qt48Number,
                                     [](QLocale::Language l) { return QLocale::languageToString(l); });
}

QString countryName(int qt48Number)
{
    return nameOf<QLocale::Territory>(table().countries, renamedCountries(), qt48Number,
                                      [](QLocale::Territory t) { return QLocale::territoryToString(t); });
}

} // namespace Qt48Locale
