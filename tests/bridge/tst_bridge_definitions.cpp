// Definition tables: the hardware list handed to the scene, the key-name lists
// and map, the counts read at construction, and a profile's key assignments.
#include "definition_tables.h"
#include "work_dir.h"
#include "myqquickview.h"

#include <QtTest/QtTest>

namespace {

// Each element with its kind, so that 41 and "41" differ.
QStringList typed(const QVariantList &list)
{
    // Tags each value with its kind: "n:" for Int and UInt, "s:" for QString, and "?type:"
    // otherwise, so that a number read back as a double or as text no longer matches.
    QStringList out;
    for (const QVariant &v : list) {
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
            out << QStringLiteral("n:") + v.toString();
            break;
        case QMetaType::QString:
            out << QStringLiteral("s:") + v.toString();
            break;
        default:
            out << QStringLiteral("?%1:%2").arg(v.typeName(), v.toString());
        }
    }
    return out;
}

// Compares by text only, where the kind of value does not matter.
QStringList texts(const QVariantList &list)
{
    QStringList out;
    for (const QVariant &v : list)
        out << v.toString();
    return out;
}

} // namespace

class TestDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void hardwareListFollowsTheFile_data();
    void hardwareListFollowsTheFile();
    void macroCountIsClampedTo255_data();
    void macroCountIsClampedTo255();
    void keyCodeListsAreReturnedAsStored_data();
    void keyCodeListsAreReturnedAsStored();
    void keyNameMapPairsTheCommonPrefix_data();
    void keyNameMapPairsTheCommonPrefix();
    void keydefineReadsTheCurrentProfile_data();
    void keydefineReadsTheCurrentProfile();
    void keydefineSeesValuesWrittenThisRun();
    void keydefineWithoutProfileIsEmpty();
};

void TestDefinitions::hardwareListFollowsTheFile_data()
{
    QTest::addColumn<QByteArray>("hwdef"); // nothing written when empty
    QTest::addColumn<QStringList>("expected");

    // A layout of two keys (Esc and F1, cap type 1, matrix 0 and 1, USB codes
    // 41 and 58) on a keyboard with 128 firmware positions.
    QTest::newRow("two keys")
        << QByteArray("[0]\ntotal_HW=2\ntotal_FW=128\n1=10, 20, 1, Esc, 0, 41\n"
                      "2=40, 20, 1, F1, 1, 58\n")
        << QStringList{"n:2", "n:128", "n:10", "n:20", "n:1", "s:Esc", "n:0", "n:41",
                       "n:40", "n:20", "n:1", "s:F1", "n:1", "n:58"};
    // Without the file, both counts are 0 and no keys follow.
    QTest::newRow("missing file") << QByteArray() << QStringList{"n:0", "n:0"};
    // The layout type defaults to 0, so a file that has only section [1] gives nothing.
    QTest::newRow("no section for the layout")
        << QByteArray("[1]\ntotal_HW=1\ntotal_FW=128\n1=1, 2, 3, A, 4, 5\n")
        << QStringList{"n:0", "n:0"};
    // kbLayoutType in [common] selects section [1], so section [0] is ignored.
    QTest::newRow("layout type picks the section")
        << QByteArray("[common]\nkbLayoutType=1\n[0]\ntotal_HW=1\ntotal_FW=128\n"
                      "1=1, 1, 1, Zero, 1, 1\n[1]\ntotal_HW=1\ntotal_FW=64\n"
                      "1=7, 8, 2, One, 9, 30\n")
        << QStringList{"n:1", "n:64", "n:7", "n:8", "n:2", "s:One", "n:9", "n:30"};
    // total_HW=3 always yields three groups of six: fields that are missing read as 0 or an empty
    // label, and key 2, which is absent, is all zeros.
    QTest::newRow("short and missing entries read as zeros")
        << QByteArray("[0]\ntotal_HW=3\ntotal_FW=128\n1=5, 6\n3=9\n")
        << QStringList{"n:3", "n:128", "n:5", "n:6", "n:0", "s:", "n:0", "n:0",
                       "n:0", "n:0", "n:0", "s:", "n:0", "n:0",
                       "n:9", "n:0", "n:0", "s:", "n:0", "n:0"};
    // A quoted comma is one label; the file holds two backslashes, which read as one; and the
    // UTF-8 bytes read as a single non-ASCII letter.
    QTest::newRow("quoted, escaped and non-ASCII labels")
        << QByteArray("[0]\ntotal_HW=3\ntotal_FW=128\n1=0, 0, 1, \",\", 72, 54\n"
                      "2=31, 0, 1, \\\\, 45, 49\n3=62, 0, 1, \xc3\x84, 46, 52\n")
        << QStringList{"n:3", "n:128", "n:0", "n:0", "n:1", "s:,", "n:72", "n:54",
                       "n:31", "n:0", "n:1", "s:\\", "n:45", "n:49",
                       "n:62", "n:0", "n:1", QString::fromUtf8("s:\xc3\x84"), "n:46", "n:52"};
}

