// The protocol engine against the virtual keyboard: what goes on the wire,
// what each command hands back, and how every failure ends.
#include "hid_thread.h"
#include "udev_rule.h"
#include "virtual_keyboard.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>
#include <mutex>

using Bytes = std::vector<uint8_t>;
// Registers std::vector<uint8_t> so it can be a QTest data column and be fetched with QFETCH;
// QCOMPARE on it uses the vector's ==.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Each value is narrowed to uint8_t, so only 0 to 0xFF keep their value; the tests pass only such
// literals.
Bytes bytes(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(uint8_t(v));
    return out;
}

// Byte i is (7 * i + seed) mod 256, e.g. seed 3 gives 3, 10, 17, … Since 7 is odd, the 128 bytes
// of one block are all different and blocks of different seeds differ at byte 0, so a shifted,
// swapped or stale copy shows up.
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
    // Open, close and set-nonblocking are left out, so index 0 is the feature report and the
    // packets follow it.
    std::vector<r5sim::TranscriptEntry> out;
    for (const auto &e : r5sim::transcriptFor(r5sim::kCommandPath)) {
        if (e.call == r5sim::Call::SendFeatureReport || e.call == r5sim::Call::GetFeatureReport
            || e.call == r5sim::Call::Write || e.call == r5sim::Call::Read
            || e.call == r5sim::Call::ReadTimeout)
            out.push_back(e);
    }
    return out;
}

// Each matching call adds one, as the bool converts to 0 or 1; the command interface is the
// default path.
int countCalls(r5sim::Call call, const std::string &path = r5sim::kCommandPath)
{
    int n = 0;
    for (const auto &e : r5sim::transcriptFor(path))
        n += e.call == call;
    return n;
}

// Handles that hid_open_path handed out on a path, and closes of them.
int successfulOpens(const std::string &path = r5sim::kCommandPath)
{
    // Only opens that returned a handle count, so a refused open is not expected to be closed.
    int n = 0;
    for (const auto &e : r5sim::transcriptFor(path))
        n += e.call == r5sim::Call::OpenPath && e.result == 1;
    return n;
}

// Every command of the keyboard, with what its exchange does on the wire.
struct Command {
    // Two-digit command code, used as the row name and as the failure text of QVERIFY2.
    const char *name;
    // A get adds a GetFeatureReport step and reads input reports; a set writes output packets.
    bool isGet;
    int packets;  // data packets (sets) or input reports (gets)
    // Runs one exchange on the given engine with fixed arguments.
    std::function<void(Hid_Thread *)> run;
};

// The buffers are static because the lambdas capture nothing; one 128-byte block covers every
// command's payload, at most two packets of 64. The list is rebuilt on each call but always in
// this order, which the failure rows at 1127 rely on when they store a position and look it up
// again.
QList<Command> allCommands()
{
    static uchar block[128] = {};
    static ushort version = 0;
    static uchar a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
    using H = Hid_Thread;
    return {
        {"02", false, 0, [](H *h) { h->hid_02H_SetKeyboardoption(1, 2, 3); }},
        {"04", false, 0, [](H *h) { h->hid_04H_SetButtonSensitivity(4); }},
        {"08", false, 0, [](H *h) { h->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); }},
        {"09", false, 0, [](H *h) { h->hid_09H_StopMacroSending(); }},
        {"0C", false, 2, [](H *h) { h->hid_0CH_SetKeyMatrix_1(block); }},
        {"0D", false, 2, [](H *h) { h->hid_0DH_SetKeyMatrix_2(block); }},
        {"0F", false, 0, [](H *h) { h->hid_0FH_SetISPBootLoader(); }},
        {"10", false, 2, [](H *h) { h->hid_10H_SetMacroKey(3, block); }},
        {"12", false, 2, [](H *h) { h->hid_12H_SetUserPicture(1, 2, block); }},
        {"13", false, 0, [](H *h) { h->hid_13H_SetRecoveryData(); }},
        {"21", false, 0, [](H *h) { h->hid_21H_SetCurrentProfile(1); }},
        {"30", false, 1, [](H *h) { h->hid_30H_SetSevenColor(block); }},
        {"80", true, 0, [](H *h) { h->hid_80H_GetFWVersion(version, a); }},
        {"82", true, 0, [](H *h) { h->hid_82H_GetKeyboardoption(a, b, c); }},
        {"84", true, 0, [](H *h) { h->hid_84H_GetButtonSensitivity(a); }},
        {"88", true, 0, [](H *h) { h->hid_88H_GetLEDType(a, b, c, d, e, f, g); }},
        {"8C", true, 2, [](H *h) { h->hid_8CH_GetKeyMatrix_1(block); }},
        {"8D", true, 2, [](H *h) { h->hid_8DH_GetKeyMatrix_2(block); }},
        {"90", true, 2, [](H *h) { h->hid_90H_GetMacroKey(3, block); }},
        {"92", true, 2, [](H *h) { h->hid_92H_GetUserPicture(1, 2, block); }},
        {"A1", true, 0, [](H *h) { h->hid_A1H_GetCurrentProfile(a); }},
        {"B0", true, 1, [](H *h) { h->hid_B0H_GetSevenColor(block); }},
    };
}

