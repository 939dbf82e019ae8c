// Languages: naming the language files by their Qt 4.8 numbers, the interface
// strings and message texts of one file, and codes that must touch no file.
#include "work_dir.h"
#include "locale_names.h"
#include "myqquickview.h"

#include <QtTest/QtTest>

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void qt48NumbersNameTheSameLanguage_data();
    void qt48NumbersNameTheSameLanguage();
    void qt48NumbersNameTheSameCountry_data();
    void qt48NumbersNameTheSameCountry();
    void everyTableEntryHasAName();
    void languageListIsOrderedByDisplayName();
    void displayNameCarriesTheCountry_data();
    void displayNameCarriesTheCountry();
    void onlyLanguageFilesAreListed();
    void noLanguageDirectoryGivesAnEmptyMap();
    void stringsStartWithTheFontFamily();
    void missingFileGivesOneEmptyText();
    void refusedCodeTouchesNoFile_data();
    void refusedCodeTouchesNoFile();
    void textWithUnquotedCommaIsKept();
};

// Expected names: Qt 4.8's enumerator (shared table) and Qt 6's English name.
void TestLanguages::qt48NumbersNameTheSameLanguage_data()
{
    // Each row pairs a Qt 4.8 language number with the exact text Qt48Locale::languageName must
    // return. Renamed enumerators expect the newer name, so 85 gives "Norwegian Bokmal" and 115
    // gives "Filipino". Numbers that no longer exist keep a spelled-out name, as 101 does with
    // "Serbo Croatian". Anything past the last number, 234, or below zero gives "Unknown" rather
    // than an empty string.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 AnyLanguage") << 0 << "Default";
    QTest::newRow("25 Chinese") << 25 << "Chinese";
    QTest::newRow("31 English") << 31 << "English";
    QTest::newRow("42 German") << 42 << "German";
    QTest::newRow("85 Norwegian") << 85 << "Norwegian Bokmal";
    QTest::newRow("141 Nynorsk") << 141 << "Norwegian Nynorsk";
    QTest::newRow("115 Tagalog") << 115 << "Filipino";
    QTest::newRow("69 Laothian") << 69 << "Lao";
    QTest::newRow("106 Singhalese") << 106 << "Sinhala";
    QTest::newRow("132 Vietnamese") << 132 << "Vietnamese";
    QTest::newRow("68 Kurundi alias") << 68 << "Rundi";
    QTest::newRow("101 SerboCroatian, gone") << 101 << "Serbo Croatian";
    QTest::newRow("17 Bihari, gone") << 17 << "Bihari";
    QTest::newRow("234 Yangben, last") << 234 << "Yangben";
    QTest::newRow("235 beyond Qt 4.8") << 235 << "Unknown";
    QTest::newRow("negative") << -1 << "Unknown";
}

void TestLanguages::qt48NumbersNameTheSameLanguage()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    // QCOMPARE on QString is exact, so spacing and capitals in the expected name matter as much as
    // the words.
    QCOMPARE(Qt48Locale::languageName(number), name);
}

void TestLanguages::qt48NumbersNameTheSameCountry_data()
{
    // Country rows follow the same scheme as the language rows. 246 is the highest number listed
    // and 247 must fall back to "Unknown". Countries that have gone, such as 238 and 241, still
    // get their old spelled-out names.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("44 China") << 44 << "China";
    QTest::newRow("82 Germany") << 82 << "Germany";
    QTest::newRow("161 Norway") << 161 << "Norway";
    QTest::newRow("208 Taiwan") << 208 << "Taiwan";
    QTest::newRow("224 UnitedKingdom") << 224 << "United Kingdom";
    QTest::newRow("225 UnitedStates") << 225 << "United States";
    QTest::newRow("232 VietNam") << 232 << "Vietnam";
    QTest::newRow("234 USVirginIslands") << 234 << "United States Virgin Islands";
    QTest::newRow("181 StLucia") << 181 << "Saint Lucia";
    QTest::newRow("220 Tuvalu") << 220 << "Tuvalu";
    QTest::newRow("238 Yugoslavia, gone") << 238 << "Yugoslavia";
    QTest::newRow("241 SerbiaAndMontenegro, gone") << 241 << "Serbia And Montenegro";
    QTest::newRow("152 NetherlandsAntilles, gone") << 152 << "Netherlands Antilles";
    QTest::newRow("246 LatinAmericaAndTheCaribbean") << 246 << "Latin America";
    QTest::newRow("247 beyond Qt 4.8") << 247 << "Unknown";
}

