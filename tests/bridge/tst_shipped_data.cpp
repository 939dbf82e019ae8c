// The data files shipped in modules/setting and modules/i18n: read through the
// bridge the way the program reads them, and checked against the key page's
// geometry (cap sizes, the keyboard area), the HID usage tables and each other.
#include "definition_tables.h"
#include "macro_library.h"
#include "myqquickview.h"
#include "virtual_keyboard.h"
#include "work_dir.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

#include <cmath>

namespace {

// The build supplies R5_SOURCE_DIR; the shipped files are read there, while the tests change only
// the copies made in init.
const QString kSource = QStringLiteral(R5_SOURCE_DIR "/modules");

// Cap shapes by keyType, in key units (width, height); one unit is 31 px and a
// cap leaves a 2 px gap.
const QHash<int, QPair<double, double>> kCapUnits = {
    {1, {1.0, 1}}, {2, {1.25, 1}}, {3, {1.5, 1}},  {4, {1.75, 1}}, {5, {2.0, 1}},
    {6, {2.25, 1}}, {7, {2.75, 1}}, {8, {6.25, 1}}, {9, {1.0, 2}},
};
// One unit is 31 px less a 2 px gap: 1.25 units gives lround(38.75) - 2 = 37 px, 6.25 units gives
// 194 - 2 = 192 px, and a two-unit height gives 60 px.
int capPixels(double units) { return int(std::lround(units * 31)) - 2; }

// The key page's keyboard area.
constexpr int kAreaWidth = 715, kAreaHeight = 300;

// Fields follow the order of each key's six entries in loadHWDef's list; x and y are pixel offsets
// in the key area.
struct Key
{
    int x, y, keyType;
    QString label;
    int matrix;
    uint code;
    QRect rect() const
    {
        // A keyType missing from kCapUnits yields the pair (0, 0) and so sides of -2 px, which is
        // why keysFitTheKeyAreaWithoutOverlap checks the type before using rect.
        const auto units = kCapUnits.value(keyType);
        return QRect(x, y, capPixels(units.first), capPixels(units.second));
    }
};

// HID keyboard usages of a full-size ANSI board (104 keys).
QSet<uint> ansi104()
{
    // 46 codes from 0x04 to 0x31, 49 from 0x33 to 0x63, Application, and 8 modifiers make 104;
    // 0x32 and 0x64 are left out.
    QSet<uint> codes;
    for (uint c = 0x04; c <= 0x31; ++c) // letters, digits, Enter ... backslash
        codes.insert(c);
    for (uint c = 0x33; c <= 0x63; ++c) // semicolon ... keypad full stop
        codes.insert(c);
    codes.insert(0x65); // Application
    for (uint c = 0xE0; c <= 0xE7; ++c) // modifiers
        codes.insert(c);
    return codes;
}

// The default interface strings 1 ... 122, with the one that labels the
// back-lighting page named after that page.
const QStringList kEnglish = {
    "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS", "DIRECTION", "PAINTING", "EFFECTS",
    "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3", "USER DEFINE 4", "USER DEFINE 5",
    "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN", "MARQUEE", "RIPPLE",
    "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE",
    "SPOTLIGHT", "ROTATION", "SKIN", "SOUND", "ANIMATED", "LANGUAGE", "BACKGROUND", "ON",
    "OFF", "TEXT", "SIZE", "COLOR", "BRIGHTNESS", "NORMAL", "LARGER", "SKIN 1", "SKIN 2",
    "SKIN 3", "SKIN 4", "SKIN 5", "MACRO", "ACTION", "KEYBOARD", "MOUSE", "MEDIA",
    "COMBO KEY", "MACRO", "LEFT", "RIGHT", "MIDDLE", "B4", "B5", "NEXT TRACK",
    "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP", "VOLUME DOWN",
    "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH", "WWW HOME",
    "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES", "KEY", "MACRO",
    "COLOR", "RESET", "CANCEL", "GAMING MODE", "DELETE", "CUT", "PASTE", "COPY", "LOAD",
    "SAVE", "BACKLIGHTING", "LED POWER ON", "TWINKLING", "GLIDING", "FINGER MOVING",
    "VERTICAL FLIPPING", "YO-YO", "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH", "NORMAL PLAY",
    "TIMES", "ALWAYS REPEAT", "REPEAT ON PRESSED", "POLLING RATE", "CURSOR SPEED",
    "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED", "DPI LEVEL", "DPI INDICATOR LED",
    "DEFAULT", "APPLY", "SCROLL SWAP", "SCROLL UP", "SCROLL DOWN", "LED CONTROL", "RENAME",
    "ALL RESET", "ALL SAVE", "RECORD DELAYS", "FIRMWARE", "NO KEYBOARD CONNECTED",
    "KEYBOARD FOUND BUT NOT PERMITTED",
    "INSTALL THE UDEV RULE 70-r5-keyboard.rules (SEE README), THEN REPLUG IT",
    "CHOOSE A MACRO FROM THE LIST", "EMPTY: RECORD OR ADD ACTIONS",
    "TICK GAMING MODE TO CHANGE KEYS"};
// Must equal the number of entries in kEnglish, since englishFileMatchesTheDefaultStrings compares
// the whole list.
constexpr int kStringCount = 122;

bool copyTree(const QString &from, const QString &to)
{
    // Copies only the files directly inside from, not subfolders, and fails on the first copy that
    // fails, including when the target already exists, since QFile::copy does not overwrite.
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files)) {
        if (!QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName()))
            return false;
    }
    return true;
}