// Collects what the program says while it lives (any thread).
class MessageLog
{
public:
    // Installs its own handler and makes itself the one log current() points to; destruction puts
    // back the handler it replaced and clears that pointer. handle does not pass messages on to
    // the previous handler.
    MessageLog() { previous = qInstallMessageHandler(&MessageLog::handle); current() = this; }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }

    // Counts lines of exactly this type that contain part as a substring.
    int count(QtMsgType type, const QString &part) const
    {
        std::lock_guard lock(mu);
        int n = 0;
        for (const auto &[t, text] : lines)
            n += t == type && text.contains(part);
        return n;
    }
    // Newest line of this type, or an empty string when none came.
    QString last(QtMsgType type) const
    {
        std::lock_guard lock(mu);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->first == type)
                return it->second;
        return {};
    }

private:
    static MessageLog *&current()
    {
        static MessageLog *log = nullptr;
        return log;
    }
    // May run on pool threads while the test thread reads; the mutex guards lines. Messages
    // arriving when no log is current are dropped.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (MessageLog *log = current()) {
            std::lock_guard lock(log->mu);
            log->lines.append({type, text});
        }
    }

    QtMessageHandler previous = nullptr;
    // Mutable so the const readers can lock it.
    mutable std::mutex mu;
    QList<QPair<QtMsgType, QString>> lines;
};

// The table entry enumerate takes for the keyboard, with the same values as the row at 1341 apart
// from the product name.
const DevInfoEntry kTableRow{0x04d9, 0xa1cd, 0xff01, 0x0001, 0xff02, 0x0001, "R5", 64};

} // namespace

// Each slot gets a fresh Hid_Thread whose one device record points straight at the simulator's two
// interfaces. cleanup stops the listener, waits for the token, deletes the engine and fails the
// slot on any protocol violation the simulator recorded.
class HidEngineTest : public QObject
{
    Q_OBJECT

    Hid_Thread *hid = nullptr;
    // Set by slots that inject a failure in the middle of an exchange; cleanup then skips its
    // violation check.
    bool expectViolations = false;

    // Bypasses enumerate: record 0 holds the command and event paths with report length 64, and
    // currentDevice selects it. Slots call it again to undo a failure that cleared path1.
    void plugKeyboard()
    {
        hid->devices = {DeviceRecord{0, "R5", r5sim::kCommandPath, r5sim::kEventPath, 64}};
        hid->currentDevice = 0;
    }

    // Set exchanges run on the pool: wait until the token is back.
    void waitIdle()
    {
        // deviceFree true means no exchange holds the token; five seconds covers the simulated
        // latencies used below.
        QTRY_VERIFY_WITH_TIMEOUT(hid->deviceFree.load(), 5000);
    }

    // After every exchange: the token back, no handle of the command
    // interface open (dead ones included), every handle opened closed again.
    void verifyIdle()
    {
        // Waits first, because a set may still be running on the pool and holding its handle.
        waitIdle();
        QCOMPARE(r5sim::openHandleCount(r5sim::kCommandPath), 0);
        // Every handle that was handed out must have been closed exactly once; refused opens are
        // left out of both counts.
        QCOMPARE(successfulOpens(), countCalls(r5sim::Call::Close));
    }

private slots:
    // The simulator is reset before the engine exists, so transcript, state and failure plans
    // start empty.
    void init()
    {
        r5sim::reset();
        hid = new Hid_Thread;
        plugKeyboard();
        expectViolations = false;
    }