void TestLanguages::qt48NumbersNameTheSameCountry()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(Qt48Locale::countryName(number), name);
}

// Every Qt 4.8 number has a name; where Qt 6 still has the enumerator, the
// name is Qt 6's for that enumerator.
void TestLanguages::everyTableEntryHasAName()
{
    // The path is joined to R5_SOURCE_DIR by string-literal concatenation at compile time, so the
    // test reads the table from the source tree. The failure message names the file that could not
    // be opened.
    QFile file(QStringLiteral(R5_SOURCE_DIR "/src/bridge/qt48-locale-numbers.tsv"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QMetaEnum languages = QMetaEnum::fromType<QLocale::Language>();
    const QMetaEnum countries = QMetaEnum::fromType<QLocale::Territory>();
    QSet<QString> seen;
    int rows = 0;
    // The first line is a header and is thrown away unread.
    file.readLine();
    while (!file.atEnd()) {
        // Each row holds three tab-separated fields: the kind, the Qt 4.8 number and the Qt 6
        // enumerator key. trimmed() removes the line ending before the split, so the third field
        // can be looked up as a key exactly.
        const QList<QByteArray> f = file.readLine().trimmed().split('\t');
        QCOMPARE(f.size(), 3);
        // Any kind other than "language" is looked up as a country.
        const bool isLanguage = f.at(0) == "language";
        const int number = f.at(1).toInt();
        const QString name = isLanguage ? Qt48Locale::languageName(number)
                                        : Qt48Locale::countryName(number);
        // Every row, aliases included, must give a real name. The failure message is the kind and
        // number of the offending row.
        QVERIFY2(!name.isEmpty() && name != QLatin1String("Unknown"),
                 qPrintable(f.at(0) + ' ' + f.at(1)));
        const QString key = QString::fromLatin1(f.at(0) + ' ' + f.at(1));
        // A kind and number seen before marks an alias row. It has already passed the name check
        // above, but it is neither counted nor compared with Qt 6 a second time.
        if (seen.contains(key))
            continue; // an alias of a number already checked
        seen.insert(key);
        ++rows;
        bool ok = false;
        // keyToValue takes a C string, hence constData(). It reports failure through ok for keys
        // that Qt 6 no longer has, and such rows need only the non-empty name checked above.
        const int qt6 = (isLanguage ? languages : countries).keyToValue(f.at(2).constData(), &ok);
        if (ok) {
            QCOMPARE(name, isLanguage ? QLocale::languageToString(QLocale::Language(qt6))
                                      : QLocale::territoryToString(QLocale::Territory(qt6)));
        }
    }
    // The threshold catches a truncated or mostly empty table. More than 450 distinct
    // kind-and-number pairs must have been seen.
    QVERIFY(rows > 450);
}

// Three shipped languages: English (031000), Chinese for China (025044) and for
// Taiwan (025208), listed by display name.
void TestLanguages::languageListIsOrderedByDisplayName()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"lang_031000.ini", "lang_025044.ini", "lang_025208.ini"})
        QVERIFY(dir.write(QStringLiteral("modules/i18n/") + QLatin1String(name), "[font]\n"));

    myQQuickView view;
    const QVariantMap map = view.chkLanguages();
    // QVariantMap sorts its keys, so this order is the order of the display names. Chinese for
    // China shows as "(Simp)" and for Taiwan as "(Trad)" instead of a country name. Each value is
    // the six-digit code taken from the file name.
    QCOMPARE(map.keys(), (QStringList{"CHINESE (Simp)", "CHINESE (Trad)", "ENGLISH"}));
    QCOMPARE(map.value("CHINESE (Simp)").toString(), QStringLiteral("025044"));
    QCOMPARE(map.value("CHINESE (Trad)").toString(), QStringLiteral("025208"));
    QCOMPARE(map.value("ENGLISH").toString(), QStringLiteral("031000"));
}