// key -> raw value text of an INI file, comments and blank lines skipped.
QMap<QString, QString> rawValues(const QString &path)
{
    // Keys are "group/key" with the value text exactly as written, so quoting and escapes are
    // compared literally; a line without '=' gets the whole line as both key and value, since
    // indexOf returns -1.
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QString group;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            group = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        values.insert(group + QLatin1Char('/') + line.left(eq), line.mid(eq + 1));
    }
    return values;
}

QStringList shippedFiles()
{
    // Paths are relative to modules, e.g. "setting/HWDef.bin".
    QStringList files;
    for (const QString &dir : {QStringLiteral("setting"), QStringLiteral("i18n"), QStringLiteral("macro")}) {
        for (const QString &name : QDir(kSource + QLatin1Char('/') + dir).entryList(QDir::Files))
            files << dir + QLatin1Char('/') + name;
    }
    return files;
}

QList<int> numbers(const QVariant &value, bool *allNumbers)
{
    QList<int> out;
    *allNumbers = true;
    // A missing number enters the list as 0 and clears allNumbers, so a caller must check the flag
    // before trusting the values.
    for (const QVariant &v : settingsList(value)) {
        bool ok = false;
        out << v.toString().toInt(&ok);
        *allNumbers = *allNumbers && ok;
    }
    return out;
}

} // namespace

class TestShippedData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filesAreWrittenAsQSettingsWrites_data();
    void filesAreWrittenAsQSettingsWrites();
    void countsFitTheKeyboard();
    void macrosShipOnePerSlotAsInitMacroIniMakesThem();
    void keysAreAFullSizeBoardWithFn();
    void keysFitTheKeyAreaWithoutOverlap();
    void keyLabelsAndCodesAgreeWithKeyNames();
    void keyNamesAreUniqueAndEncodeInMacros();
    void profilesHoldEveryKeysOwnCode_data();
    void profilesHoldEveryKeysOwnCode();
    void applicationSettingsHold32Entries_data();
    void applicationSettingsHold32Entries();
    void languageFilesHoldEveryString_data();
    void languageFilesHoldEveryString();
    void englishFileMatchesTheDefaultStrings();
    void languagesAreListedInTheirOrder();

private:
    WorkDir *dir = nullptr;
};

void TestShippedData::init()
{
    dir = new WorkDir;
    QVERIFY(dir->isValid());
    QVERIFY(copyTree(kSource + "/setting", dir->path("modules/setting")));
    QVERIFY(copyTree(kSource + "/i18n", dir->path("modules/i18n")));
    QVERIFY(copyTree(kSource + "/macro", dir->path("modules/macro")));
}

void TestShippedData::cleanup()
{
    delete dir;
    dir = nullptr;
}

