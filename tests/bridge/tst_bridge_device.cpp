// The device slots of the bridge against the virtual keyboard: what each slot
// stores in the current profile, the exact bytes it puts on the wire, and what
// it reads back.
#include "hid_thread.h"
#include "myqquickview.h"
#include "value_lists.h"
#include "view_fixture.h"
#include "virtual_keyboard.h"

#include <QtTest/QtTest>

#include <functional>
#include <memory>

using ViewAction = std::function<void(myQQuickView *)>;
// Registers the callable type with Qt's meta-type system so that data-driven rows can carry a slot
// call as a column value, which the plain-set and refused-argument tables need.
Q_DECLARE_METATYPE(ViewAction)

namespace {

QByteArray hex(const char *text)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the spaces that group the
    // expected strings are only there for reading and add no bytes.
    return QByteArray::fromHex(text);
}

QByteArray toBytes(const std::vector<uint8_t> &bytes)
{
    // Copies the simulator's recorded bytes into a QByteArray so that QCOMPARE can print both
    // sides as readable byte arrays when a comparison fails.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

template <size_t N>
QByteArray toBytes(const std::array<uint8_t, N> &bytes)
{
    // Overload for the fixed-size fields of the simulated keyboard state, such as colours,
    // lighting type, picture planes and key matrix, where the length comes from N rather than from
    // a runtime size.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(N));
}

// What the program handed to one hidapi function on the command interface.
QList<QByteArray> sent(r5sim::Call call)
{
    // Keeps the transcript's call order and drops every other call kind, so a test compares the
    // complete ordered sequence of one kind of call rather than checking membership.
    QList<QByteArray> result;
    for (const r5sim::TranscriptEntry &entry : r5sim::transcriptFor(r5sim::kCommandPath))
        if (entry.call == call)
            result.append(toBytes(entry.bytes));
    return result;
}

QList<QByteArray> featureReports()
{
    // Feature reports carry the command and its short arguments, for example "00 30 00 00 00 00 55
    // AA 00" for a colour set.
    return sent(r5sim::Call::SendFeatureReport);
}

QList<QByteArray> dataPackets()
{
    // Interrupt writes carry the bulk data that follows some commands: colour blocks, picture
    // planes and key matrix halves.
    return sent(r5sim::Call::Write);
}

// One output report: report id 0, then 64 payload bytes.
QByteArray packet(const QByteArray &payload)
{
    // leftJustified with truncate set pads a short payload with zeros and cuts a long one at 64
    // bytes, so a 21-byte colour block becomes a 65-byte packet whose last 43 payload bytes are
    // zero.
    return QByteArray(1, '\0') + payload.leftJustified(64, '\0', true);
}

QStringList texts(const QVariantList &list)
{
    // Compares through toString so that an int 200 passed in and a "200" read back from the
    // settings file count as equal after a sync.
    QStringList result;
    for (const QVariant &value : list)
        result.append(value.toString());
    return result;
}

QVariantList zeros(int count)
{
    // Builds lists of the exact lengths the slots accept or refuse, such as 21, 512 and 256, with
    // every entry a zero int.
    return QVariantList(count, QVariant(0));
}

// init checks kbLayoutType and maxProfile right after building the view: layout type 1 and three
// profile settings objects.
const QByteArray kHardwareDefinition = "[common]\nkbLayoutType=1\nmaxMacro=16\nmaxProfile=3\n";

} // namespace

class BridgeDevice : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsDir> dir;
    // The view is given a raw pointer to this engine, so it must be destroyed after the view.
    std::unique_ptr<Hid_Thread> hid;
    std::unique_ptr<myQQuickView> view;

    // Waits until the last set exchange has given the token back.
    bool waitIdle()
    {
        // Polls the atomic deviceFree flag for up to 5000 ms; a timeout returns false so QVERIFY
        // fails the test instead of letting it hang.
        return QTest::qWaitFor([this] { return hid->deviceFree.load(); }, 5000);
    }

    QVariant stored(const QString &key, int profile = 0) const
    {
        // A profile index with no settings object gives an invalid QVariant instead of a null
        // dereference, which the profile 7 test relies on.
        QSettings *settings = view->profile(profile);
        return settings ? settings->value(key) : QVariant();
    }

