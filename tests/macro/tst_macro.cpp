// Macros: the encoding of macro lines into the keyboard's form, the macro
// library files, and the upload of a macro into a keyboard slot (through the
// virtual keyboard). Expected bytes are the worked examples of the keyboard's
// macro format: on the wire start = 01 00, press = cc 01, release = cc 81,
// delay = 00 7F then the count of 10 ms low byte first, end = 00 00.
#include "fake_user_dialogs.h"
#include "hid_thread.h"
#include "macro_encoding.h"
#include "macro_fixture.h"
#include "macro_library.h"
#include "myqquickview.h"
#include "virtual_keyboard.h"

#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtTest/QtTest>

#include <memory>

using Bytes = QList<uchar>;

namespace {

// Each command text is right-aligned in ten characters, so a line is its value followed by a
// ten-character command field; the rows below with other spacing or case are expected to be
// ignored.
const QString kDown = QStringLiteral("    [Down]");
const QString kUp = QStringLiteral("      [Up]");
const QString kDelay = QStringLiteral("   [Delay]");

// Key names used by every encoding test. "Dead" maps to code 0 so that dropping zero-coded keys
// can be checked, and the Cyrillic and Chinese names check that lookup is not limited to Latin
// text.
QHash<QString, uchar> testKeyNames()
{
    return {{QStringLiteral("A"), 0x04},
            {QStringLiteral("B"), 0x05},
            {QStringLiteral("Dead"), 0x00},
            {QStringLiteral("MS-L"), 0xF0},
            {QStringLiteral("MS-R"), 0xF1},
            {QStringLiteral("MS-M"), 0xF2},
            {QStringLiteral("MS-B4"), 0xF3},
            {QStringLiteral("MS-B5"), 0xF4},
            {QStringLiteral("Ж"), 0x33},
            {QStringLiteral("中文"), 0x64}};
}

// n key lines alternating press and release of A.
QStringList keyLines(int n)
{
    // Lines at even positions press A and lines at odd positions release it, so an odd n ends with
    // a press that is never released.
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("A") + (i % 2 == 0 ? kDown : kUp);
    return lines;
}

// The 128-byte block from its leading bytes, zero-filled.
MacroEncoding::Block blockFrom(const Bytes &leading)
{
    // The block starts value-initialised, so bytes past the given leading bytes are zero, and
    // leading bytes beyond 128 are ignored.
    MacroEncoding::Block block{};
    for (int i = 0; i < leading.size() && i < 128; ++i)
        block[size_t(i)] = leading.at(i);
    return block;
}

// Turns a block into a list so that QCOMPARE can print the two sides byte by byte when they
// differ.
Bytes toList(const MacroEncoding::Block &block)
{
    return Bytes(block.begin(), block.end());
}

// Same conversion for the byte vectors recorded in the simulator's transcript.
Bytes toList(const std::vector<uint8_t> &bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

// Gives the view the virtual keyboard, fresh and with an empty transcript.
class Keyboard
{
public:
    // The simulator is reset first, so each test starts from empty slots and an empty transcript.
    // The single device record names the simulator's command and event paths, and device 0 is made
    // current.
    explicit Keyboard(myQQuickView &view)
        : view(view)
    {
        r5sim::reset();
        // The device record points at the simulator's own paths, so the view's HID exchanges go to
        // the virtual keyboard and are recorded there.
        hid.devices = {DeviceRecord{0, QStringLiteral("R5"), QString::fromLatin1(r5sim::kCommandPath),
                                    QString::fromLatin1(r5sim::kEventPath), 64}};
        hid.currentDevice = 0;
        view.hid = &hid;
    }
    // Waits for pool work first, so no exchange is still running when the view's pointer is
    // cleared and the Hid_Thread member is destroyed.
    ~Keyboard()
    {
        finish();
        view.hid = nullptr;
    }

    // Set exchanges run on the pool; wait until they have ended.
    void finish() { QThreadPool::globalInstance()->waitForDone(); }

    // Waits for the pool first so the transcript is complete, then keeps only the entries of the
    // given kind made on the command path, in recorded order.
    std::vector<r5sim::TranscriptEntry> commandCalls(r5sim::Call call)
    {
        finish();
        std::vector<r5sim::TranscriptEntry> out;
        for (const r5sim::TranscriptEntry &entry : r5sim::transcriptFor(r5sim::kCommandPath))
            if (entry.call == call)
                out.push_back(entry);
        return out;
    }

    // Public so tests can see and change the device list the view uses while this object lives.
    Hid_Thread hid;

private:
    myQQuickView &view;
};

} // namespace

// Tests run against one shared view. init resets its fields before each test, and each test makes
// its own temporary working directory through MacroDir.
class TestMacro : public QObject
{
    Q_OBJECT

private:
    // The directory that is current while the view is being built.
    QTemporaryDir viewDir;
    std::unique_ptr<myQQuickView> view;
    std::unique_ptr<FakeUserDialogs> dialogs;

    // Sets the path the fake file dialog returns; an empty string stands for a cancelled dialog.
    void answerDialogs(const QString &path) { dialogs->answer = path; }
    // Texts of every dialog shown during the current test, used to check both whether a dialog
    // appeared and which title, directory and filter it was given.
    QStringList dialogCalls() const { return dialogs->callTexts(); }

private slots:
    // The view is built while the temporary directory is current, so anything it creates relative
    // to the working directory at construction lands there. The previous directory is then
    // restored.
    void initTestCase()
    {
        QVERIFY(viewDir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(viewDir.path()));
        view = std::make_unique<myQQuickView>();
        QDir::setCurrent(previous);
    }

    // Each test starts with the test key map, every simulated slot available, no message strings,
    // no keyboard attached and a fresh set of fake dialogs.
    void init()
    {
        view->keyNameMap = testKeyNames();
        view->maxMacro = uchar(r5sim::kMacroSlots);
        view->messageStrings.clear();
        view->hid = nullptr;
        // A real dialog would wait for a user: every test answers them.
        dialogs = std::make_unique<FakeUserDialogs>();
    }

    // Pool work is waited for before the simulator is checked, so a late exchange cannot break a
    // rule unseen. The first rule broken is used as the failure text.
    void cleanup()
    {
        dialogs.reset();
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY2(r5sim::violations().empty(),
                 r5sim::violations().empty() ? "" : r5sim::violations().front().c_str());
    }

    void cleanupTestCase() { view.reset(); }

    // ---- encoding ------------------------------------------------------

    void encodesLinesToKeyboardWords_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Bytes>("expected");

