// The demo program's memory of the virtual keyboard: what is written comes
// back whole, a bad file never half-loads, and changes reach the file.
#include "virtual_keyboard.h"
#include "virtual_keyboard_store.h"
#include "work_dir.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

namespace {

r5sim::KeyboardState richState()
{
    // Every field that sameMemory compares is moved off its default, including high indices such
    // as profiles[9], keyMatrix[255] and the last macro slot, so a save or load that stops short
    // of the end shows up.
    r5sim::KeyboardState s = r5sim::defaultState();
    s.currentProfile = 3;
    s.firmwareVersion = 0x1234;
    s.layoutMode = 2;
    s.keyboardOption = {1, 7, 9};
    s.buttonSensitivity = 42;
    s.reportRate = 3;
    s.profiles[3].ledType = {6, 63, 4, 0, 7, 224, 60};
    s.profiles[9].colors.fill(63);
    s.profiles[0].keyMatrix[255] = 0xAB;
    s.profiles[4].pictures[4][3].fill(0x80);
    s.macros[r5sim::kMacroSlots - 1].fill(0xFF);
    return s;
}

// The fields the file keeps (counters of fixed commands are not memory).
bool sameMemory(const r5sim::KeyboardState &a, const r5sim::KeyboardState &b)
{
    // Only the stored fields are compared; the counters of fixed commands are left out, because a
    // reload is not expected to restore them.
    if (a.currentProfile != b.currentProfile || a.firmwareVersion != b.firmwareVersion
        || a.layoutMode != b.layoutMode || a.keyboardOption != b.keyboardOption
        || a.buttonSensitivity != b.buttonSensitivity || a.reportRate != b.reportRate
        || a.macros != b.macros)
        return false;
    for (size_t p = 0; p < a.profiles.size(); ++p) {
        const auto &x = a.profiles[p];
        const auto &y = b.profiles[p];
        if (x.ledType != y.ledType || x.colors != y.colors || x.keyMatrix != y.keyMatrix
            || x.pictures != y.pictures)
            return false;
    }
    return true;
}

QJsonObject savedDocument(const QString &file)
{
    // A file that is missing or is not a JSON object gives an empty object here, so lookups in it
    // return undefined values.
    return QJsonDocument::fromJson(WorkDir::readFile(file)).object();
}

} // namespace

class SimStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // The keyboard state is global, so it is reset before and after each test to keep one test's
    // state from reaching the next.
    void init() { r5sim::reset(); }
    void cleanup() { r5sim::reset(); }

    void savedStateComesBackWhole()
    {
        WorkDir dir;
        const QString file = dir.path("virtual-keyboard.json");
        r5sim::setState(richState());
        {
            VirtualKeyboardStore store(file);
            // The store is closed before r5sim::reset(): a live store writes keyboard changes to
            // its file, as the last test shows, so the reset could otherwise replace the saved
            // state.
            QVERIFY(store.save());
        }
        r5sim::reset();
        VirtualKeyboardStore store(file);
        QVERIFY(store.load());
        QVERIFY(sameMemory(r5sim::state(), richState()));
        // Readable by a script: the current profile and the macro slot as numbers.
        const QJsonObject saved = savedDocument(file);
        QCOMPARE(saved.value("currentProfile").toInt(), 3);
        // The last macro slot was filled with 0xFF, so its first byte must read back as the number
        // 255, not as text or encoded bytes.
        QCOMPARE(saved.value("macros").toArray().at(r5sim::kMacroSlots - 1).toArray().at(0).toInt(), 255);
    }

    void aBadFileLeavesAFreshKeyboard_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Invalid syntax, no content, a top-level array instead of an object, and a valid object
        // lacking most fields all count as bad files.
        QTest::newRow("not JSON") << QByteArray("{broken");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an array") << QByteArray("[1, 2, 3]");
        QTest::newRow("missing fields") << QByteArray("{\"currentProfile\": 1}");
    }

    void aBadFileLeavesAFreshKeyboard()
    {
        QFETCH(QByteArray, content);
        WorkDir dir;
        const QString file = dir.path("virtual-keyboard.json");
        QVERIFY(WorkDir::writeFile(file, content));
        VirtualKeyboardStore store(file);
        // A refused file leaves the state exactly at its defaults, so nothing of a partly read
        // file is applied.
        QVERIFY(!store.load());
        QVERIFY(sameMemory(r5sim::state(), r5sim::defaultState()));
    }

    // Each field of a good file, spoiled one at a time, refuses the whole file.
    void aSpoiledFieldRefusesTheWholeFile_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        // Ten profiles means indices 0 to 9, so 10 is the first one outside; 0x10000 is one above
        // the largest 16-bit version, and 256 one above the largest byte. The option needs three
        // bytes, and the macro list needs every slot.
        QTest::newRow("profile out of range") << "currentProfile" << QJsonValue(10);
        QTest::newRow("negative sensitivity") << "buttonSensitivity" << QJsonValue(-1);
        QTest::newRow("version too large") << "firmwareVersion" << QJsonValue(0x10000);
        QTest::newRow("option byte 256") << "keyboardOption" << QJsonValue(QJsonArray{1, 256, 3});
        QTest::newRow("two option bytes") << "keyboardOption" << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("one macro too few") << "macros" << QJsonValue(QJsonArray{});
        QTest::newRow("layout mode as text") << "layoutMode" << QJsonValue("2");
    }

    void aSpoiledFieldRefusesTheWholeFile()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        WorkDir dir;
        const QString file = dir.path("virtual-keyboard.json");
        r5sim::setState(richState());
        {
            VirtualKeyboardStore store(file);
            QVERIFY(store.save());
        }
        QJsonObject saved = savedDocument(file);
        // Makes sure the field name matches a key the file really has, since insert would
        // otherwise add a new key and the spoiled value would never be checked.
        QVERIFY(saved.contains(field));
        saved.insert(field, value);
        QVERIFY(WorkDir::writeFile(file, QJsonDocument(saved).toJson()));

        // Returning to defaults before the load is what lets the comparison below show that the
        // refused load applied nothing.
        r5sim::reset();
        VirtualKeyboardStore store(file);
        QVERIFY(!store.load());
        QVERIFY(sameMemory(r5sim::state(), r5sim::defaultState()));
    }

    void aMissingFileLoadsNothing()
    {
        WorkDir dir;
        VirtualKeyboardStore store(dir.path("virtual-keyboard.json"));
        QVERIFY(!store.load());
        QVERIFY(sameMemory(r5sim::state(), r5sim::defaultState()));
    }

    void aChangeOfTheKeyboardReachesTheFile()
    {
        WorkDir dir;
        const QString file = dir.path("virtual-keyboard.json");
        VirtualKeyboardStore store(file);
        // Constructing the store alone writes no file; only a change of the keyboard does.
        QVERIFY(!QFile::exists(file));
        r5sim::changeLightingOnKeyboard({3, 40, 2, 1, 5, 0, 0});
        // The write may happen later through the event loop, so QTRY_VERIFY keeps processing
        // events until the file appears or the default timeout ends.
        QTRY_VERIFY(QFile::exists(file));
        const QJsonArray led = savedDocument(file)
                                   .value("profiles").toArray().at(0).toObject()
                                   .value("ledType").toArray();
        // The second value of the lighting change must appear at index 1 of profile 0's ledType.
        QCOMPARE(led.at(1).toInt(), 40);
    }
};

QTEST_GUILESS_MAIN(SimStoreTest)
#include "tst_sim_store.moc"