void TestShippedData::filesAreWrittenAsQSettingsWrites_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = shippedFiles();
    // At least ten shipped files are expected, so an empty or wrong source folder fails here
    // rather than giving no rows.
    QVERIFY(files.size() >= 10);
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

// Read each file and write what was read with QSettings: every value must come
// out as the file has it (quoting, escapes, list separators).
void TestShippedData::filesAreWrittenAsQSettingsWrites()
{
    QFETCH(QString, file);
    const QString shipped = dir->path("modules/" + file);
    const QString rewritten = dir->path("rewritten.ini");
    {
        // The block ends both QSettings objects before rawValues reads the rewritten file; sync is
        // also called so a write error shows in status.
        QSettings in(shipped, QSettings::IniFormat);
        QCOMPARE(in.status(), QSettings::NoError);
        QSettings out(rewritten, QSettings::IniFormat);
        for (const QString &key : in.allKeys())
            out.setValue(key, in.value(key));
        out.sync();
        QCOMPARE(out.status(), QSettings::NoError);
    }
    const QMap<QString, QString> expected = rawValues(rewritten);
    const QMap<QString, QString> actual = rawValues(shipped);
    QVERIFY(!actual.isEmpty());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(actual.value(it.key()), it.value());
    // A key in the shipped file that QSettings could not read back would be missing from the
    // rewritten keys and make the lists differ.
    QCOMPARE(actual.keys(), expected.keys()); // no key twice, none unreadable
}

void TestShippedData::countsFitTheKeyboard()
{
    myQQuickView view;
    QCOMPARE(int(view.kbLayoutType), 0);
    QVERIFY(view.maxProfile >= 3);
    QVERIFY(view.maxProfile <= r5sim::kProfileCount);
    QCOMPARE(view.profileSettings.size(), int(view.maxProfile));
    // Saving re-sends slots 0 to 16: exactly the keyboard's slots.
    QCOMPARE(int(view.maxMacro), MacroLibrary::kLastUploadSlot + 1);
    // The comment's slots 0 to 16 make 17, which must be both the upload range plus one and the
    // simulator's slot count.
    QCOMPARE(int(view.maxMacro), r5sim::kMacroSlots);
    for (int n = 1; n <= view.maxProfile; ++n)
        QVERIFY2(QFile::exists(dir->path(QStringLiteral("modules/setting/p%1.bin").arg(n))),
                 qPrintable(QString::number(n)));
}