        // Encoded words come out high byte first: 00 01 is the start, 01 04 presses code 04, 81 04
        // releases it, and 00 00 ends the macro.
        QTest::newRow("press and release A")
            << QStringList{"A" + kDown, "A" + kUp} << bytesFromHex("00 01 01 04 81 04 00 00");
        // 1000 ms is 100 counts of 10 ms, so the delay word 7F 00 is followed by 00 64.
        QTest::newRow("delay 1000") << QStringList{"1000" + kDelay}
                                    << bytesFromHex("00 01 7F 00 00 64 00 00");
        // Integer division: 65535 / 10 = 6553 = 0x1999, so the remainder is dropped.
        QTest::newRow("delay 65535") << QStringList{"65535" + kDelay}
                                     << bytesFromHex("00 01 7F 00 19 99 00 00");
        // 5 / 10 is 0, but a positive delay still emits its words with a zero count.
        QTest::newRow("delay 5 is a zero count") << QStringList{"5" + kDelay}
                                                 << bytesFromHex("00 01 7F 00 00 00 00 00");
        // A delay of zero, a value that is not a whole number, an empty value, a negative value or
        // a fraction drops the line, leaving only start and end.
        QTest::newRow("delay 0") << QStringList{"0" + kDelay} << bytesFromHex("00 01 00 00");
        QTest::newRow("delay x") << QStringList{"x" + kDelay} << bytesFromHex("00 01 00 00");
        QTest::newRow("delay empty") << QStringList{kDelay} << bytesFromHex("00 01 00 00");
        QTest::newRow("delay negative") << QStringList{"-1000" + kDelay}
                                        << bytesFromHex("00 01 00 00");
        QTest::newRow("delay with a fraction") << QStringList{"10.5" + kDelay}
                                               << bytesFromHex("00 01 00 00");
        // 700000 ms gives 70000 counts, which is more than 16 bits can hold, so the count is held
        // at FFFF.
        QTest::newRow("delay too long for 16 bits is held at the longest")
            << QStringList{"700000" + kDelay} << bytesFromHex("00 01 7F 00 FF FF 00 00");
        // A number too large for any integer type is also held at FFFF rather than dropped.
        QTest::newRow("delay beyond any integer")
            << QStringList{"99999999999999999999999999" + kDelay}
            << bytesFromHex("00 01 7F 00 FF FF 00 00");
        QTest::newRow("empty macro") << QStringList{} << bytesFromHex("00 01 00 00");
        // Commands are matched case-sensitively, so lower-case forms drop their lines.
        QTest::newRow("lower-case command ignored")
            << QStringList{"A    [down]", "A      [up]", "1000   [delay]"}
            << bytesFromHex("00 01 00 00");
        // With only three spaces, the last ten characters are "A   [Down]" and "A   [Down]",
        // neither of which matches a command.
        QTest::newRow("three spaces before [Down] ignored")
            << QStringList{"A   [Down]", "AA   [Down]"} << bytesFromHex("00 01 00 00");
        // Key names are matched exactly: "Q" is not in the map, and "a" does not match "A".
        QTest::newRow("unknown key name dropped")
            << QStringList{"Q" + kDown, "a" + kDown} << bytesFromHex("00 01 00 00");
        // A key whose code is 0 is dropped for both press and release.
        QTest::newRow("key of code 0 dropped") << QStringList{"Dead" + kDown, "Dead" + kUp}
                                               << bytesFromHex("00 01 00 00");
        // Lines shorter than the command field, and a ten-character line that is no command, are
        // all ignored.
        QTest::newRow("short and empty lines ignored")
            << QStringList{"", "[Up]", "A", "0123456789"} << bytesFromHex("00 01 00 00");
        QTest::newRow("mouse buttons")
            << QStringList{"MS-L" + kDown, "MS-L" + kUp, "MS-R" + kDown, "MS-M" + kUp,
                           "MS-B4" + kDown, "MS-B5" + kUp}
            << bytesFromHex("00 01 01 F0 81 F0 01 F1 81 F2 01 F3 81 F4 00 00");
        // Press of code 33 and release of code 64, looked up by their non-Latin names.
        QTest::newRow("names in other scripts")
            << QStringList{"Ж" + kDown, "中文" + kUp} << bytesFromHex("00 01 01 33 81 64 00 00");
        // The line "garbage" and the unknown key Q are dropped, while the press, the delay of 250
        // ms (25 = 0x19 counts) and the release stay in order.
        QTest::newRow("dropped lines keep the order of the rest")
            << QStringList{"A" + kDown, "garbage", "250" + kDelay, "Q" + kUp, "A" + kUp}
            << bytesFromHex("00 01 01 04 7F 00 00 19 81 04 00 00");
        // The value before the command is the command text itself, which is no key name and no
        // number, so both lines are dropped.
        QTest::newRow("command text as the value")
            << QStringList{kDown + kDown, kUp + kDelay} << bytesFromHex("00 01 00 00");
    }

    void encodesLinesToKeyboardWords()
    {
        QFETCH(QStringList, lines);
        QFETCH(Bytes, expected);
        QCOMPARE(view->macroIncode(lines), expected);
    }

    void emptyKeyMapEncodesOnlyDelays()
    {
        // With no key names, every press and release line is dropped; only the delay of 1000 ms
        // (00 64) is kept.
        view->keyNameMap.clear();
        const QStringList lines{"A" + kDown, "1000" + kDelay, "A" + kUp, "MS-L" + kDown};
        QCOMPARE(view->macroIncode(lines), bytesFromHex("00 01 7F 00 00 64 00 00"));
    }

    void keyLineCountAgainstBlockSize_data()
    {
        QTest::addColumn<int>("keyLines");
        QTest::addColumn<int>("encodedSize");
        // Start word, 62 two-byte events and end word give 2 + 124 + 2 = 128 bytes. macroIncode
        // does not cut, so 63 lines give 130.
        QTest::newRow("62 lines fill the block") << 62 << 128;
        QTest::newRow("63 lines overflow it") << 63 << 130;
    }

    void keyLineCountAgainstBlockSize()
    {
        QFETCH(int, keyLines);
        QFETCH(int, encodedSize);
        const Bytes encoded = view->macroIncode(::keyLines(keyLines));
        QCOMPARE(encoded.size(), encodedSize);
        // Whatever the length, the result starts with the start word and ends with the end word.
        QCOMPARE(encoded.mid(0, 2), bytesFromHex("00 01"));
        QCOMPARE(encoded.mid(encoded.size() - 2), bytesFromHex("00 00"));
    }

    void blockStoresWordsLowByteFirst_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Bytes>("leading");

