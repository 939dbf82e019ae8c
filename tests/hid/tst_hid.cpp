// The protocol engine against the virtual keyboard: what goes on the wire,
// what each command hands back, and how every failure ends.
#include "hid_thread.h"
#include "virtual_keyboard.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QtTest>

#include <functional>

using Bytes = std::vector<uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {

Bytes bytes(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

r5sim::Block128 pattern128(int seed)
{
    r5sim::Block128 block{};
    for (int i = 0; i < 128; ++i)
        block[size_t(i)] = uint8_t((i * 7 + seed) & 0xFF);
    return block;
}

// The calls that carried bytes to or from the command interface.
std::vector<r5sim::TranscriptEntry> wire()
{
    std::vector<r5sim::TranscriptEntry> out;
    for (const auto &e : r5sim::transcriptFor(r5sim::kCommandPath)) {
        if (e.call == r5sim::Call::SendFeatureReport || e.call == r5sim::Call::GetFeatureReport
            || e.call == r5sim::Call::Write || e.call == r5sim::Call::Read
            || e.call == r5sim::Call::ReadTimeout)
            out.push_back(e);
    }
    return out;
}

int countCalls(r5sim::Call call, const std::string &path = r5sim::kCommandPath)
{
    int n = 0;
    for (const auto &e : r5sim::transcriptFor(path))
        n += e.call == call;
    return n;
}

} // namespace

class HidEngineTest : public QObject
{
    Q_OBJECT

    Hid_Thread *hid = nullptr;
    bool expectViolations = false;

    void plugKeyboard()
    {
        hid->devices = {DeviceRecord{0, "R5", r5sim::kCommandPath, r5sim::kEventPath, 64}};
        hid->currentDevice = 0;
    }

    // Set exchanges run on the pool: wait until the token is back.
    void waitIdle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(hid->deviceFree.load(), 5000);
    }

    void verifyIdle()
    {
        waitIdle();
        QCOMPARE(r5sim::openHandleCount(r5sim::kCommandPath), 0);
        QVERIFY(hid->cmdHandle == nullptr);
    }

private slots:
    void init()
    {
        r5sim::reset();
        hid = new Hid_Thread;
        plugKeyboard();
        expectViolations = false;
    }

    void cleanup()
    {
        hid->stopListener();
        waitIdle();
        delete hid;
        hid = nullptr;
        if (!expectViolations) {
            const auto v = r5sim::violations();
            QVERIFY2(v.empty(), v.empty() ? "" : v.front().c_str());
        }
        r5sim::reset();
    }

    // ---- the wire ---------------------------------------------------------

    void setCommandSendsFeatureReportThenPackets_data()
    {
        QTest::addColumn<std::function<void(Hid_Thread *)>>("command");
        QTest::addColumn<Bytes>("feature");
        QTest::addColumn<int>("packets");

        static const r5sim::Block128 payload = pattern128(3);
        using F = std::function<void(Hid_Thread *)>;
        QTest::newRow("02 keyboard option")
            << F([](Hid_Thread *h) { h->hid_02H_SetKeyboardoption(1, 7, 9); })
            << bytes({0x00, 0x02, 0x01, 0x07, 0x09, 0x00, 0x55, 0xAA, 0x00}) << 0;
        QTest::newRow("04 sensitivity")
            << F([](Hid_Thread *h) { h->hid_04H_SetButtonSensitivity(0x33); })
            << bytes({0x00, 0x04, 0x33, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 0;
        QTest::newRow("08 lighting, no marker")
            << F([](Hid_Thread *h) { h->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); })
            << bytes({0x00, 0x08, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}) << 0;
        QTest::newRow("09 stop macro")
            << F([](Hid_Thread *h) { h->hid_09H_StopMacroSending(); })
            << bytes({0x00, 0x09, 0xAA, 0xCC, 0xEE, 0x00, 0x55, 0xAA, 0x00}) << 0;
        QTest::newRow("0C matrix first half")
            << F([](Hid_Thread *h) { h->hid_0CH_SetKeyMatrix_1(payload.data()); })
            << bytes({0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 2;
        QTest::newRow("0D matrix second half")
            << F([](Hid_Thread *h) { h->hid_0DH_SetKeyMatrix_2(payload.data()); })
            << bytes({0x00, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 2;
        QTest::newRow("0F boot loader")
            << F([](Hid_Thread *h) { h->hid_0FH_SetISPBootLoader(); })
            << bytes({0x00, 0x0F, 0x3C, 0x96, 0x5A, 0xE1, 0x78, 0xC3, 0x1E}) << 0;
        QTest::newRow("10 macro slot 5")
            << F([](Hid_Thread *h) { h->hid_10H_SetMacroKey(5, payload.data()); })
            << bytes({0x00, 0x10, 0x00, 0x05, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 2;
        QTest::newRow("12 picture 1 plane 3")
            << F([](Hid_Thread *h) { h->hid_12H_SetUserPicture(1, 3, payload.data()); })
            << bytes({0x00, 0x12, 0x00, 0x01, 0x03, 0x00, 0x55, 0xAA, 0x00}) << 2;
        QTest::newRow("13 recovery")
            << F([](Hid_Thread *h) { h->hid_13H_SetRecoveryData(); })
            << bytes({0x00, 0x13, 0xFF, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 0;
        QTest::newRow("21 profile 2")
            << F([](Hid_Thread *h) { h->hid_21H_SetCurrentProfile(2); })
            << bytes({0x00, 0x21, 0x02, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 0;
        QTest::newRow("30 seven colours")
            << F([](Hid_Thread *h) { h->hid_30H_SetSevenColor(payload.data()); })
            << bytes({0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 1;
    }

    void setCommandSendsFeatureReportThenPackets()
    {
        QFETCH(std::function<void(Hid_Thread *)>, command);
        QFETCH(Bytes, feature);
        QFETCH(int, packets);

        command(hid);
        verifyIdle();

        const auto calls = wire();
        QCOMPARE(int(calls.size()), 1 + packets);
        QCOMPARE(int(calls[0].call), int(r5sim::Call::SendFeatureReport));
        QCOMPARE(calls[0].bytes, feature);

        // Each packet: report id 0 and the next 64 payload bytes (pattern128(3)).
        const r5sim::Block128 payload = pattern128(3);
        for (int p = 0; p < packets; ++p) {
            const auto &packet = calls[size_t(1 + p)];
            QCOMPARE(int(packet.call), int(r5sim::Call::Write));
            QCOMPARE(int(packet.bytes.size()), 65);
            QCOMPARE(int(packet.bytes[0]), 0);
            for (int i = 0; i < 64; ++i)
                QCOMPARE(int(packet.bytes[size_t(1 + i)]), int(payload[size_t(p * 64 + i)]));
        }
    }

    // Every single step opens the interface anew; nothing stays open.
    void exchangeOpensForEveryStep_data()
    {
        QTest::addColumn<bool>("isGet");
        QTest::addColumn<int>("opens");
        QTest::newRow("set without payload") << false << 2;
        QTest::newRow("set with two packets") << false << 4;
        QTest::newRow("get with two packets") << true << 5;
    }

    void exchangeOpensForEveryStep()
    {
        QFETCH(bool, isGet);
        QFETCH(int, opens);
        r5sim::Block128 block{};
        if (isGet)
            hid->hid_8CH_GetKeyMatrix_1(block.data());
        else if (opens == 2)
            hid->hid_21H_SetCurrentProfile(1);
        else
            hid->hid_10H_SetMacroKey(1, block.data());
        verifyIdle();
        QCOMPARE(countCalls(r5sim::Call::OpenPath), opens);
        QCOMPARE(countCalls(r5sim::Call::Close), opens);
    }

    void getAnswersComeFromTheKeyboard()
    {
        r5sim::KeyboardState s = r5sim::defaultState();
        s.firmwareVersion = 0x0123;
        s.layoutMode = 3;
        s.keyboardOption = {4, 5, 6};
        s.buttonSensitivity = 0x42;
        s.currentProfile = 2;
        s.profiles[2].ledType = {9, 8, 7, 6, 5, 4, 3};
        r5sim::setState(s);

        ushort version = 0;
        uchar mode = 0;
        hid->hid_80H_GetFWVersion(version, mode);
        QCOMPARE(int(version), 0x0123);
        QCOMPARE(int(mode), 3);

        uchar b1 = 0, b2 = 0, b3 = 0;
        hid->hid_82H_GetKeyboardoption(b1, b2, b3);
        QCOMPARE(QList<int>({b1, b2, b3}), QList<int>({4, 5, 6}));

        uchar sens = 0;
        hid->hid_84H_GetButtonSensitivity(sens);
        QCOMPARE(int(sens), 0x42);

        uchar profile = 0;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(profile), 2);

        uchar v[7] = {};
        QVERIFY(hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
        QCOMPARE(QList<int>(v, v + 7), QList<int>({9, 8, 7, 6, 5, 4, 3}));

        // The feature report of a get carries the marker and no values.
        const auto calls = wire();
        QCOMPARE(calls.front().bytes, bytes({0x00, 0x80, 0, 0, 0, 0, 0x55, 0xAA, 0x00}));
        verifyIdle();
    }

    void firmwareVersionIsHighByteThenLowByte()
    {
        // Answer bytes 2..4 = 01 23 06: version 0x0123, layout mode (06 >> 1) & 3 = 3.
        r5sim::KeyboardState s = r5sim::defaultState();
        s.firmwareVersion = 0x0123;
        s.layoutMode = 3;
        r5sim::setState(s);
        ushort version = 0;
        uchar mode = 0;
        hid->hid_80H_GetFWVersion(version, mode);
        bool sawAnswer = false;
        for (const auto &e : wire()) {
            if (e.call == r5sim::Call::GetFeatureReport) {
                QCOMPARE(int(e.bytes.size()), 9);
                QCOMPARE(int(e.bytes[2]), 0x01);
                QCOMPARE(int(e.bytes[3]), 0x23);
                QCOMPARE(int(e.bytes[4]) >> 1 & 3, 3);
                sawAnswer = true;
            }
        }
        QVERIFY(sawAnswer);
        QCOMPARE(int(version), 0x0123);
        QCOMPARE(int(mode), 3);
    }

    void payloadGetReadsOneReportPer64Bytes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("reads");
        QTest::newRow("B0 colours") << 0xB0 << 1;
        QTest::newRow("8C matrix") << 0x8C << 2;
    }

    void payloadGetReadsOneReportPer64Bytes()
    {
        QFETCH(int, code);
        QFETCH(int, reads);
        uchar buffer[128] = {};
        if (code == 0xB0)
            QVERIFY(hid->hid_B0H_GetSevenColor(buffer));
        else
            hid->hid_8CH_GetKeyMatrix_1(buffer);
        QCOMPARE(countCalls(r5sim::Call::ReadTimeout) + countCalls(r5sim::Call::Read), reads);
        verifyIdle();
    }

    // The listener keeps one pool thread; set exchanges must still find one.
    void engineLeavesRoomBesideTheListener()
    {
        QVERIFY(QThreadPool::globalInstance()->maxThreadCount() >= 4);
    }

    // ---- set, then get ------------------------------------------------------

    void setThenGetReturnsWhatWasSet()
    {
        hid->hid_02H_SetKeyboardoption(1, 7, 9);
        uchar b1 = 0, b2 = 0, b3 = 0;
        hid->hid_82H_GetKeyboardoption(b1, b2, b3);
        QCOMPARE(QList<int>({b1, b2, b3}), QList<int>({1, 7, 9}));

        hid->hid_04H_SetButtonSensitivity(17);
        uchar sens = 0;
        hid->hid_84H_GetButtonSensitivity(sens);
        QCOMPARE(int(sens), 17);

        hid->hid_21H_SetCurrentProfile(3);
        uchar profile = 0;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(profile), 3);

        hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        uchar v[7] = {};
        QVERIFY(hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
        QCOMPARE(QList<int>(v, v + 7), QList<int>({1, 2, 3, 4, 5, 6, 7}));

        const r5sim::Block128 first = pattern128(11), second = pattern128(99);
        hid->hid_0CH_SetKeyMatrix_1(first.data());
        hid->hid_0DH_SetKeyMatrix_2(second.data());
        r5sim::Block128 readFirst{}, readSecond{};
        hid->hid_8CH_GetKeyMatrix_1(readFirst.data());
        hid->hid_8DH_GetKeyMatrix_2(readSecond.data());
        QVERIFY(readFirst == first);
        QVERIFY(readSecond == second);
        // The keyboard holds them in the current profile's matrix, in order.
        const auto state = r5sim::state();
        QVERIFY(std::equal(first.begin(), first.end(), state.profiles[3].keyMatrix.begin()));
        QVERIFY(std::equal(second.begin(), second.end(), state.profiles[3].keyMatrix.begin() + 128));

        const r5sim::Block128 macro = pattern128(5);
        hid->hid_10H_SetMacroKey(5, macro.data());
        r5sim::Block128 readMacro{};
        hid->hid_90H_GetMacroKey(5, readMacro.data());
        QVERIFY(readMacro == macro);

        const r5sim::Block128 plane = pattern128(77);
        hid->hid_12H_SetUserPicture(1, 3, plane.data());
        r5sim::Block128 readPlane{};
        hid->hid_92H_GetUserPicture(1, 3, readPlane.data());
        QVERIFY(readPlane == plane);

        uchar colours[64] = {};
        for (int i = 0; i < 21; ++i)
            colours[i] = uchar(i * 3);
        hid->hid_30H_SetSevenColor(colours);
        uchar readColours[64] = {};
        QVERIFY(hid->hid_B0H_GetSevenColor(readColours));
        QCOMPARE(QByteArray((const char *)readColours, 21), QByteArray((const char *)colours, 21));
        verifyIdle();
    }

    void setCopiesTheCallersBufferBeforeReturning()
    {
        r5sim::Block128 block = pattern128(1);
        const r5sim::Block128 sent = block;
        r5sim::setReportLatencyMs(20);
        hid->hid_10H_SetMacroKey(2, block.data());
        block.fill(0xEE); // the caller reuses its buffer at once
        verifyIdle();
        QVERIFY(r5sim::state().macros[2] == sent);
    }

    void twoSetsBackToBackArriveInOrder()
    {
        r5sim::setReportLatencyMs(15);
        const r5sim::Block128 first = pattern128(1), second = pattern128(2);
        hid->hid_0CH_SetKeyMatrix_1(first.data());
        hid->hid_0DH_SetKeyMatrix_2(second.data());
        verifyIdle();
        const auto calls = wire();
        QCOMPARE(int(calls.size()), 6);
        QCOMPARE(int(calls[0].bytes[1]), 0x0C);
        QCOMPARE(int(calls[3].bytes[1]), 0x0D);
        const auto state = r5sim::state();
        QVERIFY(std::equal(first.begin(), first.end(), state.profiles[0].keyMatrix.begin()));
        QVERIFY(std::equal(second.begin(), second.end(), state.profiles[0].keyMatrix.begin() + 128));
    }

    void getDuringASetWaitsForIt()
    {
        r5sim::setReportLatencyMs(60);
        const r5sim::Block128 macro = pattern128(9);
        hid->hid_10H_SetMacroKey(7, macro.data());
        QVERIFY(!hid->deviceFree.load()); // the set still holds the token
        r5sim::Block128 read{};
        hid->hid_90H_GetMacroKey(7, read.data());
        QVERIFY(read == macro);
        verifyIdle();
    }

    // ---- failures -----------------------------------------------------------

    void withoutKeyboardEveryCommandFailsAndFreesTheToken()
    {
        hid->devices[0].path1.clear();
        const r5sim::Block128 block = pattern128(4);
        hid->hid_10H_SetMacroKey(1, block.data());
        hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        verifyIdle();

        uchar profile = 9;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(profile), 0); // the prepared image holds 0

        uchar sens = 0x5A;
        hid->hid_84H_GetButtonSensitivity(sens);
        QCOMPARE(int(sens), 0x5A);

        uchar b1 = 1, b2 = 2, b3 = 3;
        hid->hid_82H_GetKeyboardoption(b1, b2, b3);
        QCOMPARE(QList<int>({b1, b2, b3}), QList<int>({1, 2, 3}));

        ushort version = 0x0777;
        uchar mode = 2;
        hid->hid_80H_GetFWVersion(version, mode);
        QCOMPARE(int(version), 0x0777);
        QCOMPARE(int(mode), 2);

        uchar v[7] = {1, 2, 3, 4, 5, 6, 7};
        QVERIFY(!hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
        QCOMPARE(QList<int>(v, v + 7), QList<int>({1, 2, 3, 4, 5, 6, 7}));

        r5sim::Block128 own = pattern128(8);
        const r5sim::Block128 before = own;
        hid->hid_8CH_GetKeyMatrix_1(own.data());
        QVERIFY(own == before);
        uchar colours[64];
        std::fill(colours, colours + 64, 0x21);
        QVERIFY(!hid->hid_B0H_GetSevenColor(colours));
        QCOMPARE(int(colours[63]), 0x21);

        QCOMPARE(countCalls(r5sim::Call::OpenPath), 0);
        verifyIdle();
    }

    void currentDeviceOutsideTheListFails()
    {
        hid->currentDevice = 3;
        uchar profile = 7;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(profile), 0);
        hid->hid_21H_SetCurrentProfile(1);
        waitIdle(); // the exchange reads currentDevice on its pool thread
        hid->currentDevice = -1;
        QVERIFY(!hid->hid_B0H_GetSevenColor(std::array<uchar, 64>{}.data()));
        verifyIdle();
        QCOMPARE(countCalls(r5sim::Call::OpenPath), 0);
        QCOMPARE(int(r5sim::state().currentProfile), 0);
    }

    // An open that fails at any step ends the exchange before any call on it,
    // and the keyboard counts as unplugged until the next device check.
    void openFailingAtEachStepEndsTheExchange_data()
    {
        QTest::addColumn<bool>("isGet");
        QTest::addColumn<int>("failingOpen");
        for (int n = 1; n <= 4; ++n)
            QTest::newRow(qPrintable(QString("set, open %1").arg(n))) << false << n;
        for (int n = 1; n <= 5; ++n)
            QTest::newRow(qPrintable(QString("get, open %1").arg(n))) << true << n;
    }

    void openFailingAtEachStepEndsTheExchange()
    {
        QFETCH(bool, isGet);
        QFETCH(int, failingOpen);
        expectViolations = true; // a set cut off after its feature report is incomplete
        r5sim::failNthCall(r5sim::Call::OpenPath, failingOpen);
        const r5sim::Block128 block = pattern128(6);
        r5sim::Block128 read = pattern128(50);
        const r5sim::Block128 own = read;
        if (isGet)
            hid->hid_8CH_GetKeyMatrix_1(read.data());
        else
            hid->hid_10H_SetMacroKey(3, block.data());
        verifyIdle();
        QVERIFY(hid->devices[0].path1.isEmpty());
        QCOMPARE(countCalls(r5sim::Call::OpenPath), failingOpen);
        if (isGet) {
            // Opens 4 and 5 precede the two reads: when the fifth fails, the
            // first report has arrived and replaces its part only.
            const auto state = r5sim::state();
            for (int i = 0; i < 128; ++i) {
                const bool received = failingOpen == 5 && i < 64;
                QCOMPARE(int(read[size_t(i)]),
                         int(received ? state.profiles[0].keyMatrix[size_t(i)] : own[size_t(i)]));
            }
        } else {
            QVERIFY(r5sim::state().macros[3] != block);
        }
    }

    void negativeResultEndsTheExchange_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("firstHalfArrives");
        QTest::newRow("send feature") << int(r5sim::Call::SendFeatureReport) << 1 << false;
        QTest::newRow("get feature") << int(r5sim::Call::GetFeatureReport) << 1 << false;
        QTest::newRow("first read") << int(r5sim::Call::ReadTimeout) << 1 << false;
        QTest::newRow("second read") << int(r5sim::Call::ReadTimeout) << 2 << true;
    }

    void negativeResultEndsTheExchange()
    {
        QFETCH(int, call);
        QFETCH(int, n);
        QFETCH(bool, firstHalfArrives);
        expectViolations = true;
        r5sim::KeyboardState s = r5sim::defaultState();
        s.profiles[0].keyMatrix.fill(0x3C);
        r5sim::setState(s);
        r5sim::failNthCall(r5sim::Call(call), n);
        r5sim::Block128 read;
        read.fill(0x11);
        hid->hid_8CH_GetKeyMatrix_1(read.data());
        verifyIdle();
        QCOMPARE(int(read[0]), firstHalfArrives ? 0x3C : 0x11);
        QCOMPARE(int(read[64]), 0x11);
        QCOMPARE(int(read[127]), 0x11);
        // A failed call does not mark the keyboard as gone.
        QVERIFY(!hid->devices[0].path1.isEmpty());
    }

    void failedWriteEndsTheSet_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("first packet") << 1;
        QTest::newRow("second packet") << 2;
    }

    void failedWriteEndsTheSet()
    {
        QFETCH(int, n);
        expectViolations = true;
        r5sim::failNthCall(r5sim::Call::Write, n);
        const r5sim::Block128 block = pattern128(12);
        hid->hid_10H_SetMacroKey(4, block.data());
        verifyIdle();
        QCOMPARE(countCalls(r5sim::Call::Write), n);
        QVERIFY(r5sim::state().macros[4] != block);
    }

    void stalledGetReadFailsAfterItsTimeOut()
    {
        expectViolations = true;
        r5sim::setReadsStalled(true);
        r5sim::Block128 read;
        read.fill(0x44);
        QElapsedTimer timer;
        timer.start();
        hid->hid_8CH_GetKeyMatrix_1(read.data());
        QVERIFY(timer.elapsed() >= Hid_Thread::kReadTimeoutMs - 50);
        QCOMPARE(int(read[0]), 0x44);
        r5sim::setReadsStalled(false);
        verifyIdle();
    }

    void tokenNotObtainedDropsTheCommand_data()
    {
        QTest::addColumn<bool>("isGet");
        QTest::addColumn<QString>("message");
        QTest::newRow("set 08") << false << "cmd Failed 08";
        QTest::newRow("get 84") << true << "cmd Failed";
    }

    void tokenNotObtainedDropsTheCommand()
    {
        QFETCH(bool, isGet);
        QFETCH(QString, message);
        hid->deviceFree.store(false); // an exchange that never ends
        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        uchar sens = 0x19;
        if (isGet)
            hid->hid_84H_GetButtonSensitivity(sens);
        else
            hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QCOMPARE(int(sens), 0x19);
        QCOMPARE(countCalls(r5sim::Call::OpenPath), 0);
        hid->deviceFree.store(true);
    }

    void everyFailedSetMessageNamesItsCommand()
    {
        hid->deviceFree.store(false);
        const r5sim::Block128 block{};
        const QList<QPair<QString, std::function<void()>>> sets = {
            {"cmd Failed 02", [&] { hid->hid_02H_SetKeyboardoption(0, 0, 0); }},
            {"cmd Failed 0C", [&] { hid->hid_0CH_SetKeyMatrix_1(block.data()); }},
            {"cmd Failed 21", [&] { hid->hid_21H_SetCurrentProfile(0); }},
        };
        for (const auto &[text, send] : sets) {
            QTest::ignoreMessage(QtDebugMsg, qPrintable(text));
            send();
        }
        hid->deviceFree.store(true);
    }

    // ---- discovery and the event listener -------------------------------------

    void enumerationFindsBothInterfaces_data()
    {
        QTest::addColumn<bool>("eventFirst");
        QTest::newRow("command interface first") << false;
        QTest::newRow("event interface first") << true;
    }

    void enumerationFindsBothInterfaces()
    {
        QFETCH(bool, eventFirst);
        r5sim::setEventInterfaceFirst(eventFirst);
        DevInfoEntry row{0x04d9, 0xa1cd, 0xff01, 0x0001, 0xff02, 0x0001, "R5 Gaming Keyboard", 64};
        DevInfoEntry other{0x1234, 0x5678, 0xff01, 0x0001, 0xff02, 0x0001, "Other", 32};
        hid->enumerate({row, other});
        QCOMPARE(hid->devices.size(), 2);
        const DeviceRecord &r = hid->devices[0];
        QCOMPARE(r.index, 0);
        QCOMPARE(r.productName, QString("R5 Gaming Keyboard"));
        QCOMPARE(r.path1, QString(r5sim::kCommandPath)); // not the ff01/0002 decoy
        QCOMPARE(r.path2, QString(r5sim::kEventPath));
        QCOMPARE(int(r.reportLength), 64);
        QCOMPARE(hid->devices[1].index, 1);
        QVERIFY(hid->devices[1].path1.isEmpty());
    }

    void enumerationWithoutKeyboardLeavesEmptyPaths()
    {
        r5sim::unplug();
        hid->enumerate({DevInfoEntry{0x04d9, 0xa1cd, 0xff01, 1, 0xff02, 1, "R5", 64}});
        QCOMPARE(hid->devices.size(), 1);
        QVERIFY(hid->devices[0].path1.isEmpty());
        QVERIFY(hid->devices[0].path2.isEmpty());
        hid->enumerate({});
        QVERIFY(hid->devices.isEmpty());
    }

    void listenerHandsOverEveryLightingReport()
    {
        QList<QList<int>> received;
        QMutex lock;
        hid->onLightingReport = [&](const QList<int> &values) {
            QMutexLocker locker(&lock);
            received.append(values);
        };
        hid->swichCurDevice(0);
        r5sim::pushEventReport(bytes({0xAA, 0xBB, 0xCC, 0xDD, 1, 2, 3, 4, 5, 6, 7, 0xEE}));
        r5sim::pushEventReport(bytes({0, 0, 0, 0, 1, 2, 3})); // too short: ignored
        r5sim::changeLightingOnKeyboard({9, 8, 7, 6, 5, 4, 3});
        QTRY_COMPARE_WITH_TIMEOUT(r5sim::pendingEventReports(), 0, 3000);
        hid->stopListener();
        QMutexLocker locker(&lock);
        QCOMPARE(received.size(), 2);
        QCOMPARE(received[0], QList<int>({1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(received[1], QList<int>({9, 8, 7, 6, 5, 4, 3}));
    }

    void unpluggedKeyboardEndsTheListenerOnce()
    {
        hid->swichCurDevice(0);
        QTest::ignoreMessage(QtDebugMsg, "Device removed");
        r5sim::unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!hid->listening.load(), 3000);
        hid->listenerTask.waitForFinished();
        QVERIFY(hid->devices[0].path2.isEmpty());
        const int opens = countCalls(r5sim::Call::OpenPath, r5sim::kEventPath);
        QTest::qWait(100);
        QCOMPARE(countCalls(r5sim::Call::OpenPath, r5sim::kEventPath), opens);
        QCOMPARE(r5sim::openHandleCount(r5sim::kEventPath), 0);
    }

    void switchingDeviceWaitsForTheOldListener()
    {
        hid->swichCurDevice(0);
        QTRY_VERIFY(countCalls(r5sim::Call::OpenPath, r5sim::kEventPath) > 0);
        QFuture<void> old = hid->listenerTask;
        hid->swichCurDevice(0);
        QVERIFY(old.isFinished());
        QVERIFY(hid->listening.load());
        QVERIFY(!hid->listenerTask.isFinished());
        hid->stopListener();
        QVERIFY(hid->listenerTask.isFinished());
        QCOMPARE(r5sim::openHandleCount(r5sim::kEventPath), 0);
    }

    void listenerForAMissingRecordEndsAtOnce()
    {
        hid->swichCurDevice(5);
        hid->listenerTask.waitForFinished();
        QVERIFY(!hid->listening.load());
        QCOMPARE(countCalls(r5sim::Call::OpenPath, r5sim::kEventPath), 0);
    }
};

QTEST_GUILESS_MAIN(HidEngineTest)
#include "tst_hid.moc"