// A new user has a macro for every slot, so the key assignment page can bind
// keys to macros at once; initMacroIni at start would find nothing to change.
void TestShippedData::macrosShipOnePerSlotAsInitMacroIniMakesThem()
{
    myQQuickView view;
    QVERIFY(view.maxMacro > 0);
    const QStringList names = view.getMacroIniNames();
    QCOMPARE(names.size(), int(view.maxMacro));
    for (int slot = 0; slot < view.maxMacro; ++slot) {
        // Slot 0 gives "Macro. 001": the number is padded to three digits with zeros.
        const QString name = QStringLiteral("Macro. %1").arg(slot + 1, 3, 10, QLatin1Char('0'));
        QCOMPARE(names.at(slot), name + ".bin");
        // Each shipped macro is expected bound to its own slot with the second entry 1, and to
        // hold no lines.
        QCOMPARE(view.loadMacroIniConfig(name), (QVariantList{slot, 1}));
        QCOMPARE(view.loadMacroIni(name), QStringList());
        const QSettings file(dir->path("modules/macro/" + name + ".bin"), QSettings::IniFormat);
        QCOMPARE(file.value("config/did").toInt(), -1);
        QCOMPARE(file.value("config/total").toInt(), 0);
    }

    auto contents = [this] {
        QMap<QString, QByteArray> files;
        const QDir macros(dir->path("modules/macro"));
        for (const QString &entry : macros.entryList(QDir::Files)) {
            QFile file(macros.filePath(entry));
            files.insert(entry, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    };
    const QMap<QString, QByteArray> before = contents();
    // Asking initMacroIni for every slot must leave each file's bytes as they were.
    view.initMacroIni(view.maxMacro);
    QCOMPARE(contents(), before);
}

static QList<Key> shippedKeys(myQQuickView &view, int *totalFW)
{
    // The list is the key count, the firmware position count, then six entries per key: x, y,
    // keyType, label, matrix and code.
    const QVariantList list = view.loadHWDef();
    QList<Key> keys;
    if (list.size() < 2)
        return keys;
    *totalFW = list.at(1).toInt();
    // The bound on the list size stops a count larger than the entries from reading past the end.
    for (int j = 0; j < list.at(0).toInt() && 2 + 6 * j + 5 < list.size(); ++j) {
        const int b = 2 + 6 * j;
        keys.append({list.at(b).toInt(), list.at(b + 1).toInt(), list.at(b + 2).toInt(),
                     list.at(b + 3).toString(), list.at(b + 4).toInt(), list.at(b + 5).toUInt()});
    }
    return keys;
}

void TestShippedData::keysAreAFullSizeBoardWithFn()
{
    myQQuickView view;
    int totalFW = 0;
    const QList<Key> keys = shippedKeys(view, &totalFW);
    // 105 keys at six entries each plus the two leading entries give 632.
    QCOMPARE(view.loadHWDef().size(), 2 + 6 * 105);
    QCOMPARE(keys.size(), 105);
    QCOMPARE(totalFW, 128); // the key matrix upload takes 128 positions

    QSet<int> matrix;
    QSet<uint> codes;
    int fn = 0;
    for (const Key &key : keys) {
        QVERIFY2(key.matrix >= 0 && key.matrix < 128, qPrintable(key.label));
        QVERIFY2(!matrix.contains(key.matrix), qPrintable(key.label));
        matrix.insert(key.matrix);
        // Code 0 marks the Fn key, which has no HID code; it is the one such key and sits at
        // matrix 89.
        if (key.code == 0) {
            ++fn;
            QCOMPARE(key.matrix, 89);
        } else {
            QVERIFY2(!codes.contains(key.code), qPrintable(key.label));
            codes.insert(key.code);
        }
        QVERIFY2(!key.label.trimmed().isEmpty(), qPrintable(QString::number(key.matrix)));
    }
    QCOMPARE(fn, 1);
    // The 104 distinct codes plus Fn account for all 105 keys.
    QCOMPARE(codes, ansi104());
}

void TestShippedData::keysFitTheKeyAreaWithoutOverlap()
{
    myQQuickView view;
    int totalFW = 0;
    const QList<Key> keys = shippedKeys(view, &totalFW);
    QVERIFY(!keys.isEmpty());
    for (const Key &key : keys) {
        QVERIFY2(kCapUnits.contains(key.keyType), qPrintable(key.label));
        const QRect r = key.rect();
        QVERIFY2(r.left() >= 0 && r.top() >= 0 && r.right() < kAreaWidth
                     && r.bottom() < kAreaHeight,
                 qPrintable(key.label));
    }
    // With the 2 px gap, caps 31 px apart do not touch: a cap at x = 0 that is 29 px wide ends at
    // 28, and the next starts at 31.
    for (int a = 0; a < keys.size(); ++a) {
        for (int b = a + 1; b < keys.size(); ++b) {
            QVERIFY2(!keys.at(a).rect().intersects(keys.at(b).rect()),
                     qPrintable(keys.at(a).label + " / " + keys.at(b).label));
        }
    }
    // Rows of the board: six distinct tops for the one-unit-high keys.
    QSet<int> tops;
    for (const Key &key : keys)
        tops.insert(key.y);
    QCOMPARE(tops.size(), 6);
}

// A label that is a key name must name the key's own code, so that the key
// page's key box and the key agree; every code sent has a name.
void TestShippedData::keyLabelsAndCodesAgreeWithKeyNames()
{
    myQQuickView view;
    // Maps each key name to its code; the set built from it holds every code that has a name.
    const QHash<QString, uchar> names = buildKeyNameMap();
    QSet<uint> named;
    for (uchar code : names)
        named.insert(code);
    int totalFW = 0;
    for (const Key &key : shippedKeys(view, &totalFW)) {
        // Fn is skipped because code 0 has no name to match.
        if (key.code != 0)
            QVERIFY2(named.contains(key.code), qPrintable(key.label));
        if (names.contains(key.label))
            QVERIFY2(names.value(key.label) == key.code, qPrintable(key.label));
    }
}

void TestShippedData::keyNamesAreUniqueAndEncodeInMacros()
{
    myQQuickView view;
    const QVariantList names = view.loadUsbStr();
    const QVariantList codes = view.loadUsbCode();
    QCOMPARE(names.size(), codes.size());

    // Every key a keyboard of this kind can send, and the mouse buttons.
    QSet<uint> expected = ansi104();
    // 0x32 and 0x64 are the extra ISO keys, 0x67 is keypad = and 0x85 is keypad comma, per the
    // comment.
    for (uint c : {0x32u, 0x64u, 0x67u, 0x85u}) // ISO keys, keypad = and ,
        expected.insert(c);
    for (uint c = 0x68; c <= 0x73; ++c) // F13-F24
        expected.insert(c);
    for (uint c = 0x87; c <= 0x98; ++c) // International1-9, LANG1-9
        expected.insert(c);
    const QHash<QString, uint> mouse = {
        {"MS-L", 0xF0}, {"MS-R", 0xF1}, {"MS-M", 0xF2}, {"MS-B4", 0xF3}, {"MS-B5", 0xF4}};

    // A name ending in a bracketed word would look like a macro line's action, such as "[Down]".
    const QRegularExpression command(QStringLiteral("\\[\\w+\\]$"));
    QSet<QString> seenNames;
    QSet<uint> seenCodes;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).toString();
        bool ok = false;
        const uint code = codes.at(i).toString().toUInt(&ok);
        // Each code must be a number from 1 to 255, so it fits the one byte a macro line carries.
        QVERIFY2(ok && code > 0 && code < 256, qPrintable(name));
        QVERIFY2(!name.isEmpty() && name == name.trimmed(), qPrintable(name));
        QVERIFY2(!command.match(name).hasMatch(), qPrintable(name));
        QVERIFY2(!seenNames.contains(name), qPrintable(name));
        QVERIFY2(!seenCodes.contains(code), qPrintable(name));
        seenNames.insert(name);
        seenCodes.insert(code);
        if (mouse.contains(name))
            QCOMPARE(code, mouse.value(name));
    }
    for (uint code : expected)
        QVERIFY2(seenCodes.contains(code), qPrintable(QString::number(code, 16)));
    for (auto it = mouse.cbegin(); it != mouse.cend(); ++it)
        QVERIFY2(seenNames.contains(it.key()), qPrintable(it.key()));

    // Each name works as the value of a macro line.
    view.keyNameMap = buildKeyNameMap();
    // For every name the Down and Up lines must encode to the same eight bytes except for the code
    // at positions 3 and 5, so the name alone picks the byte sent.
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).toString();
        const uchar code = uchar(codes.at(i).toUInt());
        QCOMPARE(view.macroIncode({name + "    [Down]", name + "      [Up]"}),
                 (QList<uchar>{0x00, 0x01, 0x01, code, 0x81, code, 0x00, 0x00}));
    }
}