private slots:
    void init()
    {
        // The simulator is reset before any object is built, so each test starts from the default
        // keyboard with an empty transcript and no injected failures.
        r5sim::reset();
        dir = std::make_unique<SettingsDir>();
        QVERIFY(dir->isValid());
        // The hardware file must be written before the view is constructed, because the layout
        // type and profile count are already checked on the lines after the view is built.
        QVERIFY(dir->writeSetting("HWDef.bin", kHardwareDefinition));
        hid = std::make_unique<Hid_Thread>();
        // One device record pairs the command interface, whose traffic the helpers read, with the
        // event interface, and sets a 64-byte report size.
        hid->devices = {DeviceRecord{0, QStringLiteral("R5"), QString::fromLatin1(r5sim::kCommandPath),
                                     QString::fromLatin1(r5sim::kEventPath), 64}};
        hid->currentDevice = 0;
        view = std::make_unique<myQQuickView>();
        view->hid = hid.get();
        QCOMPARE(view->kbLayoutType, uchar(1));
        QCOMPARE(view->profileSettings.size(), 3);
        // Setup traffic is cleared so each test sees only the calls its own slots cause.
        r5sim::clearTranscript();
    }

    void cleanup()
    {
        // Waits for any exchange still running before teardown, so no worker touches the engine
        // while it is being destroyed.
        if (hid)
            QVERIFY(waitIdle());
        // Violations are gathered before teardown and reported after it, so a failed check still
        // leaves the objects destroyed and every violation logged.
        const std::vector<std::string> violations = r5sim::violations();
        // The view goes first so it never holds a pointer to a destroyed Hid_Thread; the settings
        // directory goes last because the profiles write into it.
        view.reset();
        hid.reset();
        dir.reset();
        for (const std::string &line : violations)
            qWarning("protocol violation: %s", line.c_str());
        QVERIFY(violations.empty());
    }

    // ---- seven colours ------------------------------------------------------

    void setColorSendsQuarterLevelsAndStoresTheList_data()
    {
        // Each colour value is divided by four and truncated; for example, 255 gives 63 (0x3F) and
        // 200 gives 50 (0x32).
        QTest::addColumn<QVariantList>("colours");
        QTest::addColumn<QByteArray>("block");   // the 21 colour bytes on the wire

        QVariantList redGreen = zeros(21);
        redGreen[0] = 255;
        redGreen[4] = 255;
        QTest::newRow("red, then green") << redGreen << hex("3F0000 003F00 000000 000000 000000 000000 000000");

        // The three values in each group: 3→0, 4→1, 7→1, 8→2, 251→62 (0x3E), 252 through 255→63,
        // 100 through 103→25 (0x19), 1 and 2→0, 5 and 6→1, 9 through 11→2, 12→3.
        QVariantList truncating{3, 4, 7, 8, 251, 252, 253, 254, 255, 100, 101, 102, 103,
                                1, 2, 5, 6, 9, 10, 11, 12};
        QTest::newRow("division truncates")
            << truncating << hex("000101 023E3F 3F3F3F 191919 190000 010102 020203");

        // Scene values come in as text or doubles: "200"→50, "abc" converts to 0, 128.0→32 (0x20),
        // and "64" at index 20→16 (0x10).
        QVariantList fromScene = zeros(21);
        fromScene[0] = QStringLiteral("200");
        fromScene[1] = QStringLiteral("abc");
        fromScene[2] = 128.0;
        fromScene[20] = QStringLiteral("64");
        QTest::newRow("texts and doubles from the scene")
            << fromScene << hex("320020 000000 000000 000000 000000 000000 000010");

        // Only the first 21 entries are used: 40 at index 20 gives 0x0A, and the 255s at indexes
        // 21 and 24 reach neither the wire nor the block.
        QVariantList longer = zeros(25);
        longer[20] = 40;
        longer[21] = 255;
        longer[24] = 255;
        QTest::newRow("values past 21 are not sent")
            << longer << hex("000000 000000 000000 000000 000000 000000 00000A");
    }

    void setColorSendsQuarterLevelsAndStoresTheList()
    {
        QFETCH(QVariantList, colours);
        QFETCH(QByteArray, block);

        view->ui_30H_SetColor(colours);
        QVERIFY(waitIdle());

        // A single feature report announces the colour command, and one data packet follows it.
        QCOMPARE(featureReports(), QList<QByteArray>{hex("00 30 00 00 00 00 55 AA 00")});
        // Bytes 21..63 carry no colour and go out as zeros.
        QCOMPARE(dataPackets(), QList<QByteArray>{packet(block)});
        // The simulator keeps the quartered block, so the keyboard holds 63 where the scene sent
        // 255.
        QCOMPARE(toBytes(r5sim::state().profiles[0].colors), block);

        // After a sync to the settings file the list comes back as the original values, not the
        // quartered ones.
        view->profile(0)->sync();
        QCOMPARE(texts(view->ui_B0H_GetColor()), texts(colours));
    }

    void syncLedStoresTheColoursReadBackTimesFour()
    {
        QVariantList colours = zeros(21);
        colours[0] = 255;
        colours[4] = 255;
        // Sets red and green to 255, which go out as 63. syncLed then reads the lighting type
        // (0x88) and the colours (0xB0) and multiplies each colour by four.
        view->ui_30H_SetColor(colours);
        view->syncLed();
        QVERIFY(waitIdle());

        QList<int> expected(21, 0);
        // 63 × 4 = 252, so the stored colours lose the two low bits that the set dropped.
        expected[0] = 252;
        expected[4] = 252;
        QCOMPARE(integers(view->ui_B0H_GetColor()), expected);
        QCOMPARE(featureReports(), (QList<QByteArray>{hex("00 30 00 00 00 00 55 AA 00"),
                                                      hex("00 88 00 00 00 00 55 AA 00"),
                                                      hex("00 B0 00 00 00 00 55 AA 00")}));
    }

    void syncLedStoresWhatTheKeyboardHolds()
    {
        r5sim::KeyboardState state = r5sim::defaultState();
        state.currentProfile = 1;
        // These values sit on profile 1 only, and the view is switched to profile 1, so syncLed
        // has to read and store the keyboard's current profile.
        state.profiles[1].ledType = {9, 63, 3, 1, 6, 0x25, 0xC3};
        for (int i = 0; i < 21; ++i)
            state.profiles[1].colors[i] = uint8_t(i * 3);
        r5sim::setState(state);
        view->currentProfile = 1;

        view->syncLed();

        QCOMPARE(integers(view->ui_88H_GetLEDType()), (QList<int>{9, 63, 3, 1, 6, 0x25, 0xC3}));
        QList<int> colours;
        // The keyboard holds i×3, and the read-back stores i×12; for example, entry 20 holds 60
        // and reads back as 240.
        for (int i = 0; i < 21; ++i)
            colours.append(i * 12);
        QCOMPARE(integers(view->ui_B0H_GetColor()), colours);
        // The read-back lands in profile 1, and profile 0 gets no lighting type.
        QVERIFY(!stored("color/ledType", 0).isValid());
    }

    void syncLedKeepsWhatTheKeyboardDidNotAnswer_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("ledTypeRead");
        QTest::addColumn<bool>("coloursRead");
        // An unplugged keyboard answers nothing, so both old lists stay.
        QTest::newRow("keyboard unplugged") << 0 << false << false;
        // Failing only the first GetFeatureReport, the lighting query, keeps the old lighting type
        // while the colours are still read.
        QTest::newRow("lighting query fails") << 1 << false << true;
        // With reads stalled, the lighting query still succeeds but the colour data never arrives,
        // so only the colours keep their old values.
        QTest::newRow("colour data never arrives") << 2 << true << false;
    }

    void syncLedKeepsWhatTheKeyboardDidNotAnswer()
    {
        QFETCH(int, failure);
        QFETCH(bool, ledTypeRead);
        QFETCH(bool, coloursRead);

        const QVariantList oldLed{1, 2, 3, 4, 5, 6, 7};
        const QVariantList oldColours(21, QVariant(100));
        view->profile(0)->setValue("color/ledType", oldLed);
        view->profile(0)->setValue("color/color", oldColours);

        r5sim::KeyboardState state = r5sim::defaultState();
        state.profiles[0].ledType = {8, 9, 10, 11, 12, 13, 14};
        state.profiles[0].colors.fill(5);
        r5sim::setState(state);
        if (failure == 0)
            r5sim::unplug();
        else if (failure == 1)
            r5sim::failNthCall(r5sim::Call::GetFeatureReport, 1);
        else
            r5sim::setReadsStalled(true);

        view->syncLed();
        // Reads are restarted before the checks, so cleanup's waitIdle and the next test are not
        // left with a stalled simulator.
        r5sim::setReadsStalled(false);

        const QList<int> keyboardLed{8, 9, 10, 11, 12, 13, 14};
        QCOMPARE(integers(view->ui_88H_GetLEDType()), ledTypeRead ? keyboardLed : integers(oldLed));
        QCOMPARE(integers(view->ui_B0H_GetColor()),
                 coloursRead ? QList<int>(21, 20) : integers(oldColours));
    }

    // ---- user pictures ------------------------------------------------------

    void setUserPictureSendsFourPlanes_data()
    {
        // Option 255 only stores the picture; 0, 7 and any other value both store it and send it.
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("sends");
        QTest::newRow("shown picture") << 0 << true;
        QTest::newRow("other option value") << 7 << true;
        QTest::newRow("store only") << 255 << false;
    }

    void setUserPictureSendsFourPlanes()
    {
        QFETCH(int, option);
        QFETCH(bool, sends);

        // 512 values form 128 matrix positions of four values each: a mode byte, then three colour
        // levels. Position 5 therefore starts at index 20, and position 127 at index 508.
        QVariantList picture = zeros(512);
        // Matrix position 5: LOOP mode byte, colour 200, 64, 255.
        picture[20] = 0x17;
        picture[21] = 200;
        picture[22] = 64;
        picture[23] = 255;
        // Position 127: painted, with a text, a nonsense text and a large value.
        picture[508] = 0x10;
        picture[509] = QStringLiteral("12");
        picture[510] = QStringLiteral("x");
        picture[511] = 1000;

        view->ui_12H_SetUserPicture(2, uchar(option), picture);
        QVERIFY(waitIdle());

        view->profile(0)->sync();
        // The profile keeps the list exactly as given, including the text "x" and the 1000,
        // whether or not it is sent.
        QCOMPARE(texts(stored("userPicture/2").toList()), texts(picture));
        QCOMPARE(texts(view->ui_92H_GetUserPicture(2)), texts(picture));

        if (!sends) {
            // The store-only option causes no call at all on the command interface.
            QVERIFY(r5sim::transcript().empty());
            return;
        }

        QByteArray planes[4];
        for (QByteArray &plane : planes)
            plane = QByteArray(128, '\0');
        // Plane 0 takes the mode byte unchanged, and planes 1 to 3 take the quartered colours:
        // 200→50, 64→16, 255→63.
        planes[0][5] = char(0x17);
        planes[1][5] = char(50);
        planes[2][5] = char(16);
        planes[3][5] = char(63);
        // Position 127 maps as follows: 0x10 kept, "12"→3, "x"→0, and 1000 / 4 = 250, which still
        // fits in a byte.
        planes[0][127] = char(0x10);
        planes[1][127] = char(3);
        planes[2][127] = char(0);
        planes[3][127] = char(250);

        // Each plane gets its own feature report, with the picture index 2 in the fourth byte and
        // the plane number 0 to 3 in the fifth.
        QCOMPARE(featureReports(), (QList<QByteArray>{hex("00 12 00 02 00 00 55 AA 00"),
                                                      hex("00 12 00 02 01 00 55 AA 00"),
                                                      hex("00 12 00 02 02 00 55 AA 00"),
                                                      hex("00 12 00 02 03 00 55 AA 00")}));
        QList<QByteArray> expectedPackets;
        // Each 128-byte plane goes out as two 64-byte packets, giving eight packets in plane
        // order.
        for (const QByteArray &plane : planes)
            expectedPackets << packet(plane.left(64)) << packet(plane.mid(64));
        QCOMPARE(dataPackets(), expectedPackets);

        const r5sim::KeyboardState state = r5sim::state();
        for (int p = 0; p < 4; ++p)
            QCOMPARE(toBytes(state.profiles[0].pictures[2][p]), planes[p]);
    }

    void getUserPictureGivesZerosForAMissingOrBrokenList_data()
    {
        QTest::addColumn<QVariant>("storedValue");
        QTest::newRow("no key") << QVariant();
        QTest::newRow("three values") << QVariant(QVariantList{1, 2, 3});
        // Only a list of exactly 512 values is used; three values or 513 values both read back as
        // zeros.
        QTest::newRow("513 values") << QVariant(QVariantList(513, QVariant(9)));
    }

    void getUserPictureGivesZerosForAMissingOrBrokenList()
    {
        QFETCH(QVariant, storedValue);
        if (storedValue.isValid())
            view->profile(0)->setValue("userPicture/4", storedValue);
        QCOMPARE(integers(view->ui_92H_GetUserPicture(4)), QList<int>(512, 0));
        // The getter reads the profile only and sends nothing to the keyboard.
        QVERIFY(r5sim::transcript().empty());
    }

    // ---- key matrix ---------------------------------------------------------

    void setKeyMatrixStoresPairsAndSendsTwoHalves_data()
    {
        // The settings group follows the layout type: 1 from the hardware file gives keydefine1,
        // and after syncFW forces layout 0 it is keydefine0.
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("group");
        QTest::newRow("layout type of the hardware file") << false << QStringLiteral("keydefine1");
        QTest::newRow("after syncFW") << true << QStringLiteral("keydefine0");
    }

    void setKeyMatrixStoresPairsAndSendsTwoHalves()
    {
        QFETCH(bool, synced);
        QFETCH(QString, group);
        if (synced) {
            view->syncFW();
            // syncFW sends its own queries, so they are cleared to leave only the matrix traffic
            // for comparison.
            r5sim::clearTranscript();
        }

        QVariantList matrix = zeros(256);
        // Values are stored in pairs: entries 2k and 2k+1 form key k. Key 3 is therefore (0, 4),
        // key 65 is (0x5A = 90, "18"), and key 127 is (0x1FF = 511, 0x30 = 48).
        matrix[6] = 0;
        matrix[7] = 4;
        matrix[130] = 0x5A;
        matrix[131] = QStringLiteral("18");
        matrix[254] = 0x1FF;
        matrix[255] = 0x30;

        view->ui_0C0DH_SetKeyMatrix(matrix);
        QVERIFY(waitIdle());

        // The stored pairs keep the full values: 511 is not cut to a byte in the profile.
        QCOMPARE(texts(stored(group + "/3").toList()), (QStringList{"0", "4"}));
        QCOMPARE(texts(stored(group + "/65").toList()), (QStringList{"90", "18"}));
        QCOMPARE(texts(stored(group + "/127").toList()), (QStringList{"511", "48"}));
        QCOMPARE(texts(stored(group + "/0").toList()), (QStringList{"0", "0"}));
        view->profile(0)->sync();
        view->profile(0)->beginGroup(group);
        // All 128 pairs get a key, including the all-zero ones, and no other group appears in the
        // profile.
        QCOMPARE(view->profile(0)->childKeys().size(), 128);
        view->profile(0)->endGroup();
        QCOMPARE(view->profile(0)->childGroups(), QStringList{group});

        QCOMPARE(featureReports(), (QList<QByteArray>{hex("00 0C 00 00 00 00 55 AA 00"),
                                                      hex("00 0D 00 00 00 00 55 AA 00")}));
        // The wire carries only each value's low byte: 0x1FF becomes 0xFF, and the text "18"
        // becomes 18.
        QByteArray bytes(256, '\0');
        bytes[7] = 4;
        bytes[130] = 0x5A;
        bytes[131] = 18;
        bytes[254] = char(0xFF);
        bytes[255] = 0x30;
        // Two feature reports, 0x0C and 0x0D, announce the halves, and the 256 bytes follow as
        // four 64-byte packets in order.
        QCOMPARE(dataPackets(), (QList<QByteArray>{packet(bytes.mid(0, 64)), packet(bytes.mid(64, 64)),
                                                   packet(bytes.mid(128, 64)), packet(bytes.mid(192, 64))}));
        QCOMPARE(toBytes(r5sim::state().profiles[0].keyMatrix), bytes);
    }

    void getKeyMatrixJoinsBothHalvesAndStoresNothing()
    {
        r5sim::KeyboardState state = r5sim::defaultState();
        QList<int> expected;
        for (int i = 0; i < 256; ++i) {
            // Entry i holds 255 − i, so a half swapped or shifted by one byte would show in the
            // comparison.
            state.profiles[0].keyMatrix[i] = uint8_t(255 - i);
            expected.append(255 - i);
        }
        r5sim::setState(state);

        QCOMPARE(integers(view->ui_8C8DH_GetKeyMatrix()), expected);
        QCOMPARE(featureReports(), (QList<QByteArray>{hex("00 8C 00 00 00 00 55 AA 00"),
                                                      hex("00 8D 00 00 00 00 55 AA 00")}));
        // Reading the matrix writes nothing into the profile.
        QVERIFY(view->profile(0)->allKeys().isEmpty());
    }

    // ---- firmware, mode, sensitivity, report rate ---------------------------

    void firmwareVersionText_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<QString>("text");
        // The version prints as the high byte, a dot, then the low byte, each as two uppercase hex
        // digits: 0x021F gives "02.1F", and 0x0005 gives "00.05".
        QTest::newRow("02.1F") << 0x021F << true << QStringLiteral("02.1F");
        QTest::newRow("01.0A") << 0x010A << true << QStringLiteral("01.0A");
        QTest::newRow("00.05") << 0x0005 << true << QStringLiteral("00.05");
        QTest::newRow("AB.CD") << 0xABCD << true << QStringLiteral("AB.CD");
        // A version of 0 and a missing keyboard both give the text "unknown".
        QTest::newRow("version 0") << 0 << true << QStringLiteral("unknown");
        QTest::newRow("no keyboard") << 0x021F << false << QStringLiteral("unknown");
    }

    void firmwareVersionText()
    {
        QFETCH(int, version);
        QFETCH(bool, plugged);
        QFETCH(QString, text);
        r5sim::KeyboardState state = r5sim::defaultState();
        state.firmwareVersion = uint16_t(version);
        r5sim::setState(state);
        if (!plugged)
            r5sim::unplug();

        QCOMPARE(view->ui_80H_GetFWVersion(), text);
        if (plugged)
            QCOMPARE(featureReports(), QList<QByteArray>{hex("00 80 00 00 00 00 55 AA 00")});
    }

    void setKeyboardModePassesTheOtherOptionBytesThrough_data()
    {
        QTest::addColumn<bool>("queryFails");
        QTest::addColumn<QByteArray>("setReport");
        // The mode is set by querying the options with 0x82 first. The new mode 1 then replaces
        // the first option byte, and 07 and 09 pass through unchanged.
        QTest::newRow("option bytes 0, 7, 9") << false << hex("00 02 01 07 09 00 55 AA 00");
        // The holders start at zero, so a failed query sends defined bytes.
        QTest::newRow("query fails") << true << hex("00 02 01 00 00 00 55 AA 00");
    }

    void setKeyboardModePassesTheOtherOptionBytesThrough()
    {
        QFETCH(bool, queryFails);
        QFETCH(QByteArray, setReport);
        r5sim::KeyboardState state = r5sim::defaultState();
        state.keyboardOption = {0, 7, 9};
        r5sim::setState(state);
        if (queryFails)
            r5sim::failNthCall(r5sim::Call::GetFeatureReport, 1);

        view->ui_02H_SetKeyboardMode(1);
        QVERIFY(waitIdle());

        QCOMPARE(featureReports(), (QList<QByteArray>{hex("00 82 00 00 00 00 55 AA 00"), setReport}));
        // The mode reads back as 1 in both rows, because the set report still reaches the
        // simulator after a failed query.
        QCOMPARE(view->ui_82H_GetKeyboardMode(), QVariant(1));
    }

    void getsGiveTheKeyboardsValuesOrZero_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::newRow("keyboard answers") << true;
        QTest::newRow("keyboard gone") << false;
    }

    void getsGiveTheKeyboardsValuesOrZero()
    {
        QFETCH(bool, plugged);
        r5sim::KeyboardState state = r5sim::defaultState();
        state.keyboardOption = {3, 7, 9};
        state.buttonSensitivity = 0x42;
        r5sim::setState(state);
        if (!plugged)
            r5sim::unplug();

        // The first option byte, 3, is the mode. Every getter gives 0 when the keyboard is gone,
        // and the report rate reads 0 even while the keyboard answers.
        QCOMPARE(view->ui_82H_GetKeyboardMode(), QVariant(plugged ? 3 : 0));
        QCOMPARE(view->ui_84H_GetButtonSensitivity(), QVariant(plugged ? 0x42 : 0));
        QCOMPARE(view->ui_81H_GetReportRate(), QVariant(0));
    }

    void reportRateIsStoredOnlyForTheSecondDevice_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QVariant>("expected");
        // Only current device 1 stores the rate. It lands in the profile 0 file, p1.bin, as the
        // text "3" under sensor/reportRate_R6.
        QTest::newRow("device 0") << 0 << QVariant();
        QTest::newRow("device 1") << 1 << QVariant(QStringLiteral("3"));
        QTest::newRow("device 2") << 2 << QVariant();
    }

    void reportRateIsStoredOnlyForTheSecondDevice()
    {
        QFETCH(int, device);
        QFETCH(QVariant, expected);
        hid->currentDevice = device;
        view->ui_01H_SetReportRate(3);
        // The device is set back to 0 so that cleanup and the later checks use the default record.
        hid->currentDevice = 0;

        view->profile(0)->sync();
        QCOMPARE(WorkDir::readFile(dir->setting("p1.bin")).contains("reportRate_R6=3"),
                 expected.isValid());
        QCOMPARE(stored("sensor/reportRate_R6").toString(), expected.toString());
        // No row sends anything to the keyboard.
        QVERIFY(r5sim::transcript().empty());
    }

    // ---- plain set commands -------------------------------------------------

    void setSlotSendsItsFeatureReport_data()
    {
        QTest::addColumn<ViewAction>("action");
        QTest::addColumn<QByteArray>("report");
        // The seven lighting arguments fill bytes 2 to 8 directly, leaving no room for the fixed
        // tail the other reports carry.
        QTest::newRow("lighting mode")
            << ViewAction([](myQQuickView *v) { v->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); })
            << hex("00 08 01 02 03 04 05 06 07");
        QTest::newRow("sensitivity")
            << ViewAction([](myQQuickView *v) { v->ui_04H_SetButtonSensitivity(0x21); })
            << hex("00 04 21 00 00 00 55 AA 00");
        // The recovery command takes no argument; its two argument bytes are fixed.
        QTest::newRow("recovery data")
            << ViewAction([](myQQuickView *v) { v->ui_13H_SetRecoveryData(); })
            << hex("00 13 FF 1F 00 00 55 AA 00");
        QTest::newRow("current profile 2")
            << ViewAction([](myQQuickView *v) { v->ui_21H_SetCurrentProfile(2); })
            << hex("00 21 02 00 00 00 55 AA 00");
        // Only the low byte of the profile number goes on the wire: 0x101 gives 01.
        QTest::newRow("current profile, low byte")
            << ViewAction([](myQQuickView *v) { v->ui_21H_SetCurrentProfile(0x101); })
            << hex("00 21 01 00 00 00 55 AA 00");
    }

    void setSlotSendsItsFeatureReport()
    {
        QFETCH(ViewAction, action);
        QFETCH(QByteArray, report);
        action(view.get());
        QVERIFY(waitIdle());
        QCOMPARE(featureReports(), QList<QByteArray>{report});
        // None of these commands sends data packets.
        QVERIFY(dataPackets().isEmpty());
    }

    void setLedTypeStoresTheSevenValues()
    {
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QVERIFY(waitIdle());
        view->profile(0)->sync();
        // QSettings writes the list as a comma-separated line in the INI file.
        QVERIFY(WorkDir::readFile(dir->setting("p1.bin")).contains("ledType=1, 2, 3, 4, 5, 6, 7"));
        QCOMPARE(integers(view->ui_88H_GetLEDType()), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(toBytes(r5sim::state().profiles[0].ledType), hex("01020304050607"));
    }

    void currentProfileSelectsTheSettingsWritten()
    {
        view->ui_21H_SetCurrentProfile(2);
        // The new profile reads back at once, before the exchange has finished.
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(2));
        view->ui_08H_SetLEDType(9, 8, 7, 6, 5, 4, 3);
        QVERIFY(waitIdle());

        // The lighting type is written under profile 2, and profile 0 stays empty; the keyboard's
        // current profile and its profile 2 data match.
        QCOMPARE(integers(stored("color/ledType", 2).toList()), (QList<int>{9, 8, 7, 6, 5, 4, 3}));
        QVERIFY(!stored("color/ledType", 0).isValid());
        QCOMPARE(r5sim::state().currentProfile, uint8_t(2));
        QCOMPARE(toBytes(r5sim::state().profiles[2].ledType), hex("09080706050403"));
    }

    // ---- syncFW -------------------------------------------------------------

    void syncFwTakesProfileAndForcesLayoutZero()
    {
        r5sim::KeyboardState state = r5sim::defaultState();
        state.currentProfile = 2;
        state.layoutMode = 3;
        r5sim::setState(state);
        // Before syncFW, the hardware mode is the layout type from the hardware file.
        QCOMPARE(view->ui_80H_GetHWMode(), QVariant(1));

        view->syncFW();

        // syncFW sets the mode to 0 even though the keyboard reports layout mode 3, while the
        // current profile, 2, is taken from the keyboard.
        QCOMPARE(view->ui_80H_GetHWMode(), QVariant(0));
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(2));
        QCOMPARE(featureReports(), (QList<QByteArray>{hex("00 80 00 00 00 00 55 AA 00"),
                                                      hex("00 A1 00 00 00 00 55 AA 00")}));
    }

    void syncFwWithoutKeyboardFallsBackToProfileZero()
    {
        view->currentProfile = 2;
        r5sim::unplug();
        view->syncFW();
        // With no answer, syncFW falls back to profile 0 and mode 0, overriding the profile 2 set
        // before.
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(0));
        QCOMPARE(view->ui_80H_GetHWMode(), QVariant(0));
    }

    void syncFwRebuildsTheKeyNameMap_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("codes");
        // Names are paired with codes by position, and the names left without a code are dropped.
        QTest::newRow("names beyond the codes are dropped")
            << QByteArray("[common]\nusbStr=A, B, C\nusbCode=4, 5\n")
            << QStringList{"A", "B"} << QList<int>{4, 5};
        // When a name repeats, the last code wins and only its low byte is kept: 263 is 0x107,
        // which gives 7 for "A". The quoted comma is a name of its own.
        QTest::newRow("last occurrence wins, low byte kept")
            << QByteArray("[common]\nusbStr=Esc, \",\", A, A\nusbCode=41, 54, 4, 263\n")
            << QStringList{",", "A", "Esc"} << QList<int>{54, 7, 41};
        QTest::newRow("a single pair") << QByteArray("[common]\nusbStr=Enter\nusbCode=40\n")
                                       << QStringList{"Enter"} << QList<int>{40};
        // Without a key code file the map ends up empty.
        QTest::newRow("no file") << QByteArray() << QStringList{} << QList<int>{};
    }

    void syncFwRebuildsTheKeyNameMap()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, codes);
        if (!definition.isEmpty())
            QVERIFY(dir->writeSetting("KeyCodeDef.bin", definition));
        // The stale entry is not in any row's expectation, which shows the map is cleared before
        // it is rebuilt.
        view->keyNameMap.insert(QStringLiteral("stale"), 1);

        view->syncFW();

        QStringList keys = view->keyNameMap.keys();
        // The keys are sorted so the comparison does not depend on the map's iteration order.
        keys.sort();
        QCOMPARE(keys, names);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(int(view->keyNameMap.value(names.at(i))), codes.at(i));
    }

    // ---- refused arguments and missing parts ----------------------------------

    void shortListsAreRefused_data()
    {
        QTest::addColumn<ViewAction>("action");
        // Each list must have its exact length: 21 colours, 512 picture values or 256 matrix
        // values. The store-only option is refused as well.
        QTest::newRow("20 colours") << ViewAction([](myQQuickView *v) { v->ui_30H_SetColor(zeros(20)); });
        QTest::newRow("no colours") << ViewAction([](myQQuickView *v) { v->ui_30H_SetColor({}); });
        QTest::newRow("511 picture values")
            << ViewAction([](myQQuickView *v) { v->ui_12H_SetUserPicture(1, 0, zeros(511)); });
        QTest::newRow("511 picture values, store only")
            << ViewAction([](myQQuickView *v) { v->ui_12H_SetUserPicture(1, 255, zeros(511)); });
        QTest::newRow("255 matrix values")
            << ViewAction([](myQQuickView *v) { v->ui_0C0DH_SetKeyMatrix(zeros(255)); });
    }

    void shortListsAreRefused()
    {
        QFETCH(ViewAction, action);
        {
            // Captures the bridge's logging category. Exactly one message must appear for each
            // refused call.
            LogCapture log("r5.bridge");
            action(view.get());
            QVERIFY(waitIdle());
            QCOMPARE(log.lines().size(), 1);
        }
        QVERIFY(r5sim::transcript().empty());
        // A refused call writes no key into any profile.
        for (QSettings *settings : view->profileSettings)
            QVERIFY(settings->allKeys().isEmpty());
    }

    void slotsWithoutEngineTouchOnlyTheProfile()
    {
        // With no engine, every slot still updates the profile, the getters give their defaults,
        // and no call reaches the command interface.
        view->hid = nullptr;
        QVERIFY(dir->writeSetting("KeyCodeDef.bin", "[common]\nusbStr=A\nusbCode=4\n"));

        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_30H_SetColor(zeros(21));
        view->ui_12H_SetUserPicture(0, 0, zeros(512));
        view->ui_0C0DH_SetKeyMatrix(zeros(256));
        view->ui_01H_SetReportRate(3);
        view->ui_02H_SetKeyboardMode(1);
        view->ui_04H_SetButtonSensitivity(1);
        view->ui_13H_SetRecoveryData();
        view->ui_21H_SetCurrentProfile(1);
        view->syncLed();
        QCOMPARE(view->ui_80H_GetFWVersion(), QStringLiteral("unknown"));
        QCOMPARE(view->ui_82H_GetKeyboardMode(), QVariant(0));
        QCOMPARE(view->ui_84H_GetButtonSensitivity(), QVariant(0));
        QCOMPARE(integers(view->ui_8C8DH_GetKeyMatrix()), QList<int>(256, 0));
        view->syncFW();

        QCOMPARE(view->ui_80H_GetHWMode(), QVariant(0));
        // syncFW without an engine keeps the locally set profile 1, forces mode 0, and still reads
        // the key code file.
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(1));
        QCOMPARE(int(view->keyNameMap.value(QStringLiteral("A"))), 4);
        QCOMPARE(integers(stored("color/ledType", 0).toList()), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(stored("color/color", 0).toList().size(), 21);
        QVERIFY(r5sim::transcript().empty());
    }

    void currentProfileWithoutSettingsStillReachesTheKeyboard()
    {
        // Profile 7 has no settings object, so its gets return empty lists or zeros.
        view->ui_21H_SetCurrentProfile(7);   // three profiles exist
        QVERIFY(waitIdle());
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_30H_SetColor(zeros(21));
        QVERIFY(waitIdle());

        QVERIFY(view->ui_88H_GetLEDType().isEmpty());
        QVERIFY(view->ui_B0H_GetColor().isEmpty());
        QCOMPARE(integers(view->ui_92H_GetUserPicture(0)), QList<int>(512, 0));
        for (QSettings *settings : view->profileSettings)
            QVERIFY(settings->allKeys().isEmpty());
        // The three feature reports are the profile select, the lighting set and the colour set;
        // the simulator's profile 7 still receives the lighting type.
        QCOMPARE(featureReports().size(), 3);
        QCOMPARE(toBytes(r5sim::state().profiles[7].ledType), hex("01020304050607"));
    }
};

// QTEST_MAIN supplies main and runs the private slots, calling init and cleanup around each test.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(BridgeDevice)
#include "tst_bridge_device.moc"