void TestLanguages::displayNameCarriesTheCountry_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    // A code is three digits of language followed by three of country: 031225 is language 31
    // (English) in country 225 (United States). Country 000 adds no suffix. Country 044 gives
    // "(Simp)" whatever the language. A code that is not digits falls back to "DEFAULT", with the
    // code itself returned unchanged.
    QTest::newRow("United States") << "lang_031225.ini" << "ENGLISH (UNITED STATES)" << "031225";
    QTest::newRow("Germany") << "lang_042082.ini" << "GERMAN (GERMANY)" << "042082";
    QTest::newRow("Chinese, any country") << "lang_025000.ini" << "CHINESE" << "025000";
    QTest::newRow("Simp only for China") << "lang_031044.ini" << "ENGLISH (Simp)" << "031044";
    QTest::newRow("renamed in Qt 6") << "lang_085161.ini" << "NORWEGIAN BOKMAL (NORWAY)" << "085161";
    QTest::newRow("gone from Qt 6") << "lang_101238.ini" << "SERBO CROATIAN (YUGOSLAVIA)" << "101238";
    QTest::newRow("not digits") << "lang_abcdef.ini" << "DEFAULT" << "abcdef";
}

void TestLanguages::displayNameCarriesTheCountry()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, code);
    WorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write("modules/i18n/" + file, "[font]\n"));

    myQQuickView view;
    QVariantMap expected;
    expected.insert(name, code);
    // Comparing the whole map checks both the name and the code, and also that there is exactly
    // one entry.
    QCOMPARE(view.chkLanguages(), expected);
}

void TestLanguages::onlyLanguageFilesAreListed()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write("modules/i18n/lang_031000.ini", "[font]\n"));
    // A trailing ".bak", a different prefix and an upper-case name must each be left out. Only the
    // plain lang_ file is listed.
    QVERIFY(dir.write("modules/i18n/lang_042000.ini.bak", "[font]\n"));
    QVERIFY(dir.write("modules/i18n/strings_025044.ini", "[font]\n"));
    // Could not be opened by its code here, where file names are case-sensitive.
    QVERIFY(dir.write("modules/i18n/LANG_025208.INI", "[font]\n"));

    myQQuickView view;
    QCOMPARE(view.chkLanguages().keys(), QStringList{"ENGLISH"});
}

void TestLanguages::noLanguageDirectoryGivesAnEmptyMap()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    myQQuickView view;
    // A working directory with no modules/i18n at all must give an empty map, not an error.
    QVERIFY(view.chkLanguages().isEmpty());
}

void TestLanguages::stringsStartWithTheFontFamily()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    // total=3 limits the strings to keys 1 to 3, so key 4 is never read. The [msg] keys 0 to 3
    // fill the first four message texts. The written "\\n" is a backslash followed by n, which
    // must come back as a real newline. The non-ASCII bytes are UTF-8 and must be decoded as such.
    QVERIFY(dir.write("modules/i18n/lang_042000.ini",
                      "[font]\nfamily=DejaVu Sans\ntotal=3\n[strings]\n1=OPTIONEN\n2=ZYKLUS\n"
                      "3=T\xc3\x96N\n4=not counted\n[msg]\n0=Makro zu lang\n1=Zu lang.\n"
                      "2=Hintergrundbild\n3=Nicht lesbar:\\n\n"));
    myQQuickView view;
    // messageStrings stays empty until getGlobalStrings has loaded a file.
    QVERIFY(view.messageStrings.isEmpty());

    // The result is the font family first, then strings 1 to total, so it holds total + 1 entries.
    QCOMPARE(view.getGlobalStrings("042000"),
             (QStringList{"DejaVu Sans", "OPTIONEN", "ZYKLUS", QString::fromUtf8("T\xc3\x96N")}));
    // messageStrings always has six entries. Those the file does not provide, indexes 4 and 5
    // here, are empty strings.
    QCOMPARE(view.messageStrings,
             (QStringList{"Makro zu lang", "Zu lang.", "Hintergrundbild", "Nicht lesbar:\n", "", ""}));

    // A file without messages replaces them with empty texts; a missing string is empty.
    QVERIFY(dir.write("modules/i18n/lang_031000.ini", "[font]\nfamily=Arial\ntotal=2\n"
                                                      "[strings]\n2=LOOP\n"));
    // With total=2 and only key 2 present, string 1 is empty but keeps its place, so "LOOP" stays
    // at index 2.
    QCOMPARE(view.getGlobalStrings("031000"), (QStringList{"Arial", "", "LOOP"}));
    // Messages loaded from the German file are not kept once a file without a [msg] section is
    // read.
    QCOMPARE(view.messageStrings, QStringList(6, QString()));
}