void TestShippedData::profilesHoldEveryKeysOwnCode_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pD.bin") << "pD.bin";
    // Read from the source, because the _data function runs before init has made the copies.
    const QSettings hw(kSource + "/setting/HWDef.bin", QSettings::IniFormat);
    const int profiles = hw.value("common/maxProfile").toInt();
    QVERIFY(profiles > 0);
    for (int n = 1; n <= profiles; ++n)
        QTest::newRow(qPrintable(QStringLiteral("p%1.bin").arg(n))) << QStringLiteral("p%1.bin").arg(n);
}

void TestShippedData::profilesHoldEveryKeysOwnCode()
{
    QFETCH(QString, file);
    myQQuickView view;
    int totalFW = 0;
    QHash<int, uint> defaults;
    for (const Key &key : shippedKeys(view, &totalFW))
        defaults.insert(key.matrix, key.code);
    QVERIFY(!defaults.isEmpty());

    const QSettings profile(dir->path("modules/setting/" + file), QSettings::IniFormat);
    QCOMPARE(profile.status(), QSettings::NoError);
    bool ok = false;
    // Each of the 128 positions holds the code as a low and a high byte, e.g. code 0x04 gives [4,
    // 0]; positions with no key, and Fn, give [0, 0].
    for (int m = 0; m < 128; ++m) {
        const QVariant value = profile.value(QStringLiteral("keydefine0/%1").arg(m));
        QVERIFY2(value.isValid(), qPrintable(QString::number(m)));
        const QList<int> pair = numbers(value, &ok);
        QVERIFY2(ok, qPrintable(QString::number(m)));
        const uint code = defaults.value(m, 0);
        QCOMPARE(pair, (QList<int>{int(code & 0xFF), int(code >> 8)}));
    }
    // Only the first layer is shipped.
    QCOMPARE(profile.childGroups().contains("keydefine1"), false);

    const QList<int> led = numbers(profile.value("color/ledType"), &ok);
    QVERIFY(ok);
    QCOMPARE(led.size(), 7);
    // The first LED entry may be 0 to 11 or 0x33 to 0x37; the other six each have their own range.
    QVERIFY((led[0] >= 0 && led[0] <= 11) || (led[0] >= 0x33 && led[0] <= 0x37));
    QVERIFY(led[1] >= 0 && led[1] <= 63);
    QVERIFY(led[2] >= 0 && led[2] <= 7);
    QVERIFY(led[3] >= 0 && led[3] <= 1);
    QVERIFY(led[4] >= 0 && led[4] <= 7);
    QVERIFY(led[5] >= 0 && led[5] <= 255);
    QVERIFY(led[6] >= 0 && led[6] <= 255);

    const QList<int> palette = numbers(profile.value("color/color"), &ok);
    QVERIFY(ok);
    QCOMPARE(palette.size(), 21);
    for (int v : palette)
        QVERIFY(v >= 0 && v <= 255);

    // Pictures are optional, but one that is present must have 512 numbers, four for each of the
    // 128 positions.
    for (int k = 0; k < 5; ++k) {
        const QVariant picture = profile.value(QStringLiteral("userPicture/%1").arg(k));
        if (picture.isValid()) {
            QCOMPARE(numbers(picture, &ok).size(), 512);
            QVERIFY(ok);
        }
    }
}