void TestDefinitions::hardwareListFollowsTheFile()
{
    QFETCH(QByteArray, hwdef);
    QFETCH(QStringList, expected);
    WorkDir dir;
    QVERIFY(dir.isValid());
    // An empty row writes no file, which is how the missing-file case is set up.
    if (!hwdef.isEmpty())
        QVERIFY(dir.write("modules/setting/HWDef.bin", hwdef));

    // The view is made only after the file is written, since what it reads comes from the current
    // working directory.
    myQQuickView view;
    QCOMPARE(typed(view.loadHWDef()), expected);
}

void TestDefinitions::macroCountIsClampedTo255_data()
{
    // A null array means no maxMacro key; the test checks isNull, not isEmpty, to tell the two
    // apart.
    QTest::addColumn<QByteArray>("value"); // key missing when null
    QTest::addColumn<int>("expected");
    // Values above 255 are cut to 255, while negative or non-numeric values become 0.
    QTest::newRow("300") << QByteArray("300") << 255;
    QTest::newRow("255") << QByteArray("255") << 255;
    QTest::newRow("254") << QByteArray("254") << 254;
    QTest::newRow("32") << QByteArray("32") << 32;
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("not a number") << QByteArray("many") << 0;
    QTest::newRow("negative") << QByteArray("-1") << 0;
}

void TestDefinitions::macroCountIsClampedTo255()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    WorkDir dir;
    QVERIFY(dir.isValid());
    QByteArray file("[common]\nkbLayoutType=0\n");
    if (!value.isNull())
        file += "maxMacro=" + value + "\n";
    QVERIFY(dir.write("modules/setting/HWDef.bin", file));

    myQQuickView view;
    // The value is converted to int so that QCOMPARE compares and prints it as a number.
    QCOMPARE(int(view.maxMacro), expected);
}

void TestDefinitions::keyCodeListsAreReturnedAsStored_data()
{
    QTest::addColumn<QByteArray>("keycodedef"); // nothing written when empty
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("codes");

    // The two lists come back as stored, each at its own length, not cut to the shorter one.
    QTest::newRow("unequal lengths")
        << QByteArray("[common]\nusbStr=A, B, C\nusbCode=4, 5\n")
        << QStringList{"A", "B", "C"} << QStringList{"4", "5"};
    // A single value must not come back split into its characters.
    QTest::newRow("single values")
        << QByteArray("[common]\nusbStr=Esc\nusbCode=41\n") << QStringList{"Esc"}
        << QStringList{"41"};
    // Quotes keep ',', ';' and '=' as names, and the doubled backslash in the file reads as one
    // backslash.
    QTest::newRow("quoted names")
        << QByteArray("[common]\nusbStr=\",\", \";\", \\\\, \"=\"\nusbCode=54, 51, 49, 46\n")
        << QStringList{",", ";", "\\", "="} << QStringList{"54", "51", "49", "46"};
    QTest::newRow("missing file") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("missing keys") << QByteArray("[common]\nother=1\n") << QStringList()
                                  << QStringList();
}

void TestDefinitions::keyCodeListsAreReturnedAsStored()
{
    QFETCH(QByteArray, keycodedef);
    QFETCH(QStringList, names);
    QFETCH(QStringList, codes);
    WorkDir dir;
    QVERIFY(dir.isValid());
    if (!keycodedef.isEmpty())
        QVERIFY(dir.write("modules/setting/KeyCodeDef.bin", keycodedef));

    myQQuickView view;
    QCOMPARE(texts(view.loadUsbStr()), names);
    QCOMPARE(texts(view.loadUsbCode()), codes);
}

void TestDefinitions::keyNameMapPairsTheCommonPrefix_data()
{
    QTest::addColumn<QByteArray>("keycodedef"); // nothing written when empty
    QTest::addColumn<QStringList>("expected");  // "name=code", sorted

    // Only the first min(names, codes) positions are paired; the surplus of the longer list is
    // dropped.
    QTest::newRow("more names than codes")
        << QByteArray("[common]\nusbStr=A, B, C\nusbCode=4, 5\n") << QStringList{"A=4", "B=5"};
    QTest::newRow("more codes than names")
        << QByteArray("[common]\nusbStr=A\nusbCode=4, 5, 6\n") << QStringList{"A=4"};
    // A later name overwrites the earlier entry, so A keeps 7.
    QTest::newRow("a repeated name keeps its last code")
        << QByteArray("[common]\nusbStr=A, B, A\nusbCode=4, 5, 7\n") << QStringList{"A=7", "B=5"};
    // Only the low byte is kept: 260 - 256 = 4, and 511 = 0x1FF gives 0xFF = 255.
    QTest::newRow("codes keep their low 8 bits")
        << QByteArray("[common]\nusbStr=X, Y\nusbCode=260, 511\n") << QStringList{"X=4", "Y=255"};
    QTest::newRow("a code that is no number is 0")
        << QByteArray("[common]\nusbStr=X\nusbCode=four\n") << QStringList{"X=0"};
    QTest::newRow("mouse buttons")
        << QByteArray("[common]\nusbStr=MS-L, MS-B5\nusbCode=240, 244\n")
        << QStringList{"MS-B5=244", "MS-L=240"};
    QTest::newRow("missing file") << QByteArray() << QStringList();
}