    void cleanup()
    {
        if (hid) {
            // The listener is stopped and the token awaited before deletion, so no task of this
            // slot is still running when the simulator is checked and reset.
            hid->stopListener();
            waitIdle();
            delete hid;
            hid = nullptr;
        }
        if (!expectViolations) {
            const auto v = r5sim::violations();
            // Only the first violation is shown as the failure text.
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

        // Static so the capture-less lambdas below can use it; the slot builds pattern128(3) again
        // at 705, so the seed must stay the same in both places.
        static const r5sim::Block128 payload = pattern128(3);
        using F = std::function<void(Hid_Thread *)>;
        // Each row is the expected first wire call: report id 0, the command code, its parameter
        // bytes, then 55 AA 00 for every row here except 08 and 0F, whose bytes after the code are
        // all taken by values.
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
        // Payload commands carry no parameters in the feature report; 128 bytes go out as two
        // packets of 64.
        QTest::newRow("0C matrix first half")
            << F([](Hid_Thread *h) { h->hid_0CH_SetKeyMatrix_1(payload.data()); })
            << bytes({0x00, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 2;
        QTest::newRow("0D matrix second half")
            << F([](Hid_Thread *h) { h->hid_0DH_SetKeyMatrix_2(payload.data()); })
            << bytes({0x00, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 2;
        QTest::newRow("0F boot loader")
            << F([](Hid_Thread *h) { h->hid_0FH_SetISPBootLoader(); })
            << bytes({0x00, 0x0F, 0x3C, 0x96, 0x5A, 0xE1, 0x78, 0xC3, 0x1E}) << 0;
        // The macro slot goes in byte 3, with byte 2 left at 0.
        QTest::newRow("10 macro slot 5")
            << F([](Hid_Thread *h) { h->hid_10H_SetMacroKey(5, payload.data()); })
            << bytes({0x00, 0x10, 0x00, 0x05, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 2;
        // Picture number in byte 3, plane in byte 4.
        QTest::newRow("12 picture 1 plane 3")
            << F([](Hid_Thread *h) { h->hid_12H_SetUserPicture(1, 3, payload.data()); })
            << bytes({0x00, 0x12, 0x00, 0x01, 0x03, 0x00, 0x55, 0xAA, 0x00}) << 2;
        QTest::newRow("13 recovery")
            << F([](Hid_Thread *h) { h->hid_13H_SetRecoveryData(); })
            << bytes({0x00, 0x13, 0xFF, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 0;
        QTest::newRow("21 profile 2")
            << F([](Hid_Thread *h) { h->hid_21H_SetCurrentProfile(2); })
            << bytes({0x00, 0x21, 0x02, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 0;
        // Seven colours go as one packet of 64 bytes.
        QTest::newRow("30 seven colours")
            << F([](Hid_Thread *h) { h->hid_30H_SetSevenColor(payload.data()); })
            << bytes({0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00}) << 1;
    }

    void setCommandSendsFeatureReportThenPackets()
    {
        QFETCH(std::function<void(Hid_Thread *)>, command);
        QFETCH(Bytes, feature);
        QFETCH(int, packets);

        // Sets may return before their exchange ends, so verifyIdle waits before the transcript is
        // read.
        command(hid);
        verifyIdle();

        const auto calls = wire();
        // One feature report plus one write per packet, and nothing else carrying bytes.
        QCOMPARE(int(calls.size()), 1 + packets);
        QCOMPARE(int(calls[0].call), int(r5sim::Call::SendFeatureReport));
        QCOMPARE(calls[0].bytes, feature);

        // Each packet: report id 0 and the next 64 payload bytes (pattern128(3)).
        const r5sim::Block128 payload = pattern128(3);
        for (int p = 0; p < packets; ++p) {
            const auto &packet = calls[size_t(1 + p)];
            QCOMPARE(int(packet.call), int(r5sim::Call::Write));
            // Report id 0 and 64 bytes; packet p carries payload bytes p*64 to p*64+63, e.g.
            // packet 1 starts with payload[64] = (448 + 3) mod 256 = 195.
            QCOMPARE(int(packet.bytes.size()), 65);
            QCOMPARE(int(packet.bytes[0]), 0);
            for (int i = 0; i < 64; ++i)
                QCOMPARE(int(packet.bytes[size_t(1 + i)]), int(payload[size_t(p * 64 + i)]));
        }
    }

    // One handle for the whole exchange: opened before the feature report,
    // closed after the last packet, every call of the exchange on it.
    void everyCommandUsesOneHandleForItsExchange()
    {
        // The transcript is cleared for each command so every check sees only its own exchange.
        for (const Command &command : allCommands()) {
            r5sim::clearTranscript();
            command.run(hid);
            verifyIdle();
            const auto calls = r5sim::transcriptFor(r5sim::kCommandPath);
            // For 90 (a get of two reports): 1 + 1 + 2 = 4 steps plus open, set-nonblocking and
            // close, 7 calls in all.
            const int steps = 1 + (command.isGet ? 1 : 0) + command.packets;
            // open, blocking mode, the steps, close
            QVERIFY2(int(calls.size()) == steps + 3, command.name);
            QVERIFY2(calls.front().call == r5sim::Call::OpenPath && calls.front().result == 1, command.name);
            // hidapi's hid_set_nonblocking with 0 puts the handle in blocking mode.
            QVERIFY2(calls[1].call == r5sim::Call::SetNonblocking && calls[1].bytes == bytes({0}),
                     command.name);
            QVERIFY2(calls.back().call == r5sim::Call::Close, command.name);
            // Every call between the first and the last must be on the handle opened first.
            for (size_t k = 1; k + 1 < calls.size(); ++k)
                QVERIFY2(calls[k].call != r5sim::Call::OpenPath && calls[k].call != r5sim::Call::Close,
                         command.name);
        }
    }

    // The simulator's state is the only source of the answers; the LED values are taken from
    // profile 2 because it is the current profile.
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
        // The first wire call of this slot is the 80 get: code 0x80, four zero bytes, then the
        // marker.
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
                // The answer is read as 9 bytes: report id, code, then the values starting at byte
                // 2.
                QCOMPARE(int(e.bytes.size()), 9);
                QCOMPARE(int(e.bytes[2]), 0x01);
                QCOMPARE(int(e.bytes[3]), 0x23);
                // >> binds tighter than &, so this reads (byte 4 >> 1) & 3, the bits 1 and 2 of
                // byte 4.
                QCOMPARE(int(e.bytes[4]) >> 1 & 3, 3);
                sawAnswer = true;
            }
        }
        QVERIFY(sawAnswer);
        QCOMPARE(int(version), 0x0123);
        QCOMPARE(int(mode), 3);
    }

    // One row per payload size: B0 answers 64 bytes, 8C answers 128.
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
        // Both read kinds are summed, so the check holds whichever hidapi read the engine uses.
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
        // Every pair goes through the simulator's state, so each get must see what the set before
        // it wrote.
        hid->hid_02H_SetKeyboardoption(1, 7, 9);
        uchar b1 = 0, b2 = 0, b3 = 0;
        hid->hid_82H_GetKeyboardoption(b1, b2, b3);
        QCOMPARE(QList<int>({b1, b2, b3}), QList<int>({1, 7, 9}));

        hid->hid_04H_SetButtonSensitivity(17);
        uchar sens = 0;
        hid->hid_84H_GetButtonSensitivity(sens);
        QCOMPARE(int(sens), 17);

        // Profile 3 becomes current here, so the matrix sets below land in profiles[3].
        hid->hid_21H_SetCurrentProfile(3);
        uchar profile = 0;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(profile), 3);

        hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        uchar v[7] = {};
        QVERIFY(hid->hid_88H_GetLEDType(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
        QCOMPARE(QList<int>(v, v + 7), QList<int>({1, 2, 3, 4, 5, 6, 7}));

        // Different seeds, so the two halves can be told apart wherever they land.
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
        // The profile's matrix takes 0C's 128 bytes first and 0D's 128 bytes right after them.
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

        // Only the first 21 bytes are filled and compared; the rest of each 64-byte buffer is not
        // checked.
        uchar colours[64] = {};
        for (int i = 0; i < 21; ++i)
            colours[i] = uchar(i * 3);
        hid->hid_30H_SetSevenColor(colours);
        uchar readColours[64] = {};
        QVERIFY(hid->hid_B0H_GetSevenColor(readColours));
        QCOMPARE(QByteArray((const char *)readColours, 21), QByteArray((const char *)colours, 21));
        verifyIdle();
    }

    // A latency of 20 ms keeps the set running after the call returns; the keyboard must still
    // receive the block as it was at the call, not the 0xEE the caller writes next.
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

    // With 15 ms latency the second set is issued while the first may still run. Six wire calls
    // are (feature report + two writes) twice, so calls[3] must be the second feature report; no
    // interleaving is allowed.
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
        // Profile 0 is current in the default state, as 984 also checks.
        QVERIFY(std::equal(first.begin(), first.end(), state.profiles[0].keyMatrix.begin()));
        QVERIFY(std::equal(second.begin(), second.end(), state.profiles[0].keyMatrix.begin() + 128));
    }

    // 60 ms latency keeps the set's token held when the get starts; the get has to wait for it and
    // then read the macro just written.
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
        // An empty command path makes the record count as without keyboard; no open is attempted,
        // as 968 checks.
        hid->devices[0].path1.clear();
        const r5sim::Block128 block = pattern128(4);
        hid->hid_10H_SetMacroKey(1, block.data());
        hid->hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        verifyIdle();

        uchar profile = 9;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(profile), 0); // the prepared image holds 0

        // 84 leaves the caller's value as it was.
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

        // 88 returns false and leaves every output untouched.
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
        // B0 returns false; the last byte of the caller's buffer keeps its fill.
        QCOMPARE(int(colours[63]), 0x21);

        QCOMPARE(countCalls(r5sim::Call::OpenPath), 0);
        verifyIdle();
    }

    // With one record, index 3 and -1 are both outside the list: the get yields 0 as without
    // keyboard, the set changes nothing on the keyboard and no open happens.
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

    // An open that fails ends the exchange before any call on it, and the
    // keyboard counts as unplugged until the next device check.
    void openFailingEndsTheExchange_data()
    {
        QTest::addColumn<bool>("isGet");
        QTest::newRow("set") << false;
        QTest::newRow("get") << true;
    }

    // The first open is refused: the engine clears path1 and reports Absent, nothing reaches the
    // wire, a get leaves the caller's buffer as it was and a set never reaches the macro slot.
    void openFailingEndsTheExchange()
    {
        QFETCH(bool, isGet);
        r5sim::failNthCall(r5sim::Call::OpenPath, 1);
        const r5sim::Block128 block = pattern128(6);
        r5sim::Block128 read = pattern128(50);
        const r5sim::Block128 own = read;
        if (isGet)
            hid->hid_8CH_GetKeyMatrix_1(read.data());
        else
            hid->hid_10H_SetMacroKey(3, block.data());
        verifyIdle();
        QVERIFY(hid->devices[0].path1.isEmpty());
        QCOMPARE(int(hid->keyboardAccess()), int(KeyboardAccess::Absent));
        QCOMPARE(countCalls(r5sim::Call::OpenPath), 1);
        QCOMPARE(int(wire().size()), 0);
        QVERIFY(read == own);
        QVERIFY(r5sim::state().macros[3] != block);
    }

    // Which call fails and on which occurrence; firstHalfArrives is true only when the second read
    // fails, after the first 64 bytes were copied out.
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

    // The matrix is 0x3C and the buffer 0x11. When the second read fails, read[0] is already 0x3C
    // while read[64] and read[127] stay 0x11; every other failure leaves the whole buffer at 0x11.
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
        // Left uninitialised on purpose of nothing: the fill on the next line sets every byte.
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

    // Which packet's write fails, the first or the second of the two.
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
        // Exactly n writes: nothing is written after the failed one, and the macro slot does not
        // hold the block.
        QCOMPARE(countCalls(r5sim::Call::Write), n);
        QVERIFY(r5sim::state().macros[4] != block);
    }

    // With reads stalled, the get returns only after the engine's read time-out; 50 ms of slack
    // allows for timer granularity. The caller's buffer keeps its 0x44.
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

    // A set's message names its code, a get's does not; ignoreMessage matches the whole text, and
    // the slot fails if the message never comes.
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
        // The get left its output as it was, and no open was tried for either kind.
        QCOMPARE(int(sens), 0x19);
        QCOMPARE(countCalls(r5sim::Call::OpenPath), 0);
        // Restored so cleanup's waitIdle returns.
        hid->deviceFree.store(true);
    }

    // Each expected message is registered right before its own set, so each set must log its own
    // code.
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

    // A failure at every hidapi call of every command: the exchange ends,
    // the token is free, no handle stays open, and the keyboard sees nothing
    // wrong beyond the step that failed (the next command starts afresh).
    void everyFailingCallEndsTheExchangeCleanly_data()
    {
        // One row per command per step that can fail: the open, the feature report, for gets the
        // feature answer, then each packet's write or read. Set 10 gets four rows, get 90 five.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("n");
        const QList<Command> commands = allCommands();
        for (int i = 0; i < commands.size(); ++i) {
            const Command &c = commands[i];
            // The lambda captures c and i by reference and is called only inside this iteration.
            auto row = [&](r5sim::Call call, int n) {
                QTest::addRow("%s %s %d", c.name, r5sim::callName(call), n) << i << int(call) << n;
            };
            row(r5sim::Call::OpenPath, 1);
            row(r5sim::Call::SendFeatureReport, 1);
            if (c.isGet)
                row(r5sim::Call::GetFeatureReport, 1);
            for (int p = 1; p <= c.packets; ++p)
                row(c.isGet ? r5sim::Call::ReadTimeout : r5sim::Call::Write, p);
        }
    }

    void everyFailingCallEndsTheExchangeCleanly()
    {
        QFETCH(int, command);
        QFETCH(int, call);
        QFETCH(int, n);
        r5sim::failNthCall(r5sim::Call(call), n);
        // allCommands() is rebuilt in the same order, so the stored index still names the same
        // command.
        allCommands()[command].run(hid);
        verifyIdle();
        // The failing call is not repeated: its count stops at the occurrence that failed.
        QCOMPARE(countCalls(r5sim::Call(call)), n);
        const auto v = r5sim::violations();
        QVERIFY2(v.empty(), v.empty() ? "" : v.front().c_str());
        // A failed open takes the keyboard out until the next device check.
        QCOMPARE(hid->devices[0].path1.isEmpty(), r5sim::Call(call) == r5sim::Call::OpenPath);
        // Restores the record, then a plain set must go through, showing the failure left nothing
        // behind.
        plugKeyboard();
        hid->hid_21H_SetCurrentProfile(2);
        verifyIdle();
        QCOMPARE(int(r5sim::state().currentProfile), 2);
    }

    // 40 ms latency lets the unplug land after the first write and before the second; the slot
    // must not hold the block. After replug with no latency, the same set must arrive whole.
    void unplugDuringAMultiPacketSetEndsItCleanly()
    {
        r5sim::setReportLatencyMs(40);
        const r5sim::Block128 block = pattern128(21);
        hid->hid_10H_SetMacroKey(6, block.data());
        QTRY_VERIFY_WITH_TIMEOUT(countCalls(r5sim::Call::Write) >= 1, 5000);
        r5sim::unplug();
        verifyIdle();
        QVERIFY(r5sim::state().macros[6] != block);
        r5sim::replug();
        r5sim::setReportLatencyMs(0);
        hid->hid_10H_SetMacroKey(6, block.data());
        verifyIdle();
        QVERIFY(r5sim::state().macros[6] == block);
    }

    // ---- shutdown -------------------------------------------------------------

    // Closing the window right after a change: the engine goes while the set
    // runs on the pool. It waits for it, and the change reaches the keyboard.
    void destroyingTheEngineWaitsForTheSetInFlight()
    {
        // 100 ms latency keeps the set in flight when delete runs; delete must return only after
        // the matrix reached profile 0 and the handle was closed.
        r5sim::setReportLatencyMs(100);
        const r5sim::Block128 block = pattern128(33);
        hid->hid_0CH_SetKeyMatrix_1(block.data());
        QVERIFY(!hid->deviceFree.load());
        delete hid;
        hid = nullptr;
        QVERIFY(std::equal(block.begin(), block.end(), r5sim::state().profiles[0].keyMatrix.begin()));
        QCOMPARE(r5sim::openHandleCount(r5sim::kCommandPath), 0);
        QCOMPARE(successfulOpens(), countCalls(r5sim::Call::Close));
    }

    // A keyboard that stopped answering does not hold the exit: destruction
    // gives up after its bound, and the task, once the keyboard fails its
    // call, ends without touching the engine (ASan would see it).
    void destroyingTheEngineGivesUpOnAKeyboardThatStoppedAnswering()
    {
        // A latency of 600000 ms keeps the set from ever finishing; waiting for the open handle
        // makes sure the exchange has begun before delete.
        r5sim::setReportLatencyMs(600000);
        const r5sim::Block128 block = pattern128(34);
        hid->hid_10H_SetMacroKey(1, block.data());
        QTRY_COMPARE(r5sim::openHandleCount(r5sim::kCommandPath), 1);
        delete hid;
        hid = nullptr;
        r5sim::unplug();  // the stuck call fails; the task closes its handle
        QTRY_COMPARE_WITH_TIMEOUT(r5sim::openHandleCount(r5sim::kCommandPath), 0, 10000);
        // Exactly one close: the stuck task closes its own handle once the unplug fails its call.
        QTRY_COMPARE_WITH_TIMEOUT(countCalls(r5sim::Call::Close), 1, 10000);
        QVERIFY(r5sim::state().macros[1] != block);
    }

    // ---- permission -------------------------------------------------------------

    // Without the udev rule the keyboard is listed but every open is refused:
    // one warning per device check naming the rule, never "Device removed".
    void refusedOpenIsSaidOncePerCheckAndNeverAsRemoval()
    {
        // Two device checks, each with one enumerate, one switch and three commands. The warning
        // count must equal the check number, so three refused opens per check give one warning,
        // and enumerate still lists the command path each time.
        MessageLog log;
        r5sim::setOpenPermissionDenied(true);
        for (int check = 1; check <= 2; ++check) {
            hid->enumerate({kTableRow});
            QCOMPARE(hid->devices[0].path1, QString(r5sim::kCommandPath));
            hid->swichCurDevice(0);
            ushort version = 0;
            uchar mode = 0, profile = 0;
            hid->hid_80H_GetFWVersion(version, mode);
            hid->hid_A1H_GetCurrentProfile(profile);
            hid->hid_21H_SetCurrentProfile(1);
            // Waits for the listener so its refused open of the event interface belongs to this
            // check.
            hid->listenerTask.waitForFinished();
            verifyIdle();
            QCOMPARE(log.count(QtWarningMsg, "permission denied"), check);
            QCOMPARE(int(hid->keyboardAccess()), int(KeyboardAccess::NotPermitted));
        }
        QCOMPARE(log.count(QtDebugMsg, "Device removed"), 0);
        const QString warning = log.last(QtWarningMsg);
        QVERIFY2(warning.contains(udev_rule::kFileName), qPrintable(warning));
        QVERIFY2(warning.contains("sudo udevadm control --reload"), qPrintable(warning));
        // No handle of the event interface stays open after its open was refused.
        QCOMPARE(r5sim::openHandleCount(r5sim::kEventPath), 0);

        // Rule installed: the next check finds it open again.
        r5sim::setOpenPermissionDenied(false);
        // Once opens are allowed again, enumerate alone brings the keyboard back; the get then
        // reads the default profile 0.
        hid->enumerate({kTableRow});
        uchar profile = 9;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(profile), 0);
        QCOMPARE(int(hid->keyboardAccess()), int(KeyboardAccess::Connected));
    }

    void keyboardAccessFollowsTheKeyboard_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<int>("expected");
        QTest::newRow("connected") << true << true << int(KeyboardAccess::Connected);
        QTest::newRow("absent") << false << true << int(KeyboardAccess::Absent);
        QTest::newRow("present, not permitted") << true << false << int(KeyboardAccess::NotPermitted);
    }

    void keyboardAccessFollowsTheKeyboard()
    {
        QFETCH(bool, plugged);
        QFETCH(bool, permitted);
        QFETCH(int, expected);
        // The log also keeps the refusal's warning out of the test output.
        MessageLog log;  // the refusal's warning is checked above
        QSignalSpy changes(hid, &Hid_Thread::keyboardAccessChanged);
        if (!plugged)
            r5sim::unplug();
        // Set in every row, so the absent row also starts with opens permitted.
        r5sim::setOpenPermissionDenied(!permitted);
        hid->enumerate({kTableRow});
        uchar profile = 0;
        hid->hid_A1H_GetCurrentProfile(profile);
        QCOMPARE(int(hid->keyboardAccess()), expected);
        QCOMPARE(changes.isEmpty(), expected == int(KeyboardAccess::Absent)); // starts absent
    }

    void permissionWarningNamesTheRuleOfThisInstallation_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("rule installed, not in effect")
            << true << true
            << QStringList{"INSTALLED/70-r5-keyboard.rules is installed but not in effect",
                           "sudo udevadm control --reload && sudo udevadm trigger --subsystem-match=hidraw",
                           "unplug and replug"};
        QTest::newRow("rule shipped with the program")
            << false << true
            << QStringList{"Install the udev rule SHIPPED/70-r5-keyboard.rules",
                           "sudo install -m 644 SHIPPED/70-r5-keyboard.rules /etc/udev/rules.d/ && sudo udevadm "
                           "control --reload"};
        QTest::newRow("rule not found")
            << false << false
            << QStringList{"packaging/70-r5-keyboard.rules of the R5 Studio sources",
                           "sudo install -m 644 packaging/70-r5-keyboard.rules /etc/udev/rules.d/"};
    }