void TestShippedData::applicationSettingsHold32Entries_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("apConfigD.bin") << "apConfigD.bin";
    QTest::newRow("apConfig.bin") << "apConfig.bin";
}

void TestShippedData::applicationSettingsHold32Entries()
{
    QFETCH(QString, file);
    // The view's reader sees apConfig.bin: put the file under test there.
    QFile::remove(dir->path("modules/setting/apConfig.bin"));
    // The old file is removed first because QFile::copy does not overwrite, even when the file
    // under test is apConfig.bin itself.
    QVERIFY(QFile::copy(kSource + "/setting/" + file, dir->path("modules/setting/apConfig.bin")));
    myQQuickView view;
    const QVariantList list = view.loadApConfig();
    QCOMPARE(list.size(), 32);

    bool ok = false;
    // Each call sets ok as a side effect, so every check of ok comes after its number call; &&
    // evaluates left to right, which keeps that order.
    auto number = [&](int i) { return list.at(i).toString().toInt(&ok); };
    QCOMPARE(number(0), 1);
    QVERIFY(ok);
    QVERIFY(number(1) >= 1 && ok); // skin
    QCOMPARE(number(2), 1);        // sound off
    QVERIFY(number(3) == 0 || number(3) == 1);
    QCOMPARE(list.at(5).toString(), QStringLiteral("false"));
    QCOMPARE(list.at(6).toString(), QString());
    QVERIFY(number(7) == 0 || number(7) == 1);
    for (int i = 8; i <= 28; ++i)
        QVERIFY2(number(i) >= 0 && number(i) <= 255 && ok, qPrintable(QString::number(i)));
    QVERIFY(number(29) >= 0 && number(29) <= 6 && ok);
    QVERIFY(number(30) >= 0 && number(30) <= 7 && ok);
    QVERIFY(list.at(31).toString().startsWith(QLatin1String("https://")));

    // The language position picks English among the shipped languages.
    const QStringList languages = view.chkLanguages().keys();
    // chkLanguages returns a map sorted by name, so entry 4 is an index into the sorted names:
    // with the four shipped languages English is index 2.
    const int language = number(4);
    QVERIFY(ok && language >= 0 && language < languages.size());
    QCOMPARE(languages.at(language), QStringLiteral("ENGLISH"));

    QCOMPARE(view.appSettings->value("common/name").toString(), QStringLiteral("R5 Studio"));
    const QStringList products = view.appSettings->value("common/product_name").toStringList();
    QCOMPARE(products.size(), 1); // one row in the device table
    QVERIFY(!products.at(0).isEmpty());
}