void TestLanguages::missingFileGivesOneEmptyText()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    // This file has only messages and no [font] or [strings] sections.
    QVERIFY(dir.write("modules/i18n/lang_031000.ini", "[msg]\n0=a\n1=b\n2=c\n3=d\n"));
    myQQuickView view;
    view.getGlobalStrings("031000");
    QCOMPARE(view.messageStrings, (QStringList{"a", "b", "c", "d", "", ""}));

    // An absent file gives a list with one empty string in place of the family. It also resets the
    // messages loaded just before.
    QCOMPARE(view.getGlobalStrings("099000"), QStringList{QString()});
    QCOMPARE(view.messageStrings, QStringList(6, QString()));
    // Asking for an absent language must not create its file.
    QVERIFY(!QFile::exists(dir.path("modules/i18n/lang_099000.ini")));
}

// Each code would reach a planted file if it were used in the path.
void TestLanguages::refusedCodeTouchesNoFile_data()
{
    // Each planted path is where the code would lead if it were pasted between "lang_" and ".ini".
    // For example, "x/y" becomes directory lang_x with file y.ini, and ".." becomes the file
    // lang_...ini. The backslash row is a single file name wherever the backslash is not a
    // separator.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("planted");
    QTest::newRow("parent directory") << "../secret" << "modules/i18n/lang_../secret.ini";
    QTest::newRow("sub-directory") << "x/y" << "modules/i18n/lang_x/y.ini";
    QTest::newRow("dots") << ".." << "modules/i18n/lang_...ini";
    QTest::newRow("backslash") << "x\\y" << "modules/i18n/lang_x\\y.ini";
    QTest::newRow("empty") << "" << "modules/i18n/lang_.ini";
    QTest::newRow("leading slash") << "/../x" << "modules/i18n/x.ini";
}

void TestLanguages::refusedCodeTouchesNoFile()
{
    QFETCH(QString, code);
    QFETCH(QString, planted);
    WorkDir dir;
    QVERIFY(dir.isValid());
    // This empty lang_ directory lets "lang_/../x.ini" resolve on the file system. Without it, the
    // leading-slash row would have no real file to reach.
    QVERIFY(dir.mkdir("modules/i18n/lang_"));
    QVERIFY(dir.write(planted, "[font]\nfamily=LEAK\ntotal=1\n[strings]\n1=LEAK\n[msg]\n0=LEAK\n"));
    QVERIFY(dir.write("modules/i18n/lang_031000.ini", "[msg]\n0=a\n1=b\n2=c\n3=d\n"));
    // The planted file's bytes are captured before the view runs, so the final comparison shows
    // the file was neither rewritten nor emptied.
    const QByteArray before = [&] {
        QFile f(dir.path(planted));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    myQQuickView view;
    // A valid file is loaded first so messageStrings is full. The check afterwards then proves
    // that a refused code also clears the messages.
    view.getGlobalStrings("031000");
    // A refused code behaves exactly like a missing file and gives a single empty string.
    QCOMPARE(view.getGlobalStrings(code), QStringList{QString()});
    QCOMPARE(view.messageStrings, QStringList(6, QString()));
    QFile f(dir.path(planted));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// An unquoted comma makes the INI reader split a text into a list.
void TestLanguages::textWithUnquotedCommaIsKept()
{
    WorkDir dir;
    // The strings entry and the message both contain an unquoted comma and space. Both must come
    // back as one text with the comma kept, not as a list or only its first part. The message uses
    // only key 1, so it is read back at index 1.
    QVERIFY(dir.write("modules/i18n/lang_031000.ini",
                      "[font]\nfamily=Arial\ntotal=1\n[strings]\n1=PLAY, PAUSE\n"
                      "[msg]\n1=Too long, cut.\n"));
    myQQuickView view;
    QCOMPARE(view.getGlobalStrings("031000"), (QStringList{"Arial", "PLAY, PAUSE"}));
    QCOMPARE(view.messageStrings.value(1), QStringLiteral("Too long, cut."));
}

QTEST_MAIN(TestLanguages)
#include "tst_bridge_languages.moc"