    // The first candidate for the shipped rule does not exist, so the second is the one named.
    // INSTALLED and SHIPPED in the rows stand for the two folders made here and are replaced
    // before matching.
    void permissionWarningNamesTheRuleOfThisInstallation()
    {
        QFETCH(bool, installed);
        QFETCH(bool, shipped);
        QFETCH(QStringList, parts);
        QTemporaryDir dir;
        const QString udevDir = dir.filePath("etc-udev");
        const QString shipDir = dir.filePath("lib-udev");
        QDir().mkpath(udevDir);
        QDir().mkpath(shipDir);
        auto place = [](const QString &folder) {
            // The file name must be the one the warning names; its content is not read.
            QFile rule(folder + "/70-r5-keyboard.rules");
            QVERIFY(rule.open(QIODevice::WriteOnly));
            rule.write("# rule\n");
        };
        if (installed)
            place(udevDir);
        if (shipped)
            place(shipDir);
        const QString text = udev_rule::permissionWarning(
            "/dev/hidraw3", {udevDir}, {dir.filePath("missing/70-r5-keyboard.rules"),
                                        shipDir + "/70-r5-keyboard.rules"});
        QVERIFY2(text.contains("/dev/hidraw3: permission denied"), qPrintable(text));
        // Taken by value so replace works on a copy of the row's text.
        for (QString part : parts) {
            part.replace("INSTALLED", udevDir).replace("SHIPPED", shipDir);
            QVERIFY2(text.contains(part), qPrintable(text));
        }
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
        // Flips the order the simulator lists the interfaces in; path1 must be the command
        // interface either way.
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
        // The second table row gets its own index but no paths, as no such device is plugged.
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
        // An empty table leaves no records.
        hid->enumerate({});
        QVERIFY(hid->devices.isEmpty());
    }