void TestShippedData::languageFilesHoldEveryString_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("English") << "031000";
    QTest::newRow("German") << "042000";
    QTest::newRow("Chinese (China)") << "025044";
    QTest::newRow("Chinese (Taiwan)") << "025208";
}

void TestShippedData::languageFilesHoldEveryString()
{
    QFETCH(QString, code);
    const QString path = dir->path("modules/i18n/lang_" + code + ".ini");
    QVERIFY(QFile::exists(path));
    const QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.status(), QSettings::NoError);
    QCOMPARE(file.value("font/total").toInt(), kStringCount);
    // Every text is one text: an unquoted comma would make it a list.
    auto single = [&](const QString &key) {
        // An unquoted comma would make QSettings return a list, so the value must be a single
        // non-blank QString.
        const QVariant v = file.value(key);
        return v.metaType().id() == QMetaType::QString && !v.toString().trimmed().isEmpty();
    };
    QVERIFY(single("font/family"));
    for (int k = 1; k <= kStringCount; ++k)
        QVERIFY2(single(QStringLiteral("strings/%1").arg(k)), qPrintable(QString::number(k)));
    for (int i = 0; i < 6; ++i)
        QVERIFY2(single(QStringLiteral("msg/%1").arg(i)), qPrintable(QString::number(i)));
    // Messages stop at index 5, and the file has just the three groups font, strings and msg with
    // no loose keys.
    QCOMPARE(file.value("msg/6"), QVariant());
    QCOMPARE(file.childKeys().size() + file.childGroups().size(), 3); // font, strings, msg

    myQQuickView view;
    const QStringList strings = view.getGlobalStrings(code);
    // Index 0 is the font family followed by strings 1 to 122, so 123 entries.
    QCOMPARE(strings.size(), kStringCount + 1);
    QCOMPARE(view.messageStrings.size(), 6);
    if (code != QLatin1String("031000")) {
        // Translated: most strings differ from the English ones.
        const QSettings english(dir->path("modules/i18n/lang_031000.ini"), QSettings::IniFormat);
        // Counts the translated strings that still equal the English ones; fewer than 15 of 122
        // may match, while all six messages must differ.
        int same = 0;
        for (int k = 1; k <= kStringCount; ++k)
            same += strings.at(k) == english.value(QStringLiteral("strings/%1").arg(k)).toString();
        QVERIFY2(same < 15, qPrintable(QString::number(same)));
        for (int i = 0; i < 6; ++i)
            QVERIFY2(view.messageStrings.at(i) != english.value(QStringLiteral("msg/%1").arg(i)).toString(),
                     qPrintable(QString::number(i)));
    }
}

void TestShippedData::englishFileMatchesTheDefaultStrings()
{
    myQQuickView view;
    const QStringList strings = view.getGlobalStrings("031000");
    // Entry 0 is the font family from the English file, and the rest must equal kEnglish in order.
    QCOMPARE(strings.value(0), QStringLiteral("Arial"));
    QCOMPARE(strings.mid(1), kEnglish);
    for (const QString &message : view.messageStrings)
        QVERIFY(!message.isEmpty());
}

void TestShippedData::languagesAreListedInTheirOrder()
{
    myQQuickView view;
    QVariantMap expected;
    // QVariantMap sorts by name, and the comparison covers both the names and their language
    // codes.
    expected.insert("CHINESE (Simp)", "025044");
    expected.insert("CHINESE (Trad)", "025208");
    expected.insert("ENGLISH", "031000");
    expected.insert("GERMAN", "042000");
    QCOMPARE(view.chkLanguages(), expected);
}

QTEST_MAIN(TestShippedData)
#include "tst_shipped_data.moc"