        // The block holds each word low byte first, the same words as the encoded rows above with
        // each pair swapped, for example 00 01 becoming 01 00.
        QTest::newRow("press and release A")
            << QStringList{"A" + kDown, "A" + kUp} << bytesFromHex("01 00 04 01 04 81 00 00");
        // 1000 ms gives 64 00 and 65535 ms gives 99 19, each after 00 7F.
        QTest::newRow("delay 1000 then 65535")
            << QStringList{"1000" + kDelay, "65535" + kDelay}
            << bytesFromHex("01 00 00 7F 64 00 00 7F 99 19 00 00");
        QTest::newRow("mouse click") << QStringList{"MS-L" + kDown, "MS-L" + kUp}
                                     << bytesFromHex("01 00 F0 01 F0 81 00 00");
        QTest::newRow("empty macro") << QStringList{} << bytesFromHex("01 00 00 00");
    }

    void blockStoresWordsLowByteFirst()
    {
        QFETCH(QStringList, lines);
        QFETCH(Bytes, leading);
        // The encoded bytes come from the same encoder the view uses, with the test key names, and
        // are packed into the 128-byte block.
        const MacroEncoding::Block block =
            MacroEncoding::toBlock(MacroEncoding::encode(lines, testKeyNames()));
        QCOMPARE(toList(block), toList(blockFrom(leading)));
    }

    void fullBlockKeepsEveryEvent()
    {
        // 62 key lines: start word, 62 events, end word at bytes 126-127.
        const MacroEncoding::Block block =
            MacroEncoding::toBlock(MacroEncoding::encode(keyLines(62), testKeyNames()));
        // Events 0 and 1 open the block and events 60 and 61 sit at bytes 122 to 125, so no event
        // is lost at the edge.
        QCOMPARE(toList(block).mid(0, 6), bytesFromHex("01 00 04 01 04 81"));
        QCOMPARE(toList(block).mid(122, 6), bytesFromHex("04 01 04 81 00 00"));
    }

    void tooLongMacroIsCutAtLastWholeEvent_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Bytes>("tail");   // bytes 118 … 127 of the block

        // 63 key lines: the 63rd press no longer fits; the 62nd event ends the
        // block and the end word replaces nothing past it.
        QTest::newRow("63 key lines") << keyLines(63)
                                      << bytesFromHex("04 01 04 81 04 01 04 81 00 00");
        // 61 key events fill bytes 2-123; a delay needs four more bytes and
        // the end word two: the delay is left out whole, not cut in half.
        QStringList withDelay = keyLines(61);
        // The 61st line is a press of A, so event 60 at bytes 122 and 123 is 04 01. The dropped
        // delay ends the cut: the B lines that follow are not added either, the end word goes at
        // 124 and 125, and 126 and 127 stay zero.
        withDelay << "1000" + kDelay << "B" + kDown << "B" + kUp;
        QTest::newRow("delay at the edge")
            << withDelay << bytesFromHex("04 01 04 81 04 01 00 00 00 00");
        // 60 key events (bytes 2-121), then a delay that fits (122-125), then
        // the end word (126-127).
        QStringList delayFits = keyLines(60);
        // Bytes 118 to 121 hold events 58 and 59, the delay 00 7F 64 00 takes 122 to 125, and the
        // end word closes the block.
        delayFits << "1000" + kDelay << "B" + kDown << "B" + kUp;
        QTest::newRow("delay that just fits")
            << delayFits << bytesFromHex("04 01 04 81 00 7F 64 00 00 00");
        // A thousand lines are cut to the same 128 bytes as 63 lines.
        QTest::newRow("far too long") << keyLines(1000)
                                      << bytesFromHex("04 01 04 81 04 01 04 81 00 00");
    }

    void tooLongMacroIsCutAtLastWholeEvent()
    {
        QFETCH(QStringList, lines);
        QFETCH(Bytes, tail);
        const Bytes encoded = MacroEncoding::encode(lines, testKeyNames());
        // Every row is longer than the block, so the cut is always used.
        QVERIFY(encoded.size() > 128);
        const Bytes block = toList(MacroEncoding::toBlock(encoded));
        QCOMPARE(block.mid(0, 2), bytesFromHex("01 00"));
        QCOMPARE(block.mid(118), tail);
        // Every word before the end word is a whole event of the macro.
        const Bytes fitted = MacroEncoding::fitToBlock(encoded);
        QVERIFY(fitted.size() <= 128);
        // The kept part matches the encoder's bytes exactly, up to the end word, so no event is
        // altered by the cut.
        QCOMPARE(fitted.mid(0, fitted.size() - 2), encoded.mid(0, fitted.size() - 2));
        QCOMPARE(fitted.mid(fitted.size() - 2), bytesFromHex("00 00"));
    }

    void blockOfArbitraryBytesStaysInside_data()
    {
        QTest::addColumn<Bytes>("encoded");
        // Byte runs that may not be well-formed events, such as an odd length or lone delay
        // markers, must still fit in 128 bytes.
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("one byte") << Bytes{0x7F};
        QTest::newRow("odd length") << bytesFromHex("00 01 01");
        QTest::newRow("200 delay markers") << Bytes(200, 0x7F);
        QTest::newRow("129 bytes") << Bytes(129, 0x01);
    }

    void blockOfArbitraryBytesStaysInside()
    {
        QFETCH(Bytes, encoded);
        // fitToBlock keeps the high-byte-first order; toBlock swaps each pair.
        const Bytes fitted = MacroEncoding::fitToBlock(encoded);
        QVERIFY(fitted.size() <= 128);
        const Bytes block = toList(MacroEncoding::toBlock(encoded));
        QCOMPARE(block.size(), 128);
        // Byte i of the block is byte i ^ 1 of the fitted bytes, which swaps each pair: a fitted
        // 00 01 is stored as 01 00. Bytes past the fitted length are zero.
        for (int i = 0; i < 128; ++i)
            QCOMPARE(block.at(i), uchar(i ^ 1) < fitted.size() ? fitted.at(i ^ 1) : uchar(0));
    }

    // ---- library: names and listing ---------------------------------------

    void createTakesFirstFreeNumber_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        // New names take the form "Macro. " followed by the lowest free number, padded to three
        // digits.
        QTest::newRow("empty library") << QStringList{} << "Macro. 001";
        QTest::newRow("gap left by a deleted macro")
            << QStringList{"Macro. 001", "Macro. 003"} << "Macro. 002";
        QTest::newRow("no gap") << QStringList{"Macro. 001", "Macro. 002"} << "Macro. 003";
        // Only names spelt exactly this way with a three-digit number take up a number; "Macro.
        // 1", "Macro.001" and "macro. 001" leave 001 free.
        QTest::newRow("other names do not count")
            << QStringList{"Macro. 1", "Macro.001", "macro. 001"} << "Macro. 001";
        // With 001 to 999 all taken, the next number is 1000. It has four digits, so the padding
        // adds nothing.
        QStringList many;
        for (int n = 1; n <= 999; ++n)
            many << QStringLiteral("Macro. %1").arg(n, 3, 10, QChar(u'0'));
        QTest::newRow("999 numbered macros") << many << "Macro. 1000";
    }

    void createTakesFirstFreeNumber()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        MacroDir dir;
        QVERIFY(dir.isValid());
        for (const QString &name : present)
            QVERIFY(dir.writeMacro(name, -1));

        // The name is returned without ".bin", and the file is created under that name.
        QCOMPARE(view->createMacroIni().toString(), expected);

        // A new macro file is unbound (-1), holds no lines, repeats once and has no device (-1).
        QSettings file(dir.macroFile(expected), QSettings::IniFormat);
        QCOMPARE(file.value("config/index").toInt(), -1);
        QCOMPARE(file.value("config/total").toInt(), 0);
        QCOMPARE(file.value("config/repeat").toInt(), 1);
        QCOMPARE(file.value("config/did").toInt(), -1);
        // Exactly one file has been added.
        QCOMPARE(dir.macroNames().size(), present.size() + 1);
    }

    void createMakesMissingMacroDirectory()
    {
        // Only ./modules/setting exists, so create has to make ./modules/macro itself.
        MacroDir dir(false);
        QVERIFY(dir.isValid());
        QCOMPARE(view->createMacroIni().toString(), QStringLiteral("Macro. 001"));
        QVERIFY(QFileInfo(dir.macroFile("Macro. 001")).isFile());
    }

    void namesAreListedIgnoringCase_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        // Names come back with their ".bin" and sorted regardless of case, and files with other
        // suffixes are left out.
        QTest::newRow("only .bin files, case-blind order")
            << QStringList{"b.bin", "A.bin", "c.txt"} << QStringList{"A.bin", "b.bin"};
        QTest::newRow("mixed case throughout")
            << QStringList{"macro 2.bin", "Macro 1.bin", "MACRO 3.bin", "aaa.bin"}
            << QStringList{"aaa.bin", "Macro 1.bin", "macro 2.bin", "MACRO 3.bin"};
        // Only names ending in ".bin" can be opened by name again.
        QTest::newRow("upper-case suffix not listed")
            << QStringList{"x.BIN", "y.bin", "z.bin.bak"} << QStringList{"y.bin"};
        // Writing "dir.bin/inner.bin" makes a directory called dir.bin. The directory is not
        // listed, and neither is the file inside it.
        QTest::newRow("directory not listed")
            << QStringList{"dir.bin/inner.bin", "k.bin"} << QStringList{"k.bin"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void namesAreListedIgnoringCase()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        MacroDir dir;
        QVERIFY(dir.isValid());
        for (const QString &file : files)
            QVERIFY(dir.write("modules/macro/" + file, MacroDir::macroText(-1, {})));
        QCOMPARE(view->getMacroIniNames(), expected);
    }

    void listingWithoutDirectoryIsEmpty()
    {
        // A missing macro directory lists as empty and is not an error.
        MacroDir dir(false);
        QVERIFY(dir.isValid());
        QCOMPARE(view->getMacroIniNames(), QStringList());
    }

    void deleteRemovesExistingFileOnly()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("gone", 3));
        QVERIFY(dir.writeMacro("kept", 4));
        // Delete returns true only when a file was removed. A second delete of the same name, and
        // a delete of a name that never existed, return false and leave the other files alone.
        QCOMPARE(view->deleteMacroIni(QStringLiteral("gone")), QVariant(true));
        QCOMPARE(dir.macroNames(), QStringList{"kept"});
        QCOMPARE(view->deleteMacroIni(QStringLiteral("gone")), QVariant(false));
        QCOMPARE(view->deleteMacroIni(QStringLiteral("never")), QVariant(false));
        QCOMPARE(dir.macroNames(), QStringList{"kept"});
    }

    // ---- library: lines and configuration --------------------------------

    void savingFewerLinesLeavesNoOldLine()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        // The file starts with five lines, keys 0 to 4, so stale keys 3 and 4 would show if save
        // only overwrote keys.
        QVERIFY(dir.writeMacro("m", -1, {"1", "2", "3", "4", "5"}));
        const QStringList three{"A" + kDown, "500" + kDelay, "A" + kUp};

        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), three), QVariant(true));

        QSettings file(dir.macroFile("m"), QSettings::IniFormat);
        QCOMPARE(file.value("config/total").toInt(), 3);
        file.beginGroup("macro");
        QStringList keys = file.childKeys();
        keys.sort();
        // Keys are sorted as text; with three lines this gives 0, 1, 2.
        QCOMPARE(keys, (QStringList{"0", "1", "2"}));
        file.endGroup();
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), three);
        // The binding is left alone.
        QCOMPARE(view->loadMacroIniConfig(QStringLiteral("m")), (QVariantList{-1, 1}));
    }

    void savingNoLinesRemovesTheGroup()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        // Slot 20 is outside the range that saving uploads, so nothing goes to a keyboard here.
        QVERIFY(dir.writeMacro("m", 20, {"A" + kDown}));
        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), {}), QVariant(true));
        QSettings file(dir.macroFile("m"), QSettings::IniFormat);
        QCOMPARE(file.value("config/total").toInt(), 0);
        // With no lines, the [macro] group is not written at all, rather than left empty.
        QVERIFY(!file.childGroups().contains("macro"));
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), QStringList());
    }

    void savingOverUnparsableFileWritesTheMacro()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        // The explicit length of 25 keeps the embedded NUL and the bytes after it in the file.
        QVERIFY(dir.write("modules/macro/m.bin", QByteArray("\x00\xff binary\n[open section\n\"", 25)));
        const QStringList lines{"A" + kDown, "A" + kUp};
        // A file QSettings cannot parse is still written over with the new macro.
        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), lines), QVariant(true));
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), lines);
    }

    void savingMissingMacroWritesNothing()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        // Save only writes into a macro that already exists; a missing name leaves every file in
        // the work directory as it was.
        const auto before = dir.snapshot();
        QCOMPARE(view->saveMacroIni(QStringLiteral("absent"), {"A" + kDown}), QVariant(false));
        QCOMPARE(dir.snapshot(), before);
    }

    void linesReadBackExactly_data()
    {
        QTest::addColumn<QString>("line");
        // Each value is stored between "first" and "last", so escaping errors that spill into
        // neighbouring lines would show as well.
        QTest::newRow("key line") << "A" + kDown;
        QTest::newRow("comma") << "," + kDown;
        QTest::newRow("semicolon and equals") << ";=" + kUp;
        QTest::newRow("quotes and backslash") << "\"\\'" + kDown;
        QTest::newRow("leading and trailing spaces") << "  x  ";
        // Text that QSettings would otherwise read as a serialised variant, a section header, a
        // list or a number must come back as the same string.
        QTest::newRow("looks like a variant") << "@Variant(\\0\\0\\0\\x7f)";
        QTest::newRow("looks like a section") << "[config]";
        QTest::newRow("line breaks") << "a\nb\r\nc";
        QTest::newRow("tab and NUL") << QString("a\tb") + QChar(u'\0') + "c";
        QTest::newRow("other scripts") << "Клавиша 中文 ✓ 😀" + kDown;
        QTest::newRow("empty") << "";
        QTest::newRow("long line") << QString(20000, u'x') + kDelay;
        QTest::newRow("number") << "0";
        QTest::newRow("list-looking") << "a, b, c";
    }

    void linesReadBackExactly()
    {
        QFETCH(QString, line);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", -1));
        const QStringList lines{"first", line, "last"};
        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), lines), QVariant(true));
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), lines);
    }

    void loadTrustsTheTotal_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("missing lines read as 0")
            << QByteArray("[config]\ntotal=4\n[macro]\n0=a\n2=c\n")
            << QStringList{"a", "0", "c", "0"};
        // Keys at or beyond the total are never read.
        QTest::newRow("lines beyond the total are not read")
            << QByteArray("[config]\ntotal=1\n[macro]\n0=a\n1=b\n") << QStringList{"a"};
        // No total, a total that is not a number, a negative total, an empty file and a binary
        // file all give no lines.
        QTest::newRow("no config group") << QByteArray("[macro]\n0=a\n") << QStringList{};
        QTest::newRow("total not a number")
            << QByteArray("[config]\ntotal=many\n[macro]\n0=a\n") << QStringList{};
        QTest::newRow("negative total")
            << QByteArray("[config]\ntotal=-3\n[macro]\n0=a\n") << QStringList{};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // The explicit length of 20 keeps the NUL and the bytes after it in the file.
        QTest::newRow("not an INI file")
            << QByteArray("\x00\xff\xfe\x01 binary \x89PNG\r\n\x1a\n", 20) << QStringList{};
    }

    void loadTrustsTheTotal()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.write("modules/macro/m.bin", content));
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), expected);
    }

    void loadWithAbsurdTotalStaysBounded()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        // A total of 2147483647, the largest 32-bit int, must not make load build that many lines.
        QVERIFY(dir.write("modules/macro/m.bin", "[config]\ntotal=2147483647\n[macro]\n0=A\n"));
        const QStringList lines = view->loadMacroIni(QStringLiteral("m"));
        QVERIFY(!lines.isEmpty());
        QVERIFY(lines.size() <= MacroLibrary::kMaxLines);
        QCOMPARE(lines.first(), QStringLiteral("A"));
        QCOMPARE(lines.last(), QStringLiteral("0"));
    }

    void loadOfMissingMacroIsEmpty()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(view->loadMacroIni(QStringLiteral("absent")), QStringList());
        // A missing file gives an empty config list, unlike the defaults -1 and 1 that an existing
        // file gets.
        QCOMPARE(view->loadMacroIniConfig(QStringLiteral("absent")), QVariantList());
    }

    void configReadsIndexAndRepeat_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariantList>("expected");
        // The config list is the index followed by the repeat count.
        QTest::newRow("bound macro") << QByteArray("[config]\nindex=5\nrepeat=3\n")
                                     << QVariantList{5, 3};
        // A missing group, an empty file, values that are not numbers and a binary file all fall
        // back to index -1 and repeat 1.
        QTest::newRow("no config group") << QByteArray("[macro]\n0=a\n") << QVariantList{-1, 1};
        QTest::newRow("empty file") << QByteArray() << QVariantList{-1, 1};
        QTest::newRow("values not numbers") << QByteArray("[config]\nindex=x\nrepeat=\n")
                                            << QVariantList{-1, 1};
        QTest::newRow("not an INI file") << QByteArray("\x01\x02\x03\xff", 4)
                                         << QVariantList{-1, 1};
    }

    void configReadsIndexAndRepeat()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariantList, expected);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.write("modules/macro/m.bin", content));
        QCOMPARE(view->loadMacroIniConfig(QStringLiteral("m")), expected);
    }

    void setConfigWritesBindingAndDevice()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", -1, {"A" + kDown}));
        // A Hid_Thread is attached only so its currentDevice can be read; no device is listed.
        Hid_Thread hid;
        hid.currentDevice = 2;
        view->hid = &hid;
        // The first value is written as index and the second as repeat, and "did" comes from the
        // attached hid's currentDevice, 2 here.
        view->setMacroIniConfig(QStringLiteral("m"), {7, 2});
        view->hid = nullptr;

        QSettings file(dir.macroFile("m"), QSettings::IniFormat);
        QCOMPARE(file.value("config/index").toInt(), 7);
        QCOMPARE(file.value("config/repeat").toInt(), 2);
        QCOMPARE(file.value("config/did").toInt(), 2);
        QCOMPARE(view->loadMacroIniConfig(QStringLiteral("m")), (QVariantList{7, 2}));
        // Setting the config leaves the macro lines unchanged.
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), QStringList{"A" + kDown});
    }

    void setConfigRefusesShortListAndMissingFile()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 4));
        const auto before = dir.snapshot();
        // A list shorter than two values, and a name with no file, change nothing on disk.
        view->setMacroIniConfig(QStringLiteral("m"), {9});
        view->setMacroIniConfig(QStringLiteral("m"), {});
        view->setMacroIniConfig(QStringLiteral("absent"), {1, 1});
        QCOMPARE(dir.snapshot(), before);
    }

    // ---- library: one file per slot --------------------------------------

    void initKeepsOneFilePerSlot_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<int>("maxMacro");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("expected");   // files left, sorted
        QTest::addColumn<QList<int>>("expectedIndexes");

        // Trace with 4 slots: "a" takes slot 0, "b" repeats slot 0 and is removed, "c" takes slot
        // 2 and "d" is unbound and removed. Free slots 1 and 3 get new files "Macro. 002" and
        // "Macro. 004", numbered slot + 1.
        QTest::newRow("four slots")
            << QStringList{"a", "b", "c", "d"} << QList<int>{0, 0, 2, -1} << 4
            << QStringList{"b", "d"} << QStringList{"Macro. 002", "Macro. 004", "a", "c"}
            << QList<int>{1, 3, 0, 2};
        // "a" comes before "Macro. 001" in case-blind order and keeps slot 0, so "Macro. 001" is
        // removed and slot 1 gets a fresh "Macro. 002".
        QTest::newRow("an earlier name wins the slot")
            << QStringList{"Macro. 001", "a"} << QList<int>{0, 0} << 2
            << QStringList{"Macro. 001"} << QStringList{"Macro. 002", "a"} << QList<int>{1, 0};
        // With 2 slots, index 2 is out of range, so "x" is removed and slot 0 gets "Macro. 001".
        QTest::newRow("out of range removed")
            << QStringList{"x", "y"} << QList<int>{2, 1} << 2 << QStringList{"x"}
            << QStringList{"Macro. 001", "y"} << QList<int>{0, 1};
        // With no slots, every file is removed and none is created.
        QTest::newRow("no slots") << QStringList{"x"} << QList<int>{0} << 0 << QStringList{"x"}
                                  << QStringList{} << QList<int>{};
        // A free slot's default name held by a kept file: the slot takes the
        // next free name and the kept file keeps its lines and binding.
        QTest::newRow("default name taken by a kept file")
            << QStringList{"Macro. 002"} << QList<int>{0} << 3 << QStringList{}
            << QStringList{"Macro. 002", "Macro. 003", "Macro. 004"} << QList<int>{0, 1, 2};
        // Files bound in reverse order keep their slots, and only slot 3 gets a new file, "Macro.
        // 004".
        QTest::newRow("default names taken further on")
            << QStringList{"Macro. 001", "Macro. 002", "Macro. 003"} << QList<int>{2, 1, 0} << 4
            << QStringList{} << QStringList{"Macro. 001", "Macro. 002", "Macro. 003", "Macro. 004"}
            << QList<int>{2, 1, 0, 3};
    }

    void initKeepsOneFilePerSlot()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, indexes);
        QFETCH(int, maxMacro);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, expectedIndexes);
        MacroDir dir;
        QVERIFY(dir.isValid());
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(dir.writeMacro(names.at(i), indexes.at(i), {names.at(i) + kDown}));
        for (const QString &name : removed)
            QTest::ignoreMessage(QtDebugMsg,
                                 qPrintable("REMOVE: \"./modules/macro/" + name + ".bin\""));

        // The argument is the number of slots to keep one file each for.
        view->initMacroIni(uchar(maxMacro));

        QCOMPARE(dir.macroNames(), expected);
        for (int i = 0; i < expected.size(); ++i) {
            const QString &name = expected.at(i);
            // Every remaining file, kept or new, is bound to its expected slot with a repeat of 1.
            QCOMPARE(view->loadMacroIniConfig(name), (QVariantList{expectedIndexes.at(i), 1}));
            if (names.contains(name)) {
                // Kept: its lines and binding as they were.
                QCOMPARE(view->loadMacroIni(name), QStringList{name + kDown});
            } else {
                // A file made for a free slot is empty, has no device and has no [macro] group.
                QSettings file(dir.macroFile(name), QSettings::IniFormat);
                QCOMPARE(file.value("config/total").toInt(), 0);
                QCOMPARE(file.value("config/did").toInt(), -1);
                QVERIFY(!file.childGroups().contains("macro"));
            }
        }
    }

    void initMakesMissingMacroDirectory()
    {
        MacroDir dir(false);
        QVERIFY(dir.isValid());
        // The missing macro directory is created before the slot files are written into it.
        view->initMacroIni(2);
        QCOMPARE(dir.macroNames(), (QStringList{"Macro. 001", "Macro. 002"}));
        QCOMPARE(view->loadMacroIniConfig(QStringLiteral("Macro. 002")), (QVariantList{1, 1}));
    }

    // ---- library: import, export, rename ---------------------------------

    void importReplacesMacroWithChosenFile()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 1, {"A" + kDown, "A" + kUp}));
        // The imported text differs from "m" in index, lines, repeat and did, so every field is
        // shown to come from the chosen file.
        const QByteArray imported = MacroDir::macroText(6, {"B" + kDown}, 2, 0);
        QVERIFY(dir.write("elsewhere/macro.mc", imported));
        answerDialogs(dir.path("elsewhere/macro.mc"));

        view->loadMacroIniFromFile(QStringLiteral("m"));

        // The file dialog opens in the desktop directory with the "Macro(*.mc)" filter.
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QCOMPARE(dialogCalls(), QStringList{"Open File|" + desktop + "|Macro(*.mc)"});
        // Import replaces the macro file with the chosen file byte for byte.
        QCOMPARE(dir.read("modules/macro/m.bin"), imported);
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), QStringList{"B" + kDown});
        QCOMPARE(view->loadMacroIniConfig(QStringLiteral("m")), (QVariantList{6, 2}));
    }

    // Qt keeps one parsed cache per file; an import of the same size must
    // still be read afresh, however quickly it follows the last one.
    void sameSizeImportsInARowAreRead()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 1, {"A" + kDown}));
        // Both imports are the same length, and the row checks this below, so a read that trusted
        // an unchanged file size would miss the second import.
        const QByteArray first = MacroDir::macroText(1, {"B" + kDown}, 2);
        const QByteArray second = MacroDir::macroText(1, {"C" + kDown}, 3);
        QCOMPARE(first.size(), second.size());
        QVERIFY(dir.write("elsewhere/first.mc", first));
        QVERIFY(dir.write("elsewhere/second.mc", second));

        // Fifty alternating rounds make back-to-back imports within the same clock tick likely.
        for (int round = 0; round < 50; ++round) {
            answerDialogs(dir.path("elsewhere/first.mc"));
            view->loadMacroIniFromFile(QStringLiteral("m"));
            QCOMPARE(view->loadMacroIni(QStringLiteral("m")), QStringList{"B" + kDown});
            QCOMPARE(view->loadMacroIniConfig(QStringLiteral("m")), (QVariantList{1, 2}));
            answerDialogs(dir.path("elsewhere/second.mc"));
            view->loadMacroIniFromFile(QStringLiteral("m"));
            QCOMPARE(view->loadMacroIni(QStringLiteral("m")), QStringList{"C" + kDown});
            QCOMPARE(view->loadMacroIniConfig(QStringLiteral("m")), (QVariantList{1, 3}));
        }
    }

    void importWithoutResultKeepsMacro_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("dialogShown");
        // A cancelled dialog returns an empty path. The missing-macro row shows that no dialog is
        // opened when the target macro does not exist.
        QTest::newRow("cancelled") << "m" << "" << true;
        QTest::newRow("chosen file unreadable") << "m" << "elsewhere/missing.mc" << true;
        QTest::newRow("chosen a directory") << "m" << "elsewhere" << true;
        QTest::newRow("macro missing") << "absent" << "elsewhere/macro.mc" << false;
    }

    void importWithoutResultKeepsMacro()
    {
        QFETCH(QString, macro);
        QFETCH(QString, answer);
        QFETCH(bool, dialogShown);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 1, {"A" + kDown}));
        QVERIFY(dir.write("elsewhere/macro.mc", MacroDir::macroText(6, {"B" + kDown})));
        // An empty answer is passed as it is, to stand for a cancel; any other answer is made
        // absolute inside the work directory.
        answerDialogs(answer.isEmpty() ? answer : dir.path(answer));
        const auto before = dir.snapshot();

        view->loadMacroIniFromFile(macro);

        QCOMPARE(dialogCalls().size(), dialogShown ? 1 : 0);
        // Whatever the cause, no file in the work directory changes.
        QCOMPARE(dir.snapshot(), before);
    }

    void importOfTheMacroItselfKeepsIt()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 1, {"A" + kDown}));
        const QByteArray before = dir.read("modules/macro/m.bin");
        // Choosing the macro's own file as the source must leave its bytes as they were.
        answerDialogs(dir.macroFile("m"));
        view->loadMacroIniFromFile(QStringLiteral("m"));
        QCOMPARE(dir.read("modules/macro/m.bin"), before);
    }

    void exportCopiesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("existing");   // at the target; null for none
        // A null QByteArray means "write no file first". The empty QByteArray("") is not null, so
        // that row does write an empty file.
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("replaces an existing file") << QByteArray("older, longer contents\n").repeated(50);
        QTest::newRow("replaces an empty file") << QByteArray("");
    }

    void exportCopiesByteForByte()
    {
        QFETCH(QByteArray, existing);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 3, {"A" + kDown, "100" + kDelay}));
        if (!existing.isNull())
            QVERIFY(dir.write("out/m.mc", existing));
        // The target directory exists in every row, including the new-file row where nothing was
        // written into it.
        QVERIFY(QDir().mkpath(dir.path("out")));
        answerDialogs(dir.path("out/m.mc"));

        view->saveMacroIniToFile(QStringLiteral("m"));

        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // The save dialog opens in the desktop directory with the same filter as import.
        QCOMPARE(dialogCalls(), QStringList{"Save File|" + desktop + "|Macro(*.mc)"});
        // The export is a byte-for-byte copy of the macro file, and it replaces a longer or empty
        // file completely.
        QCOMPARE(dir.read("out/m.mc"), dir.read("modules/macro/m.bin"));
    }

    void exportWithoutResultWritesNothing_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("cancelled") << "m" << "" << true;
        QTest::newRow("macro missing") << "absent" << "out/x.mc" << false;
        // A target in a directory that does not exist is not created; the export writes nothing.
        QTest::newRow("target directory missing") << "m" << "nowhere/x.mc" << true;
    }

    void exportWithoutResultWritesNothing()
    {
        QFETCH(QString, macro);
        QFETCH(QString, answer);
        QFETCH(bool, dialogShown);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 3, {"A" + kDown}));
        QVERIFY(QDir().mkpath(dir.path("out")));
        answerDialogs(answer.isEmpty() ? answer : dir.path(answer));
        const auto before = dir.snapshot();

        view->saveMacroIniToFile(macro);

        QCOMPARE(dialogCalls().size(), dialogShown ? 1 : 0);
        QCOMPARE(dir.snapshot(), before);
    }

    void renameMovesTheFile()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("old", 2, {"A" + kDown}));
        const QByteArray content = dir.read("modules/macro/old.bin");
        // Names in other scripts work both for the file on disk and when the macro is listed and
        // loaded again.
        view->renameMacroIniFile(QStringLiteral("old"), QStringLiteral("Новый 中文"));
        QCOMPARE(dir.macroNames(), QStringList{"Новый 中文"});
        QCOMPARE(dir.read("modules/macro/Новый 中文.bin"), content);
        QCOMPARE(view->getMacroIniNames(), QStringList{"Новый 中文.bin"});
        QCOMPARE(view->loadMacroIni(QStringLiteral("Новый 中文")), QStringList{"A" + kDown});
    }

    void renameThatCannotHappenLeavesFiles_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Renaming onto an existing name, onto itself, or from a missing source changes no file.
        QTest::newRow("onto an existing name") << "old" << "other";
        QTest::newRow("onto itself") << "old" << "old";
        QTest::newRow("missing source") << "absent" << "new";
    }

    void renameThatCannotHappenLeavesFiles()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("old", 2, {"A" + kDown}));
        QVERIFY(dir.writeMacro("other", 3, {"B" + kDown}));
        const auto before = dir.snapshot();
        view->renameMacroIniFile(from, to);
        QCOMPARE(dir.snapshot(), before);
    }

    // ---- names that could leave the directory -----------------------------

    void hostileNamesTouchNoFile_data()
    {
        QTest::addColumn<QString>("name");
        // Every name here is refused by every library operation. "a..b" would stay inside the
        // directory but is refused too.
        QTest::newRow("parent directory") << "../victim";
        QTest::newRow("two levels up") << "../../victim";
        QTest::newRow("subdirectory") << "sub/inner";
        QTest::newRow("absolute") << "/tmp/victim";
        QTest::newRow("backslash") << "sub\\inner";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot dot inside") << "a..b";
        QTest::newRow("empty") << "";
        // The NUL row checks that the name is not cut at the NUL to "ok", whose file exists below.
        QTest::newRow("NUL") << QString("ok") + QChar(u'\0') + "x";
    }

    void hostileNamesTouchNoFile()
    {
        QFETCH(QString, name);
        MacroDir dir;
        QVERIFY(dir.isValid());
        // Files each hostile name could reach, plus a good macro to rename.
        QVERIFY(dir.writeMacro("good", 1, {"A" + kDown}));
        // Targets each name could reach if it were used as it stands: one level up, two levels up,
        // a subdirectory, a file with a backslash in its name, "..." plus ".bin", "a..b.bin",
        // ".bin" for the empty name and "ok.bin" for the NUL.
        QVERIFY(dir.write("modules/victim.bin", MacroDir::macroText(2, {"A" + kDown})));
        QVERIFY(dir.write("victim.bin", MacroDir::macroText(2, {"A" + kDown})));
        QVERIFY(dir.write("modules/macro/sub/inner.bin", MacroDir::macroText(2, {"A" + kDown})));
        QVERIFY(dir.write("modules/macro/sub\\inner.bin", MacroDir::macroText(2, {"A" + kDown})));
        QVERIFY(dir.write("modules/macro/...bin", MacroDir::macroText(2, {"A" + kDown})));
        QVERIFY(dir.write("modules/macro/a..b.bin", MacroDir::macroText(2, {"A" + kDown})));
        QVERIFY(dir.write("modules/macro/.bin", MacroDir::macroText(2, {"A" + kDown})));
        QVERIFY(dir.write("modules/macro/ok.bin", MacroDir::macroText(2, {"A" + kDown})));
        // The dialog answer points at a file outside the macro directory, so an import or export
        // that went ahead would touch it.
        answerDialogs(dir.path("victim.bin"));
        Keyboard keyboard(*view);
        const auto before = dir.snapshot();

        // Each library entry point is called with the name, including as the target of a rename of
        // a good macro and as the macro of an upload to slot 1.
        QCOMPARE(view->deleteMacroIni(name), QVariant(false));
        QCOMPARE(view->saveMacroIni(name, {"B" + kDown}), QVariant(false));
        QCOMPARE(view->loadMacroIni(name), QStringList());
        QCOMPARE(view->loadMacroIniConfig(name), QVariantList());
        view->setMacroIniConfig(name, {0, 1});
        view->loadMacroIniFromFile(name);
        view->saveMacroIniToFile(name);
        view->renameMacroIniFile(name, QStringLiteral("fresh"));
        view->renameMacroIniFile(QStringLiteral("good"), name);
        view->ui_10H_SetMacroKey(1, name);

        // No file changed, no dialog opened, and no feature report reached the keyboard.
        QCOMPARE(dir.snapshot(), before);
        QCOMPARE(dialogCalls(), QStringList());
        QVERIFY(keyboard.commandCalls(r5sim::Call::SendFeatureReport).empty());
    }

    // ---- upload ----------------------------------------------------------

    void savingBoundMacroPutsBlockOnTheWire()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 5, {"B" + kDown, "B" + kUp}));
        Keyboard keyboard(*view);
        // Press and release of A around a 1000 ms delay, followed by a mouse click.
        const QStringList lines{"A" + kDown, "1000" + kDelay, "A" + kUp,
                                "MS-L" + kDown, "MS-L" + kUp};

        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), lines), QVariant(true));

        // Start 01 00, A pressed 04 01, delay 00 7F 64 00, A released 04 81, MS-L pressed F0 01
        // and released F0 81, then the end word.
        const MacroEncoding::Block expected =
            blockFrom(bytesFromHex("01 00 04 01 00 7F 64 00 04 81 F0 01 F0 81 00 00"));
        const auto features = keyboard.commandCalls(r5sim::Call::SendFeatureReport);
        QCOMPARE(features.size(), size_t(1));
        // One feature report announces the upload, with byte 3 carrying slot 5.
        QCOMPARE(toList(features.front().bytes), bytesFromHex("00 10 00 05 00 00 55 AA 00"));
        const auto writes = keyboard.commandCalls(r5sim::Call::Write);
        QCOMPARE(writes.size(), size_t(2));
        // The block goes out as two writes, each a 00 byte followed by 64 bytes of the block.
        Bytes first{0x00};
        first += toList(expected).mid(0, 64);
        Bytes second{0x00};
        second += toList(expected).mid(64, 64);
        QCOMPARE(toList(writes.at(0).bytes), first);
        QCOMPARE(toList(writes.at(1).bytes), second);
        // The simulated keyboard ends up holding the block in slot 5.
        QCOMPARE(toList(r5sim::state().macros[5]), toList(expected));
        QVERIFY(dialogs->warnings.isEmpty());
    }

    void savingSendsOnlySlotsUpTo16_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("sent");
        // Saving uploads slots 0 to 16 only; slot 17 and above, and an unbound macro, are saved to
        // disk but not sent.
        QTest::newRow("slot 0") << 0 << true;
        QTest::newRow("slot 16") << 16 << true;
        QTest::newRow("slot 17") << 17 << false;
        QTest::newRow("slot 30") << 30 << false;
        QTest::newRow("unbound") << -1 << false;
    }

    void savingSendsOnlySlotsUpTo16()
    {
        QFETCH(int, index);
        QFETCH(bool, sent);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", index));
        Keyboard keyboard(*view);
        const QStringList lines{"A" + kDown, "A" + kUp};

        // The file is saved in every row, whether or not anything is uploaded.
        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), lines), QVariant(true));
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), lines);

        const auto features = keyboard.commandCalls(r5sim::Call::SendFeatureReport);
        QCOMPARE(features.size(), size_t(sent ? 1 : 0));
        const MacroEncoding::Block expected = blockFrom(bytesFromHex("01 00 04 01 04 81 00 00"));
        // Only the bound slot changes, and all other slots keep the 128 zero bytes the reset left.
        for (int slot = 0; slot < r5sim::kMacroSlots; ++slot) {
            const bool here = sent && slot == index;
            QCOMPARE(toList(r5sim::state().macros[size_t(slot)]),
                     here ? toList(expected) : Bytes(128, 0));
        }
    }

    void savingNoLinesUploadsEmptyMacro()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 2, {"A" + kDown}));
        Keyboard keyboard(*view);
        auto state = r5sim::state();
        // Filling the slot with EE first shows that every byte of the empty block, zeros included,
        // is written.
        state.macros[2].fill(0xEE);
        r5sim::setState(state);
        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), {}), QVariant(true));
        keyboard.finish();
        QCOMPARE(toList(r5sim::state().macros[2]), toList(blockFrom(bytesFromHex("01 00 00 00"))));
    }

    void setMacroKeyConvertsSlotAndName_data()
    {
        QTest::addColumn<QVariant>("macroId");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("macro");
        QTest::addColumn<Bytes>("leading");
        // The slot may be given as a number or as numeric text. The file "m" holds a press of B,
        // giving 05 01 before the end word.
        QTest::newRow("number") << QVariant(3) << 3 << "m" << bytesFromHex("01 00 05 01 00 00");
        QTest::newRow("text") << QVariant(QStringLiteral("7")) << 7 << "m"
                              << bytesFromHex("01 00 05 01 00 00");
        QTest::newRow("last slot") << QVariant(r5sim::kMacroSlots - 1) << r5sim::kMacroSlots - 1
                                   << "m" << bytesFromHex("01 00 05 01 00 00");
        // A name with no file still uploads, sending the empty macro to the slot.
        QTest::newRow("missing file sends the empty macro")
            << QVariant(6) << 6 << "absent" << bytesFromHex("01 00 00 00");
    }

    void setMacroKeyConvertsSlotAndName()
    {
        QFETCH(QVariant, macroId);
        QFETCH(int, slot);
        QFETCH(QString, macro);
        QFETCH(Bytes, leading);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", -1, {"B" + kDown}));
        Keyboard keyboard(*view);
        auto state = r5sim::state();
        // EE in the target slot shows that the whole block is overwritten.
        state.macros[size_t(slot)].fill(0xEE);
        r5sim::setState(state);

        view->ui_10H_SetMacroKey(macroId, macro);

        const auto features = keyboard.commandCalls(r5sim::Call::SendFeatureReport);
        QCOMPARE(features.size(), size_t(1));
        // Byte 3 of the feature report is the slot number.
        QCOMPARE(int(features.front().bytes.at(3)), slot);
        QCOMPARE(toList(r5sim::state().macros[size_t(slot)]), toList(blockFrom(leading)));
    }

    void setMacroKeyRefusesSlotsTheKeyboardHasNot_data()
    {
        QTest::addColumn<QVariant>("macroId");
        QTest::addColumn<int>("maxMacro");
        // With maxMacro 17, valid slots are 0 to 16. 260 would become 4 if cut to one byte; text
        // that is not a number and an empty QVariant are refused as well.
        QTest::newRow("unbound") << QVariant(-1) << 17;
        QTest::newRow("one past the last") << QVariant(17) << 17;
        QTest::newRow("40") << QVariant(40) << 17;
        QTest::newRow("255") << QVariant(255) << 17;
        QTest::newRow("would wrap to slot 4") << QVariant(256 + 4) << 17;
        QTest::newRow("not a number") << QVariant(QStringLiteral("two")) << 17;
        QTest::newRow("nothing") << QVariant() << 17;
        // The limit comes from maxMacro, so a keyboard with 4 slots refuses slot 4, and 0 slots
        // refuse everything.
        QTest::newRow("a smaller keyboard") << QVariant(4) << 4;
        QTest::newRow("no hardware definition") << QVariant(0) << 0;
    }

    // Nothing at all reaches the wire: no feature report, no data packets.
    void setMacroKeyRefusesSlotsTheKeyboardHasNot()
    {
        QFETCH(QVariant, macroId);
        QFETCH(int, maxMacro);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", -1, {"B" + kDown}));
        view->maxMacro = uchar(maxMacro);
        Keyboard keyboard(*view);
        const r5sim::KeyboardState before = r5sim::state();
        // Each refusal logs a debug line matching this text, and the test fails if it does not
        // appear.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("ui_10H_SetMacroKey refused the slot"));

        view->ui_10H_SetMacroKey(macroId, QStringLiteral("m"));

        keyboard.finish();
        // Nothing at all reaches the command path, and no slot changes.
        QVERIFY(r5sim::transcriptFor(r5sim::kCommandPath).empty());
        QVERIFY(r5sim::state().macros == before.macros);
    }

    // A bound macro whose slot the keyboard has not is saved but never sent.
    void savingAMacroBeyondTheKeyboardSendsNothing()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("m", 5));
        // Slot 5 is below 16, the limit saving checks, but beyond the 4 slots this keyboard has,
        // so the upload is refused.
        view->maxMacro = 4;
        Keyboard keyboard(*view);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("ui_10H_SetMacroKey refused the slot"));
        // The save still succeeds and the lines are on disk.
        QCOMPARE(view->saveMacroIni(QStringLiteral("m"), {"A" + kDown}), QVariant(true));
        QCOMPARE(view->loadMacroIni(QStringLiteral("m")), QStringList{"A" + kDown});
        keyboard.finish();
        QVERIFY(r5sim::transcriptFor(r5sim::kCommandPath).empty());
    }

    void tooLongMacroWarnsAndSendsItCut_data()
    {
        QTest::addColumn<int>("keyLines");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The first message string is used as the warning title and the second as its text.
        const QStringList english{"Warning", "The macro is too long.", "Picture", "Cannot read"};
        QTest::newRow("62 lines fit") << 62 << english << false << "" << "";
        QTest::newRow("63 lines") << 63 << english << true << "Warning"
                                  << "The macro is too long.";
        // Message strings are shown as they are, without filling in "%1".
        QTest::newRow("placeholders kept as text")
            << 63 << QStringList{"%1 %2", "50%1 off"} << true << "%1 %2" << "50%1 off";
        // Missing strings give an empty title or text, but the warning still appears.
        QTest::newRow("no language loaded") << 63 << QStringList{} << true << "" << "";
        QTest::newRow("title only") << 63 << QStringList{"Only"} << true << "Only" << "";
    }

    void tooLongMacroWarnsAndSendsItCut()
    {
        QFETCH(int, keyLines);
        QFETCH(QStringList, messages);
        QFETCH(bool, warned);
        QFETCH(QString, title);
        QFETCH(QString, text);
        MacroDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.writeMacro("long", 9));
        view->messageStrings = messages;
        Keyboard keyboard(*view);

        // Only a macro longer than the block warns; 62 key lines fit exactly.
        QCOMPARE(view->saveMacroIni(QStringLiteral("long"), ::keyLines(keyLines)), QVariant(true));

        QCOMPARE(dialogs->warnings.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(dialogs->warnings.front().title, title);
            QCOMPARE(dialogs->warnings.front().text, text);
        }
        // Either way the keyboard holds the first 62 events and the end word.
        keyboard.finish();
        // Start word, 31 press-and-release pairs of four bytes each (124 bytes) and the end word
        // fill the 128-byte slot exactly.
        Bytes expected = bytesFromHex("01 00");
        for (int stroke = 0; stroke < 31; ++stroke)
            expected += bytesFromHex("04 01 04 81");
        expected += bytesFromHex("00 00");
        QCOMPARE(toList(r5sim::state().macros[9]), expected);
    }

    void uploadWithoutKeyboardStillWarns()
    {
        MacroDir dir;
        QVERIFY(dir.isValid());
        // No keyboard is attached, since init leaves hid null, and 100 key lines are far beyond
        // the block.
        QVERIFY(dir.writeMacro("long", -1, keyLines(100)));
        view->messageStrings = {"T", "X"};
        // The length warning is shown even though nothing can be sent.
        view->ui_10H_SetMacroKey(1, QStringLiteral("long"));
        QCOMPARE(dialogs->warnings.size(), 1);
    }
};

// Creates the application object and runs each private slot of TestMacro in order, with init and
// cleanup around each test.
QTEST_MAIN(TestMacro)
#include "tst_macro.moc"