void TestDefinitions::keyNameMapPairsTheCommonPrefix()
{
    QFETCH(QByteArray, keycodedef);
    QFETCH(QStringList, expected);
    WorkDir dir;
    QVERIFY(dir.isValid());
    if (!keycodedef.isEmpty())
        QVERIFY(dir.write("modules/setting/KeyCodeDef.bin", keycodedef));

    // The map is built from KeyCodeDef.bin in the current directory, which WorkDir has made
    // current.
    const QHash<QString, uchar> map = buildKeyNameMap();
    QStringList pairs;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs << QStringLiteral("%1=%2").arg(it.key()).arg(int(it.value()));
    // QHash order is not fixed, so the pairs are sorted before the comparison.
    pairs.sort();
    QCOMPARE(pairs, expected);
}

void TestDefinitions::keydefineReadsTheCurrentProfile_data()
{
    QTest::addColumn<int>("layoutType");
    QTest::addColumn<int>("currentProfile");
    QTest::addColumn<QVariant>("matrixId");
    QTest::addColumn<QStringList>("expected");

    // p1.bin: keydefine0/3 = 0, 4; keydefine1/3 = 0, 9; keydefine0/5 = 7 (one value)
    // p2.bin: keydefine0/3 = 1, 65
    QTest::newRow("position 3 as a number") << 0 << 0 << QVariant(3) << QStringList{"0", "4"};
    QTest::newRow("position 3 as a text") << 0 << 0 << QVariant("3") << QStringList{"0", "4"};
    QTest::newRow("single value") << 0 << 0 << QVariant(5) << QStringList{"7"};
    QTest::newRow("nothing stored") << 0 << 0 << QVariant(4) << QStringList();
    QTest::newRow("layout type 1") << 1 << 0 << QVariant(3) << QStringList{"0", "9"};
    QTest::newRow("second profile") << 0 << 1 << QVariant(3) << QStringList{"1", "65"};
    // Profile 7 lies beyond maxProfile=2, so no profile file is read and the list is empty.
    QTest::newRow("profile outside the list") << 0 << 7 << QVariant(3) << QStringList();
}

void TestDefinitions::keydefineReadsTheCurrentProfile()
{
    QFETCH(int, layoutType);
    QFETCH(int, currentProfile);
    QFETCH(QVariant, matrixId);
    QFETCH(QStringList, expected);
    WorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write("modules/setting/HWDef.bin",
                      QByteArray("[common]\nmaxProfile=2\nkbLayoutType=")
                          + QByteArray::number(layoutType) + "\n"));
    QVERIFY(dir.write("modules/setting/p1.bin",
                      "[keydefine0]\n3=0, 4\n5=7\n[keydefine1]\n3=0, 9\n"));
    QVERIFY(dir.write("modules/setting/p2.bin", "[keydefine0]\n3=1, 65\n"));

    myQQuickView view;
    // Set directly after construction, so the lookup uses this profile and not the one chosen at
    // startup.
    view.currentProfile = uchar(currentProfile);
    const QVariantList values = view.getKeydefine(matrixId);
    QCOMPARE(texts(values), expected);
    // The scene combines the two as numbers.
    for (int i = 0; i < values.size(); ++i) {
        bool ok = false;
        QCOMPARE(values.at(i).toInt(&ok), expected.at(i).toInt());
        QVERIFY(ok);
    }
}

// What the key matrix upload writes through the profile's settings object is
// read back before it reaches the file (typed values from the shared cache).
void TestDefinitions::keydefineSeesValuesWrittenThisRun()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.write("modules/setting/HWDef.bin", "[common]\nmaxProfile=1\n"));
    myQQuickView view;
    // maxProfile=1 gives one profile object even though p1.bin does not exist on disk; the values
    // set next stay in its cache and are not synced.
    QSettings *profile = view.profile(0);
    QVERIFY(profile);
    profile->setValue("keydefine0/3", QVariantList{0, 4});
    profile->setValue("keydefine0/6", 7);

    // Compared as variants, so the values must come back as written in this run from the same
    // settings object, not reread as texts from a file.
    QCOMPARE(view.getKeydefine(3), (QVariantList{0, 4}));
    QCOMPARE(view.getKeydefine(6), QVariantList{7});
}

void TestDefinitions::keydefineWithoutProfileIsEmpty()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    // No HWDef.bin: maxProfile 0, no profile settings at all.
    QVERIFY(dir.write("modules/setting/p1.bin", "[keydefine0]\n3=0, 4\n"));
    myQQuickView view;
    // With no hardware definition, no profile objects exist, so the p1.bin on disk is never read.
    QCOMPARE(view.profileSettings.size(), 0);
    QCOMPARE(view.getKeydefine(3), QVariantList());
}

// QTEST_MAIN creates the GUI application object that the view needs.
QTEST_MAIN(TestDefinitions)
#include "tst_bridge_definitions.moc"