    // onLightingReport runs on the listener's thread, so the list is guarded. The first report
    // hands over its bytes 4 to 10, the 7-byte one is dropped, the third comes from a change made
    // on the keyboard.
    void listenerHandsOverEveryLightingReport()
    {
        QList<QList<int>> received;
        std::mutex lock; // one the thread checker sees (Qt is not instrumented)
        hid->onLightingReport = [&](const QList<int> &values) {
            std::lock_guard locker(lock);
            received.append(values);
        };
        hid->swichCurDevice(0);
        r5sim::pushEventReport(bytes({0xAA, 0xBB, 0xCC, 0xDD, 1, 2, 3, 4, 5, 6, 7, 0xEE}));
        r5sim::pushEventReport(bytes({0, 0, 0, 0, 1, 2, 3})); // too short: ignored
        r5sim::changeLightingOnKeyboard({9, 8, 7, 6, 5, 4, 3});
        // Waits until the simulator has delivered every report; the listener is stopped before
        // received is read, so no callback comes later.
        QTRY_COMPARE_WITH_TIMEOUT(r5sim::pendingEventReports(), 0, 3000);
        hid->stopListener();
        std::lock_guard locker(lock);
        QCOMPARE(received.size(), 2);
        QCOMPARE(received[0], QList<int>({1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(received[1], QList<int>({9, 8, 7, 6, 5, 4, 3}));
    }

    // One handle for as long as it runs: reports arriving between a close and
    // the next open would reach no queue.
    void listenerKeepsOneHandleAcrossItsReads()
    {
        int received = 0;
        std::mutex lock;
        hid->onLightingReport = [&](const QList<int> &) {
            std::lock_guard locker(lock);
            ++received;
        };
        hid->swichCurDevice(0);
        // Five changes with gaps of 0, 60, 120, 180 and 240 ms; all must arrive while the event
        // interface is opened and closed exactly once.
        for (uchar i = 0; i < 5; ++i) {
            r5sim::changeLightingOnKeyboard({i, 1, 1, 1, 1, 1, 1});
            QTest::qWait(i * 60); // some before the listener reads, some across its time-outs
        }
        QTRY_COMPARE_WITH_TIMEOUT(r5sim::pendingEventReports(), 0, 5000);
        hid->stopListener();
        QCOMPARE(received, 5);
        QCOMPARE(successfulOpens(r5sim::kEventPath), 1);
        QCOMPARE(countCalls(r5sim::Call::Close, r5sim::kEventPath), 1);
        QCOMPARE(r5sim::openHandleCount(r5sim::kEventPath), 0);
    }

    // Unplugging ends the listener on its own: listening turns false, path2 is cleared and no new
    // open of the event interface follows within 100 ms.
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

    // Switching to the same device again must finish the old listener before returning and leave a
    // new one running.
    void switchingDeviceWaitsForTheOldListener()
    {
        hid->swichCurDevice(0);
        QTRY_VERIFY(countCalls(r5sim::Call::OpenPath, r5sim::kEventPath) > 0);
        // The copy shares the task's state, so old keeps referring to the first listener after the
        // switch.
        QFuture<void> old = hid->listenerTask;
        hid->swichCurDevice(0);
        QVERIFY(old.isFinished());
        QVERIFY(hid->listening.load());
        QVERIFY(!hid->listenerTask.isFinished());
        hid->stopListener();
        QVERIFY(hid->listenerTask.isFinished());
        QCOMPARE(r5sim::openHandleCount(r5sim::kEventPath), 0);
    }

    // Index 5 is not in the list of one record, so the listener finishes without opening the event
    // interface.
    void listenerForAMissingRecordEndsAtOnce()
    {
        hid->swichCurDevice(5);
        hid->listenerTask.waitForFinished();
        QVERIFY(!hid->listening.load());
        QCOMPARE(countCalls(r5sim::Call::OpenPath, r5sim::kEventPath), 0);
    }
};

// Runs with a QCoreApplication only, as no window is needed.
QTEST_GUILESS_MAIN(HidEngineTest)
#include "tst_hid.moc"
