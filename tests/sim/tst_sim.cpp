// The virtual keyboard, driven the way the program drives a keyboard: only
// through the hid_* functions, one handle on the command interface for the
// whole of an exchange, plus virtual_keyboard.h to set up state and read the
// transcript.
#include "virtual_keyboard.h"

#include <hidapi.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

using namespace r5sim;
using Bytes = std::vector<uint8_t>;
using SteadyClock = std::chrono::steady_clock;

namespace {

QByteArray qba(const Bytes &b)
{
    // Wraps the bytes in a QByteArray so that QCOMPARE can compare them and print them on failure.
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

Bytes bytesOf(const QByteArray &a)
{
    const auto *p = reinterpret_cast<const uint8_t *>(a.constData());
    return Bytes(p, p + a.size());
}

// fromHex skips characters that are not hex digits, so the spaced tables below work: "008000000000
// 55AA00" gives nine bytes.
QByteArray hx(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A feature report with the 55 AA 00 marker.
Bytes request(uint8_t code, uint8_t b2 = 0, uint8_t b3 = 0, uint8_t b4 = 0, uint8_t b5 = 0)
{
    // Byte 0 is report id 0 and byte 1 the command code. Bytes 2 to 5 are arguments, and bytes 6
    // to 8 are the marker. That makes 9 bytes, the count sendFeature must return for a command to
    // go on.
    return {0x00, code, b2, b3, b4, b5, 0x55, 0xAA, 0x00};
}

// The handle of the exchange in progress on the command interface: opened by
// its first step, closed by endExchange() (the next whole command, or the end
// of the test), as hidraw needs: a get's input reports reach only the handles
// open when its feature report arrives.
hid_device *exchangeHandle = nullptr;

hid_device *commandHandle()
{
    // The handle is opened lazily and reused until endExchange. Every step of one exchange
    // therefore runs on the same handle, which is what lets a get's input reports reach the
    // reader.
    if (!exchangeHandle)
        exchangeHandle = hid_open_path(kCommandPath);
    // This is null when the open failed, for example while unplugged, with permission denied, or
    // with an armed open fault. The helpers turn that into -100.
    return exchangeHandle;
}

void endExchange()
{
    // Nothing happens when no handle is open, so commands can call this at both ends without
    // checking.
    if (exchangeHandle)
        hid_close(exchangeHandle);
    exchangeHandle = nullptr;
}

int sendFeature(const Bytes &report, const char *path = kCommandPath)
{
    // A path other than the command interface gets its own handle, opened and closed around the
    // one report. The exchange handle is left untouched. -100 marks a failed open, kept apart from
    // the library's -1.
    if (std::strcmp(path, kCommandPath) != 0) {
        hid_device *d = hid_open_path(path);
        if (!d)
            return -100;
        const int r = hid_send_feature_report(d, report.data(), report.size());
        hid_close(d);
        return r;
    }
    hid_device *d = commandHandle();
    if (!d)
        return -100;
    return hid_send_feature_report(d, report.data(), report.size());
}

int getFeature(Bytes &answer, size_t length = 9)
{
    // The buffer always has at least one byte so that data() points somewhere even for length 0.
    // The library is given exactly length, so getFeature(buf, 8) really asks for 8 bytes.
    answer.assign(std::max<size_t>(length, 1), 0);
    hid_device *d = commandHandle();
    if (!d)
        return -100;
    const int r = hid_get_feature_report(d, answer.data(), length);
    // The buffer ends up exactly length bytes long whatever the call returned, so answer.size()
    // never tells success. Callers check the returned count.
    answer.resize(length);
    return r;
}

// A 65-byte output report: report id 0, then the payload zero-padded.
int writePacket(const Bytes &payload, size_t length = 65)
{
    // The buffer is never shorter than 65, so copying up to 64 payload bytes after the report id
    // always fits. Only length bytes are handed to hid_write: length 64 sends the report id and 63
    // payload bytes.
    Bytes packet(std::max<size_t>(length, 65), 0);
    std::copy_n(payload.begin(), std::min<size_t>(payload.size(), 64), packet.begin() + 1);
    hid_device *d = commandHandle();
    if (!d)
        return -100;
    return hid_write(d, packet.data(), length);
}

int readPacket(Bytes &out, int timeoutMs = 1000, size_t length = 65)
{
    // The 65-byte minimum keeps the buffer large enough even when fewer bytes are asked for, as
    // the 32-byte short-buffer scenario does.
    out.assign(std::max<size_t>(length, 65), 0);
    hid_device *d = commandHandle();
    if (!d)
        return -100;
    // The result is 64 for a command-interface input report, which carries no report id, 0 on
    // timeout and -1 on error. out is cut to the bytes actually read, so it is empty unless
    // something arrived.
    const int r = hid_read_timeout(d, out.data(), length, timeoutMs);
    out.resize(r > 0 ? size_t(r) : 0);
    return r;
}

// Whole commands: one handle from the feature report to the last packet.
bool setCommand(const Bytes &report, const Bytes &payload = {})
{
    // Any exchange a previous step left open is ended first. The feature report then starts on a
    // fresh handle, which must stay open for all of the command's packets.
    endExchange();
    // The guard closes the exchange handle on every return, including the early failures below, so
    // no later command inherits it.
    struct End { ~End() { endExchange(); } } end;
    if (sendFeature(report) != 9)
        return false;
    // The payload is split into 64-byte packets, the last one shorter and padded with zeros by
    // writePacket. 128 bytes give two writes, a 21-byte payload one, and an empty payload none.
    // The first write that does not return 65 ends the command with later packets unsent.
    for (size_t off = 0; off < payload.size(); off += 64)
        if (writePacket(Bytes(payload.begin() + ptrdiff_t(off),
                              payload.begin() + ptrdiff_t(std::min(off + 64, payload.size()))))
            != 65)
            return false;
    return true;
}

bool getCommand(const Bytes &report, Bytes &answer, Bytes &payload, size_t n)
{
    // Same handle discipline as setCommand. Any payload left from an earlier use is dropped first,
    // so a failure leaves only what this command read.
    endExchange();
    struct End { ~End() { endExchange(); } } end;
    payload.clear();
    // The answer must be fetched before any read. The simulator flags a read that comes before it.
    if (sendFeature(report) != 9 || getFeature(answer) != 9)
        return false;
    // One read per 64 bytes of n, rounded up: n of 128 gives two reads, 64 gives one, and 0 gives
    // none, as for the value gets.
    for (size_t off = 0; off < n; off += 64) {
        Bytes packet;
        // A timeout (0) fails the command as much as an error does, since only a full 64-byte
        // report counts.
        if (readPacket(packet) != 64)
            return false;
        payload.insert(payload.end(), packet.begin(), packet.end());
    }
    return true;
}

Bytes getAnswer(const Bytes &report)
{
    Bytes answer, payload;
    // On failure the answer is an empty vector, which the tests see as a size other than 9.
    if (!getCommand(report, answer, payload, 0))
        return {};
    return answer;
}

Bytes getPayload(const Bytes &report, size_t n)
{
    Bytes answer, payload;
    if (!getCommand(report, answer, payload, n))
        return {};
    return payload;
}

QString describe(const TranscriptEntry &e)
{
    // The fields are call name, path, the bytes in upper-case hex split by spaces, and the result.
    // A call with no path leaves that field empty, which gives the double space in "hid_enumerate
    // [] 4".
    return QStringLiteral("%1 %2 [%3] %4")
        .arg(QString::fromLatin1(callName(e.call)), QString::fromStdString(e.path),
             QString::fromLatin1(qba(e.bytes).toHex(' ').toUpper()))
        .arg(e.result);
}

QStringList describe(const std::vector<TranscriptEntry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << describe(e);
    return out;
}

QString violationText()
{
    // Each violation goes on its own line, so a failed check prints all of them.
    QStringList out;
    for (const auto &v : violations())
        out << QString::fromStdString(v);
    return out.join(QLatin1Char('\n'));
}

// Used as a check that also prints every recorded violation when it fails.
#define VERIFY_NO_VIOLATIONS() QVERIFY2(violations().empty(), qPrintable(violationText()))

// One state with every value a get reads set to something recognisable.
KeyboardState richState()
{
    // Fields not set here keep their default values. Profile 7 is made current and given distinct
    // data, so a get that read profile 0 instead would show at once.
    KeyboardState s = defaultState();
    s.firmwareVersion = 0x0123;
    s.layoutMode = 3;
    s.keyboardOption = {0x11, 0x22, 0x33};
    s.buttonSensitivity = 0x5A;
    s.currentProfile = 7;
    ProfileState &p = s.profiles[7];
    p.ledType = {1, 2, 3, 4, 5, 6, 7};
    // Each matrix byte is i*7+3 cut to 8 bits. Byte 128 is 899 mod 256, which is 131. That is why
    // the 8D row starts its pattern at 3+128*7.
    for (int i = 0; i < 256; ++i)
        p.keyMatrix[size_t(i)] = uint8_t(i * 7 + 3);
    // Macro slot 5 holds i XOR 0x5A, the same bytes the "90 macro slot 5" row expects. Slot 6
    // stays empty.
    for (int i = 0; i < 128; ++i)
        s.macros[5][size_t(i)] = uint8_t(i ^ 0x5A);
    // This is what the "92 picture 1 plane 3" row reads back, from 255 at byte 0 down to 128 at
    // byte 127, the same as pattern(128, -1, 255).
    for (int i = 0; i < 128; ++i)
        p.pictures[1][3][size_t(i)] = uint8_t(255 - i);
    // The colours run 0, 3, ... up to 60, all within 63, which is the same as pattern(21, 3, 0).
    for (int i = 0; i < 21; ++i)
        p.colors[size_t(i)] = uint8_t(i * 3);
    return s;
}

Bytes pattern(size_t n, int mul, int add)
{
    // Byte i is i*mul+add cut to 8 bits. pattern(4, -1, 255) is FF FE FD FC, and pattern(128, 7,
    // 3) wraps from byte 37 on, since 37*7+3 = 262 becomes 6.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(int(i) * mul + add);
    return b;
}

bool sameState(const KeyboardState &a, const KeyboardState &b)
{
    // The whole state is compared field by field, then all kProfileCount profiles on their four
    // arrays. Two states match only if every listed field matches.
    if (a.currentProfile != b.currentProfile || a.macros != b.macros || a.keyboardOption != b.keyboardOption
        || a.buttonSensitivity != b.buttonSensitivity || a.firmwareVersion != b.firmwareVersion
        || a.layoutMode != b.layoutMode || a.reportRate != b.reportRate || a.inBootLoader != b.inBootLoader
        || a.stopMacroCount != b.stopMacroCount || a.recoveryCount != b.recoveryCount)
        return false;
    for (int i = 0; i < kProfileCount; ++i) {
        const auto &p = a.profiles[size_t(i)];
        const auto &q = b.profiles[size_t(i)];
        if (p.ledType != q.ledType || p.colors != q.colors || p.keyMatrix != q.keyMatrix
            || p.pictures != q.pictures)
            return false;
    }
    return true;
}

// One call of the given function inside a valid exchange; true when it failed.
bool invokeOnce(Call call)
{
    // The exchange ends before and after, as in setCommand, so each run starts clean and an
    // injected failure cannot leak a half-done exchange into the next run.
    endExchange();
    struct End { ~End() { endExchange(); } } end;
    Bytes buf(65, 0);
    switch (call) {
    case Call::Init:
        // Init and Exit are counted like any other call, so arming the nth Init fails exactly that
        // hid_init.
        return hid_init() < 0;
    case Call::Exit:
        return hid_exit() < 0;
    case Call::Enumerate: {
        // The filter matches all four interfaces, so a null list can only mean the call failed.
        hid_device_info *list = hid_enumerate(kVendorId, kProductId);
        hid_free_enumeration(list);
        return list == nullptr;
    }
    case Call::OpenPath: {
        hid_device *d = hid_open_path(kCommandPath);
        hid_close(d);
        return d == nullptr;
    }
    case Call::SetNonblocking: {
        hid_device *d = hid_open_path(kCommandPath);
        // 0 asks for blocking mode. Only the return value matters here.
        const int r = hid_set_nonblocking(d, 0);
        hid_close(d);
        return r < 0;
    }
    case Call::SendFeatureReport:
        // Set 21 with profile 0 needs no data phase, so the feature report is the whole exchange.
        return sendFeature(request(0x21, 0)) < 0;
    case Call::GetFeatureReport:
        // Get 84 has no payload, so sending it first makes the following fetch valid, and fetching
        // its answer completes the exchange.
        sendFeature(request(0x84));
        return getFeature(buf) < 0;
    case Call::Write:
        sendFeature(request(0x30));
        // Set 30 awaits exactly one 64-byte packet, so the single write is expected.
        return writePacket(Bytes(64, 1)) < 0;
    case Call::Read: {
        // A B0 get whose answer is fetched leaves one input report queued, so the read has
        // something to return unless it was made to fail.
        sendFeature(request(0xB0));
        getFeature(buf);
        return hid_read(commandHandle(), buf.data(), 65) < 0;
    }
    case Call::ReadTimeout:
        sendFeature(request(0xB0));
        getFeature(buf);
        return readPacket(buf) < 0;
    // Call kinds not listed here are not exercised and never count as failed.
    default:
        return false;
    }
}

} // namespace

class TestSim : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // reset restores the default keyboard and clears faults, transcript and violations. The
        // transcript is cleared again after hid_init so that this call stays out of every test's
        // expected transcript.
        reset();
        QCOMPARE(hid_init(), 0);
        clearTranscript();
    }

    void cleanup()
    {
        // The helpers' exchange handle is closed first, so the counts below catch only handles a
        // test opened itself and left open.
        endExchange();
        // Every test closes what it opens.
        QCOMPARE(openHandleCount(kCommandPath), 0);
        QCOMPARE(openHandleCount(kEventPath), 0);
    }

    // ---- enumeration -------------------------------------------------------

    void enumerationListsTheFourInterfacesInOrder()
    {
        hid_device_info *list = hid_enumerate(0x04d9, 0xa1cd);
        QVERIFY(list);
        struct Expected {
            const char *path;
            unsigned short page, usage;
            int number;
        };
        // Default order: boot keyboard, command interface (if1), event interface (if2), decoy
        // (if3). The two vendor-page interfaces with usage page ff01 differ only in usage.
        const Expected expected[] = {
            {"sim/r5/if0-kbd", 0x0001, 0x0006, 0},
            {"sim/r5/if1-ff01", 0xff01, 0x0001, 1},
            {"sim/r5/if2-ff02", 0xff02, 0x0001, 2},
            {"sim/r5/if3-ff01-2", 0xff01, 0x0002, 3},
        };
        hid_device_info *d = list;
        for (const Expected &e : expected) {
            QVERIFY(d);
            QCOMPARE(QString::fromLatin1(d->path), QString::fromLatin1(e.path));
            QCOMPARE(int(d->vendor_id), 0x04d9);
            QCOMPARE(int(d->product_id), 0xa1cd);
            QCOMPARE(int(d->usage_page), int(e.page));
            QCOMPARE(int(d->usage), int(e.usage));
            QCOMPARE(d->interface_number, e.number);
            QVERIFY(d->product_string);
            QCOMPARE(QString::fromWCharArray(d->product_string), QStringLiteral("R5 Keyboard"));
            QVERIFY(d->manufacturer_string && std::wcslen(d->manufacturer_string) > 0);
            QVERIFY(d->serial_number);
            // The release number equals the default firmware version that the 80 get answers with.
            QCOMPARE(int(d->release_number), 0x021F);
            QCOMPARE(d->bus_type, HID_API_BUS_USB);
            d = d->next;
        }
        QVERIFY(!d);
        hid_free_enumeration(list);
        VERIFY_NO_VIOLATIONS();
        // Enumerate records the number of interfaces listed as its result, here 4. Path and bytes
        // stay empty for both calls.
        QCOMPARE(describe(transcript()),
                 QStringList({"hid_enumerate  [] 4", "hid_free_enumeration  [] 0"}));
    }

    void enumerationPutsTheEventInterfaceFirstWhenAsked()
    {
        setEventInterfaceFirst(true);
        // Zero for both ids matches every interface, as the filter rows show.
        hid_device_info *list = hid_enumerate(0, 0);
        QStringList paths;
        for (hid_device_info *d = list; d; d = d->next)
            paths << QString::fromLatin1(d->path);
        hid_free_enumeration(list);
        // Only the command and event interfaces swap places: the boot keyboard stays first and the
        // decoy last.
        QCOMPARE(paths, QStringList({kKeyboardPath, kEventPath, kCommandPath, kDecoyPath}));
    }

    void enumerationFilters_data()
    {
        QTest::addColumn<int>("vid");
        QTest::addColumn<int>("pid");
        QTest::addColumn<int>("count");
        // Zero acts as a wildcard for either id. A mismatch on either id, as in the last two rows,
        // lists nothing.
        QTest::newRow("any") << 0 << 0 << 4;
        QTest::newRow("vendor only") << 0x04d9 << 0 << 4;
        QTest::newRow("product only") << 0 << 0xa1cd << 4;
        QTest::newRow("both") << 0x04d9 << 0xa1cd << 4;
        QTest::newRow("other vendor") << 0x046d << 0 << 0;
        QTest::newRow("other product") << 0x04d9 << 0xa1ce << 0;
    }

    void enumerationFilters()
    {
        QFETCH(int, vid);
        QFETCH(int, pid);
        QFETCH(int, count);
        hid_device_info *list = hid_enumerate(static_cast<unsigned short>(vid), static_cast<unsigned short>(pid));
        int n = 0;
        for (hid_device_info *d = list; d; d = d->next)
            ++n;
        QCOMPARE(n, count);
        // An empty result is a null list, never a list with no entries.
        QCOMPARE(list == nullptr, count == 0);
        hid_free_enumeration(list);
        VERIFY_NO_VIOLATIONS();
    }

    void enumerationIsEmptyWhileUnplugged()
    {
        unplug();
        QVERIFY(!isPlugged());
        QVERIFY(!hid_enumerate(0, 0));
        // Freeing a null list is accepted without a violation.
        hid_free_enumeration(nullptr);
        replug();
        QVERIFY(isPlugged());
        hid_device_info *list = hid_enumerate(0, 0);
        QVERIFY(list);
        hid_free_enumeration(list);
        VERIFY_NO_VIOLATIONS();
    }

    void openPathCountsHandlesAndRefusesUnknownPaths()
    {
        hid_device *a = hid_open_path(kCommandPath);
        hid_device *b = hid_open_path(kCommandPath);
        hid_device *e = hid_open_path(kEventPath);
        // Each open yields a distinct handle, and the simulator counts open handles per path.
        QVERIFY(a && b && e && a != b);
        QCOMPARE(openHandleCount(kCommandPath), 2);
        QCOMPARE(openHandleCount(kEventPath), 1);
        hid_close(a);
        hid_close(b);
        hid_close(e);
        QCOMPARE(openHandleCount(kCommandPath), 0);
        QVERIFY(!hid_open_path("/dev/hidraw9"));
        QVERIFY(!hid_open_path(nullptr));
        // hid_error with a null handle describes the last failed open.
        QVERIFY(QString::fromWCharArray(hid_error(nullptr)) != QStringLiteral("Success"));
        // A failed open is still recorded, with 0 (null) as its result.
        QCOMPARE(transcriptFor("/dev/hidraw9").size(), size_t(1));
        QCOMPARE(transcriptFor("/dev/hidraw9")[0].result, 0);
        VERIFY_NO_VIOLATIONS();
    }

    void stringsOfAnOpenHandle()
    {
        hid_device *d = hid_open_path(kCommandPath);
        wchar_t buf[64];
        QCOMPARE(hid_get_product_string(d, buf, 64), 0);
        QCOMPARE(QString::fromWCharArray(buf), QStringLiteral("R5 Keyboard"));
        QCOMPARE(hid_get_manufacturer_string(d, buf, 64), 0);
        QVERIFY(std::wcslen(buf) > 0);
        hid_close(d);
        // Opening by vendor and product id with no serial also reaches a device.
        hid_device *k = hid_open(kVendorId, kProductId, nullptr);
        QVERIFY(k);
        hid_close(k);
        VERIFY_NO_VIOLATIONS();
    }

    // ---- default keyboard --------------------------------------------------

    void defaultStateIsASensibleKeyboard()
    {
        const KeyboardState s = defaultState();
        QCOMPARE(int(s.firmwareVersion), 0x021F);
        QCOMPARE(int(s.currentProfile), 0);
        QCOMPARE(int(s.layoutMode), 0);
        QVERIFY(!s.inBootLoader);
        for (const ProfileState &p : s.profiles) {
            QCOMPARE(p.ledType, (std::array<uint8_t, 7>{6, 63, 4, 0, 7, 224, 60}));
            // Every default colour is within 0 to 63 and at least one is non-zero, so a default
            // colour answer is never all zeros.
            QVERIFY(std::all_of(p.colors.begin(), p.colors.end(), [](uint8_t v) { return v <= 63; }));
            QVERIFY(std::any_of(p.colors.begin(), p.colors.end(), [](uint8_t v) { return v != 0; }));
            QCOMPARE(p.keyMatrix, s.profiles[0].keyMatrix);
        }
        // Key code of position k, low byte first: kind 0, HID usage 0x04 + k
        // (0x04 is A, 0x73 F24); positions from 0x70 hold nothing.
        const auto &m = s.profiles[0].keyMatrix;
        auto code = [&](int k) { return m[size_t(2 * k)] | m[size_t(2 * k + 1)] << 8; };
        QCOMPARE(code(0), 0x0004);
        QCOMPARE(code(0x29), 0x002D);
        QCOMPARE(code(0x6F), 0x0073);
        QCOMPARE(code(0x70), 0);
        QCOMPARE(code(127), 0);
        // init's reset() left exactly the default keyboard.
        QVERIFY(sameState(state(), s));  // reset() gives it
    }

    // ---- answers of the gets -----------------------------------------------

    void valueGetsAnswerByteExact_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("answer");
        // Version 0x0123, layout mode 3 in bits 1-2 of byte 4.
        QTest::newRow("80 firmware") << hx("008000000000 55AA00") << hx("008001230600000000");
        QTest::newRow("82 options") << hx("008200000000 55AA00") << hx("008211223300000000");
        QTest::newRow("84 sensitivity") << hx("008400000000 55AA00") << hx("00845A000000000000");
        // richState makes profile 7 current, so 88 answers with profile 7's lighting bytes.
        QTest::newRow("88 lighting of profile 7") << hx("008800000000 55AA00") << hx("008801020304050607");
        QTest::newRow("A1 current profile") << hx("00A100000000 55AA00") << hx("00A107000000000000");
    }

    void valueGetsAnswerByteExact()
    {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, answer);
        setState(richState());
        // A get answered in full leaves no exchange pending, checked just below.
        QCOMPARE(qba(getAnswer(bytesOf(report))), answer);
        VERIFY_NO_VIOLATIONS();
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
        // Exactly one 9-byte feature report out and one in.
        const auto t = transcriptFor(kCommandPath);
        int sends = 0, gets = 0;
        for (const auto &e : t) {
            if (e.call == Call::SendFeatureReport) {
                ++sends;
                QCOMPARE(qba(e.bytes), report);
            }
            if (e.call == Call::GetFeatureReport) {
                ++gets;
                QCOMPARE(qba(e.bytes), answer);
                QCOMPARE(e.result, 9);
            }
            // Value gets have no data phase, so no read or write may appear.
            QVERIFY(e.call != Call::Read && e.call != Call::ReadTimeout && e.call != Call::Write);
        }
        QCOMPARE(sends, 1);
        QCOMPARE(gets, 1);
    }

    void firmwareAnswerOfTheDefaultKeyboard()
    {
        QCOMPARE(qba(getAnswer(request(0x80))), hx("0080021F0000000000"));
        KeyboardState s = defaultState();
        s.layoutMode = 1;
        setState(s);
        // Layout mode 1 shifted left by one gives 02 in byte 4.
        QCOMPARE(qba(getAnswer(request(0x80))), hx("0080021F0200000000"));
    }

    void payloadGetsDeliverTheirData_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("payload");
        // The feature answer of a payload get echoes the request, marker included. The data comes
        // only through input reports.
        QTest::newRow("8C matrix bytes 0-127") << hx("008C00000000 55AA00") << hx("008C00000000 55AA00")
                                               << qba(pattern(128, 7, 3));
        QTest::newRow("8D matrix bytes 128-255") << hx("008D00000000 55AA00") << hx("008D00000000 55AA00")
                                                 << qba(pattern(128, 7, 3 + 128 * 7));
        Bytes macro(128);
        for (int i = 0; i < 128; ++i)
            macro[size_t(i)] = uint8_t(i ^ 0x5A);
        QTest::newRow("90 macro slot 5") << hx("009000050000 55AA00") << hx("009000050000 55AA00") << qba(macro);
        // Empty, out-of-range slots and pictures read back as zeros without a violation.
        QTest::newRow("90 macro slot 6 empty") << hx("009000060000 55AA00") << hx("009000060000 55AA00")
                                               << QByteArray(128, 0);
        QTest::newRow("90 slot 40 beyond the slots") << hx("009000280000 55AA00") << hx("009000280000 55AA00")
                                                     << QByteArray(128, 0);
        QTest::newRow("92 picture 1 plane 3") << hx("009200010300 55AA00") << hx("009200010300 55AA00")
                                              << qba(pattern(128, -1, 255));
        QTest::newRow("92 picture 5 beyond the pictures") << hx("009200050000 55AA00") << hx("009200050000 55AA00")
                                                          << QByteArray(128, 0);
        // B0 sends a full 64-byte report: the 21 colour bytes, then zeros.
        Bytes colours = pattern(21, 3, 0);
        colours.resize(64, 0);
        QTest::newRow("B0 seven colours") << hx("00B000000000 55AA00") << hx("00B000000000 55AA00") << qba(colours);
    }

    void payloadGetsDeliverTheirData()
    {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, payload);
        setState(richState());
        Bytes gotAnswer, gotPayload;
        // n is the payload size, so 128 gives two reads and 64 gives one.
        QVERIFY(getCommand(bytesOf(report), gotAnswer, gotPayload, size_t(payload.size())));
        QCOMPARE(qba(gotAnswer), answer);
        QCOMPARE(qba(gotPayload), payload);
        VERIFY_NO_VIOLATIONS();
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
        // Input reports arrive without report id, 64 bytes each.
        int reads = 0;
        for (const auto &e : transcriptFor(kCommandPath)) {
            if (e.call == Call::ReadTimeout) {
                QCOMPARE(e.result, 64);
                // Each read carries the next 64-byte slice of the payload, in order.
                QCOMPARE(qba(e.bytes), payload.mid(reads * 64, 64));
                ++reads;
            }
        }
        QCOMPARE(reads, int(payload.size() / 64));
    }

    // ---- sets --------------------------------------------------------------

    void setThenGetRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("setReport");
        QTest::addColumn<QByteArray>("setPayload");
        QTest::addColumn<QByteArray>("getReport");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("getPayload");
        const QByteArray none;
        // Set 02 takes its three option bytes from bytes 3 to 5, and get 82 answers with them
        // after a zero byte.
        QTest::newRow("02 options") << hx("000201223300 55AA00") << none << hx("008200000000 55AA00")
                                    << hx("008201223300000000") << none;
        QTest::newRow("04 sensitivity") << hx("000407000000 55AA00") << none << hx("008400000000 55AA00")
                                        << hx("008407000000000000") << none;
        // Set 08 has no marker: its seven lighting bytes fill bytes 2 to 8, and get 88 answers
        // with the same seven.
        QTest::newRow("08 lighting") << hx("000801020304050607") << none << hx("008800000000 55AA00")
                                     << hx("008801020304050607") << none;
        QTest::newRow("21 profile 2") << hx("002102000000 55AA00") << none << hx("00A100000000 55AA00")
                                      << hx("00A102000000000000") << none;
        // Profile 9 is still accepted. 10 and above are ignored, as profileBeyondTheLastIsIgnored
        // shows.
        QTest::newRow("21 profile 9") << hx("002109000000 55AA00") << none << hx("00A100000000 55AA00")
                                      << hx("00A109000000000000") << none;
        const QByteArray half1 = qba(pattern(128, 5, 1));
        const QByteArray half2 = qba(pattern(128, 11, 2));
        QTest::newRow("0C matrix half 1") << hx("000C00000000 55AA00") << half1 << hx("008C00000000 55AA00")
                                          << hx("008C00000000 55AA00") << half1;
        QTest::newRow("0D matrix half 2") << hx("000D00000000 55AA00") << half2 << hx("008D00000000 55AA00")
                                          << hx("008D00000000 55AA00") << half2;
        const QByteArray macro = qba(pattern(128, 13, 7));
        QTest::newRow("10 macro slot 5") << hx("001000050000 55AA00") << macro << hx("009000050000 55AA00")
                                         << hx("009000050000 55AA00") << macro;
        // Slot 16 is 0x10 in byte 3 of both the set and the get.
        QTest::newRow("10 macro slot 16") << hx("001000100000 55AA00") << macro << hx("009000100000 55AA00")
                                          << hx("009000100000 55AA00") << macro;
        const QByteArray plane = qba(pattern(128, 3, 9));
        QTest::newRow("12 picture 1 plane 3") << hx("001200010300 55AA00") << plane << hx("009200010300 55AA00")
                                              << hx("009200010300 55AA00") << plane;
        // Byte 3 selects the picture and byte 4 the plane, for set 12 and get 92 alike.
        QTest::newRow("12 picture 4 plane 0") << hx("001200040000 55AA00") << plane << hx("009200040000 55AA00")
                                              << hx("009200040000 55AA00") << plane;
        // Bytes 21-63 carry no colour: the keyboard answers them as zero.
        const QByteArray colours = qba(pattern(64, 1, 1));
        QByteArray back = colours.left(21);
        // back is the 21 colour bytes, then 43 zeros, making a 64-byte report.
        back.append(QByteArray(43, 0));
        QTest::newRow("30 seven colours") << hx("003000000000 55AA00") << colours << hx("00B000000000 55AA00")
                                          << hx("00B000000000 55AA00") << back;
    }

    void setThenGetRoundTrip()
    {
        QFETCH(QByteArray, setReport);
        QFETCH(QByteArray, setPayload);
        QFETCH(QByteArray, getReport);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, getPayload);
        QVERIFY(setCommand(bytesOf(setReport), bytesOf(setPayload)));
        // A set completes once its last packet is written, so nothing is pending before the get
        // starts.
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
        Bytes gotAnswer, gotPayload;
        QVERIFY(getCommand(bytesOf(getReport), gotAnswer, gotPayload, size_t(getPayload.size())));
        QCOMPARE(qba(gotAnswer), answer);
        QCOMPARE(qba(gotPayload), getPayload);
        VERIFY_NO_VIOLATIONS();
    }

    void setsReachTheState()
    {
        QVERIFY(setCommand(request(0x02, 1, 2, 3)));
        QVERIFY(setCommand(request(0x04, 9)));
        // The profile is switched before the data sets, so all of them land in profile 4. Macros
        // are stored outside the profiles, in s.macros.
        QVERIFY(setCommand(request(0x21, 4)));
        // Bytes 2 to 8 become profile 4's lighting: {3, 4, 1, 2, 5, 0x21, 0x4A}.
        QVERIFY(setCommand({0x00, 0x08, 3, 4, 1, 2, 5, 0x21, 0x4A}));
        QVERIFY(setCommand(request(0x0C), pattern(128, 1, 0)));
        // The second half's pattern continues from 128, so the whole matrix equals pattern(256, 1,
        // 0).
        QVERIFY(setCommand(request(0x0D), pattern(128, 1, 128)));
        QVERIFY(setCommand(request(0x10, 0, 2), pattern(128, 2, 0)));
        // Byte 3 (3) selects the picture and byte 4 (2) the plane, so the data lands in
        // pictures[3][2].
        QVERIFY(setCommand(request(0x12, 0, 3, 2), pattern(128, 3, 0)));
        // Of the 64 bytes sent only the first 21 are stored as colours.
        QVERIFY(setCommand(request(0x30), pattern(64, 1, 0)));
        const KeyboardState s = state();
        QCOMPARE(s.keyboardOption, (std::array<uint8_t, 3>{1, 2, 3}));
        QCOMPARE(int(s.buttonSensitivity), 9);
        QCOMPARE(int(s.currentProfile), 4);
        const ProfileState &p = s.profiles[4];
        QCOMPARE(p.ledType, (std::array<uint8_t, 7>{3, 4, 1, 2, 5, 0x21, 0x4A}));
        QCOMPARE(qba(Bytes(p.keyMatrix.begin(), p.keyMatrix.end())), qba(pattern(256, 1, 0)));
        QCOMPARE(qba(Bytes(s.macros[2].begin(), s.macros[2].end())), qba(pattern(128, 2, 0)));
        QCOMPARE(qba(Bytes(p.pictures[3][2].begin(), p.pictures[3][2].end())), qba(pattern(128, 3, 0)));
        QCOMPARE(qba(Bytes(p.colors.begin(), p.colors.end())), qba(pattern(21, 1, 0)));
        // Profile 0 kept its own.
        QCOMPARE(s.profiles[0].ledType, defaultState().profiles[0].ledType);
        QCOMPARE(s.profiles[0].keyMatrix, defaultState().profiles[0].keyMatrix);
        QCOMPARE(s.profiles[0].colors, defaultState().profiles[0].colors);
        VERIFY_NO_VIOLATIONS();
    }

    void setsApplyToTheCurrentProfile()
    {
        QVERIFY(setCommand(request(0x21, 3)));
        QVERIFY(setCommand({0x00, 0x08, 9, 8, 7, 6, 5, 4, 3}));
        QCOMPARE(qba(getAnswer(request(0x88))), hx("008809080706050403"));
        QVERIFY(setCommand(request(0x21, 0)));
        // Profile 0's default lighting {6, 63, 4, 0, 7, 224, 60} in hex is 06 3F 04 00 07 E0 3C.
        QCOMPARE(qba(getAnswer(request(0x88))), hx("0088063F040007E03C"));
        QCOMPARE(state().profiles[3].ledType, (std::array<uint8_t, 7>{9, 8, 7, 6, 5, 4, 3}));
        VERIFY_NO_VIOLATIONS();
    }

    void profileBeyondTheLastIsIgnored_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("10") << 10;
        QTest::newRow("255") << 255;
    }

    void profileBeyondTheLastIsIgnored()
    {
        QFETCH(int, profile);
        QVERIFY(setCommand(request(0x21, 6)));
        // The command itself succeeds at report level. Only the state ignores the out-of-range
        // profile, and no violation is recorded.
        QVERIFY(setCommand(request(0x21, uint8_t(profile))));
        QCOMPARE(int(state().currentProfile), 6);
        QCOMPARE(qba(getAnswer(request(0xA1))), hx("00A106000000000000"));
        VERIFY_NO_VIOLATIONS();
    }

    void fixedCommandsAreCounted()
    {
        // Command 09 needs its fixed bytes AA CC EE 00. Sent twice, it counts twice in
        // stopMacroCount.
        QVERIFY(setCommand({0x00, 0x09, 0xAA, 0xCC, 0xEE, 0x00, 0x55, 0xAA, 0x00}));
        QVERIFY(setCommand({0x00, 0x09, 0xAA, 0xCC, 0xEE, 0x00, 0x55, 0xAA, 0x00}));
        // Command 13 with FF 1F 00 00 counts in recoveryCount and does not enter the boot loader.
        QVERIFY(setCommand({0x00, 0x13, 0xFF, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0x00}));
        QVERIFY(!state().inBootLoader);
        // Command 0F carries its entry code in bytes 2 to 8 instead of the marker.
        QVERIFY(setCommand({0x00, 0x0F, 0x3C, 0x96, 0x5A, 0xE1, 0x78, 0xC3, 0x1E}));
        const KeyboardState s = state();
        QCOMPARE(s.stopMacroCount, 2);
        QCOMPARE(s.recoveryCount, 1);
        QVERIFY(s.inBootLoader);
        VERIFY_NO_VIOLATIONS();
        // None of them has a data phase.
        for (const auto &e : transcript())
            QVERIFY(e.call != Call::Write && e.call != Call::GetFeatureReport);
    }

    void bootLoaderNeedsItsEntryCode()
    {
        // One byte differs from the accepted code. The report still goes through, but the keyboard
        // stays out of the boot loader, with exactly one violation.
        QVERIFY(setCommand({0x00, 0x0F, 0x3C, 0x96, 0x5A, 0xE1, 0x78, 0xC3, 0x1F}));
        QVERIFY(!state().inBootLoader);
        QCOMPARE(violations().size(), size_t(1));
        QVERIFY2(violationText().contains("boot-loader entry code"), qPrintable(violationText()));
    }

    void coloursAboveSixtyThreeAreStoredAsGiven()
    {
        Bytes colours(64, 0);
        colours[0] = 255;
        colours[1] = 64;
        colours[20] = 200;
        // Values above 63 are stored as given. Get B0 then returns the same 64 bytes, because
        // bytes 21 to 63 were zero.
        QVERIFY(setCommand(request(0x30), colours));
        QCOMPARE(int(state().profiles[0].colors[0]), 255);
        QCOMPARE(int(state().profiles[0].colors[1]), 64);
        QCOMPARE(int(state().profiles[0].colors[20]), 200);
        QCOMPARE(qba(getPayload(request(0xB0), 64)), qba(colours));
    }

    // ---- transcript --------------------------------------------------------

    void transcriptRecordsEveryCallByteExact()
    {
        const Bytes macro = pattern(128, 1, 0);
        QVERIFY(setCommand(request(0x10, 0, 5), macro));
        const QString cmd = QString::fromLatin1(kCommandPath);
        // Builds the expected hex text of one output packet: report id 00 followed by 64 macro
        // bytes.
        auto w = [&](int from) {
            QByteArray b(1, 0);
            b += qba(Bytes(macro.begin() + from, macro.begin() + from + 64));
            return QString::fromLatin1(b.toHex(' ').toUpper());
        };
        const QStringList expected = {
            "hid_open_path " + cmd + " [] 1",
            "hid_send_feature_report " + cmd + " [00 10 00 05 00 00 55 AA 00] 9",
            "hid_write " + cmd + " [" + w(0) + "] 65",
            "hid_write " + cmd + " [" + w(64) + "] 65",
            "hid_close " + cmd + " [] 0",
        };
        QCOMPARE(describe(transcript()), expected);

        clearTranscript();
        hid_device *d = hid_open_path(kCommandPath);
        // Blocking mode is recorded with its argument byte [00].
        QCOMPARE(hid_set_nonblocking(d, 0), 0);
        hid_close(d);
        QCOMPARE(getAnswer(request(0x84)).size(), size_t(9));
        hid_device *e = hid_open_path(kEventPath);
        Bytes buf(12);
        // A zero timeout returns 0 at once when nothing is queued, and is recorded with empty
        // bytes.
        QCOMPARE(hid_read_timeout(e, buf.data(), 12, 0), 0);
        hid_close(e);
        QCOMPARE(describe(transcript()),
                 QStringList({"hid_open_path " + cmd + " [] 1", "hid_set_nonblocking " + cmd + " [00] 0",
                              "hid_close " + cmd + " [] 0", "hid_open_path " + cmd + " [] 1",
                              "hid_send_feature_report " + cmd + " [00 84 00 00 00 00 55 AA 00] 9",
                              "hid_get_feature_report " + cmd + " [00 84 00 00 00 00 00 00 00] 9",
                              "hid_close " + cmd + " [] 0", "hid_open_path sim/r5/if2-ff02 [] 1",
                              "hid_read_timeout sim/r5/if2-ff02 [] 0", "hid_close sim/r5/if2-ff02 [] 0"}));
        // Event interface: open, read, close. Command interface: open, nonblocking, close, then
        // open, send, get, close.
        QCOMPARE(transcriptFor(kEventPath).size(), size_t(3));
        QCOMPARE(transcriptFor(kCommandPath).size(), size_t(7));
    }

    // ---- protocol checks ---------------------------------------------------

    void cleanSessionRecordsNoViolations()
    {
        // Start-up as the program does it: enumerate, listen, read firmware and
        // profile, then a few sets and gets, with the listener cycling between.
        hid_device_info *list = hid_enumerate(kVendorId, kProductId);
        hid_free_enumeration(list);
        // Stands in for a listener that opens the event interface, reads briefly and closes again
        // between commands.
        auto listenOnce = [] {
            hid_device *e = hid_open_path(kEventPath);
            hid_set_nonblocking(e, 0);
            Bytes buf(12);
            hid_read_timeout(e, buf.data(), 12, 1);
            hid_close(e);
        };
        listenOnce();
        // The exchange's first open only tests that the keyboard is there.
        hid_close(hid_open_path(kCommandPath));
        QCOMPARE(getAnswer(request(0x80)).size(), size_t(9));
        QCOMPARE(getAnswer(request(0xA1)).size(), size_t(9));
        listenOnce();
        QVERIFY(setCommand(request(0x0C), pattern(128, 1, 0)));
        QVERIFY(setCommand(request(0x0D), pattern(128, 1, 0)));
        listenOnce();
        QCOMPARE(getPayload(request(0x8C), 128).size(), size_t(128));
        QCOMPARE(getPayload(request(0xB0), 64).size(), size_t(64));
        QVERIFY(setCommand(request(0x30), Bytes(64, 5)));
        QVERIFY(setCommand({0x00, 0x08, 1, 2, 3, 4, 5, 6, 7}));
        VERIFY_NO_VIOLATIONS();
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
    }

    void violationIsRecorded_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("text");
        // Each row pairs a scenario with a fragment its single violation text must contain.
        auto row = [](const char *name, const char *text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
        };
        row("data packet without a set", "data packet with no set command awaiting it");
        row("data packet during a get", "data packet with no set command awaiting it");
        row("write of 64 bytes", "64 bytes written");
        row("write with report id 1", "report id 01");
        row("get feature of 8 bytes", "8 bytes asked");
        row("send feature of 8 bytes", "8 bytes sent");
        row("send feature of 10 bytes", "10 bytes sent");
        row("feature while a set awaits packets", "incomplete exchange");
        row("feature while a get's data is unread", "incomplete exchange");
        row("feature while a get's answer is unfetched", "incomplete exchange");
        row("read without a get", "read of data with no get awaiting it");
        row("read before the answer", "was not fetched yet");
        row("read after a set", "read of data with no get awaiting it");
        row("get feature without send feature", "no get command's feature report precedes it");
        row("get feature after a set", "no get command's feature report precedes it");
        row("get feature twice", "already fetched");
        row("call on a closed handle", "closed handle");
        row("read on a closed handle", "closed handle");
        row("close twice", "closed handle");
        row("null handle", "null handle");
        row("unknown command", "unknown command code 55");
        row("missing marker", "without the 55 AA 00 marker");
        row("09 without its bytes", "AA CC EE 00");
        row("13 without its bytes", "FF 1F 00 00");
        row("report id 1", "report id 01");
        row("feature to the event interface", "not the command interface");
        row("feature to the boot keyboard", "not the command interface");
        row("write to the decoy", "not the command interface");
        row("free an enumeration twice", "already freed");
        row("short read buffer", "32 bytes buffer");
    }

    void violationIsRecorded()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, text);
        Bytes buf(65, 0);
        const std::string s = scenario.toStdString();
        if (s == "data packet without a set") {
            writePacket(Bytes(64, 1));
        } else if (s == "data packet during a get") {
            // Data is drained after the stray write so that the get completes and the write is the
            // only violation.
            sendFeature(request(0x8C));
            getFeature(buf);
            writePacket(Bytes(64, 1));
            readPacket(buf);
            readPacket(buf);
        } else if (s == "write of 64 bytes") {
            sendFeature(request(0x30));
            // Only 64 bytes are passed to hid_write: report id and 63 payload bytes instead of 65.
            writePacket(Bytes(64, 1), 64);
        } else if (s == "write with report id 1") {
            sendFeature(request(0x30));
            // Every byte is 1, so the report id is 01.
            Bytes packet(65, 1);
            hid_device *d = hid_open_path(kCommandPath);
            hid_write(d, packet.data(), packet.size());
            hid_close(d);
        } else if (s == "get feature of 8 bytes") {
            sendFeature(request(0x84));
            getFeature(buf, 8);
        } else if (s == "send feature of 8 bytes") {
            sendFeature({0x00, 0x21, 0x01, 0x00, 0x00, 0x00, 0x55, 0xAA});
        } else if (s == "send feature of 10 bytes") {
            sendFeature({0x00, 0x21, 0x01, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x00, 0x00});
        } else if (s == "feature while a set awaits packets") {
            // Set 0C awaits two packets, but only one is written before the next feature report.
            sendFeature(request(0x0C));
            writePacket(Bytes(64, 1));
            sendFeature(request(0x21, 1));
        } else if (s == "feature while a get's data is unread") {
            sendFeature(request(0x8C));
            getFeature(buf);
            // Only one of the two input reports of 8C is read.
            readPacket(buf);
            sendFeature(request(0x21, 1));
        } else if (s == "feature while a get's answer is unfetched") {
            // The second 84 is sent before the first answer was fetched.
            sendFeature(request(0x84));
            sendFeature(request(0x84));
            getFeature(buf);
        } else if (s == "read without a get") {
            // With no get pending the read simply times out after 10 ms and returns 0.
            QCOMPARE(readPacket(buf, 10), 0);
        } else if (s == "read before the answer") {
            sendFeature(request(0xB0));
            // The read before the fetch returns 0. The fetch and read that follow complete the
            // get, so only the early read is flagged.
            QCOMPARE(readPacket(buf, 10), 0);
            getFeature(buf);
            readPacket(buf);
        } else if (s == "read after a set") {
            sendFeature(request(0x21, 1));
            hid_device *d = hid_open_path(kCommandPath);
            // A separate handle is used, and the simulator returns 0 instead of blocking.
            QCOMPARE(hid_read(d, buf.data(), 65), 0);  // would hang on a real keyboard
            hid_close(d);
        } else if (s == "get feature without send feature") {
            QCOMPARE(getFeature(buf), -1);
        } else if (s == "get feature after a set") {
            sendFeature(request(0x04, 1));
            QCOMPARE(getFeature(buf), -1);
        } else if (s == "get feature twice") {
            sendFeature(request(0x8C));
            getFeature(buf);
            // The second fetch fails with -1. The two reads then drain 8C so that it is the only
            // violation.
            QCOMPARE(getFeature(buf), -1);
            readPacket(buf);
            readPacket(buf);
        } else if (s == "call on a closed handle") {
            hid_device *d = hid_open_path(kCommandPath);
            hid_close(d);
            const Bytes r = request(0x21, 1);
            // Calls on a handle already closed return -1 and are recorded.
            QCOMPARE(hid_send_feature_report(d, r.data(), r.size()), -1);
        } else if (s == "read on a closed handle") {
            hid_device *d = hid_open_path(kEventPath);
            hid_close(d);
            QCOMPARE(hid_read_timeout(d, buf.data(), 12, 0), -1);
        } else if (s == "close twice") {
            hid_device *d = hid_open_path(kCommandPath);
            hid_close(d);
            hid_close(d);
        } else if (s == "null handle") {
            const Bytes r = request(0x21, 1);
            QCOMPARE(hid_send_feature_report(nullptr, r.data(), r.size()), -1);
        } else if (s == "unknown command") {
            sendFeature(request(0x55));
        } else if (s == "missing marker") {
            // Same report as set 21 but with zeros where 55 AA 00 belongs.
            sendFeature({0x00, 0x21, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
        } else if (s == "09 without its bytes") {
            sendFeature(request(0x09));
        } else if (s == "13 without its bytes") {
            sendFeature(request(0x13));
        } else if (s == "report id 1") {
            Bytes r = request(0x21, 1);
            r[0] = 1;
            sendFeature(r);
        } else if (s == "feature to the event interface") {
            // Set 21 sent to the event interface fails with -1 and is recorded as a violation.
            QCOMPARE(sendFeature(request(0x21, 1), kEventPath), -1);
        } else if (s == "feature to the boot keyboard") {
            QCOMPARE(sendFeature(request(0x21, 1), kKeyboardPath), -1);
        } else if (s == "write to the decoy") {
            hid_device *d = hid_open_path(kDecoyPath);
            QCOMPARE(hid_write(d, buf.data(), 65), -1);
            hid_close(d);
        } else if (s == "free an enumeration twice") {
            hid_device_info *list = hid_enumerate(0, 0);
            hid_free_enumeration(list);
            hid_free_enumeration(list);  // recognised, never touched
        } else if (s == "short read buffer") {
            sendFeature(request(0xB0));
            getFeature(buf);
            // The read is cut to the 32 bytes asked for and returns 32, and the short buffer is
            // flagged.
            QCOMPARE(readPacket(buf, 100, 32), 32);
        } else {
            QFAIL("unknown scenario");
        }
        const auto v = violations();
        // Exactly one violation per scenario, so a stray second one also fails the row.
        QVERIFY2(v.size() == 1, qPrintable(violationText()));
        QVERIFY2(QString::fromStdString(v[0]).contains(text), qPrintable(violationText()));
    }

    void violationLinesNameCallAndInterface()
    {
        sendFeature(request(0x0C));
        writePacket(Bytes(64, 1));
        sendFeature(request(0x21, 1));
        QCOMPARE(violationText(),
                 QStringLiteral("hid_send_feature_report on sim/r5/if1-ff01: feature report 21 while "
                                "command 0C still awaits data packet 2 of 2 (incomplete exchange)"));
        // The abandoned set changed nothing; the new command was carried out.
        QCOMPARE(state().profiles[0].keyMatrix, defaultState().profiles[0].keyMatrix);
        // Despite the violation the 21 command was carried out and profile 1 is current.
        QCOMPARE(int(state().currentProfile), 1);
    }

    void pendingExchangeShowsAnExchangeCutShort()
    {
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
        // Set 10 for macro slot 1 awaits 128 bytes, which is two packets.
        sendFeature(request(0x10, 0, 1));
        QCOMPARE(QString::fromStdString(pendingExchange()),
                 QStringLiteral("command 10 still awaits data packet 1 of 2"));
        writePacket(Bytes(64, 1));
        QCOMPARE(QString::fromStdString(pendingExchange()),
                 QStringLiteral("command 10 still awaits data packet 2 of 2"));
        writePacket(Bytes(64, 2));
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
        // For a get, the unfetched answer is reported first, then each unread input report in
        // turn.
        sendFeature(request(0x8D));
        QCOMPARE(QString::fromStdString(pendingExchange()),
                 QStringLiteral("the feature answer of get 8D was never fetched"));
        Bytes buf;
        getFeature(buf);
        QCOMPARE(QString::fromStdString(pendingExchange()),
                 QStringLiteral("input report 1 of 2 of get 8D was never read"));
        VERIFY_NO_VIOLATIONS();
    }

    void tooManyPacketsAreViolations()
    {
        QVERIFY(setCommand(request(0x30), Bytes(64, 1)));
        // The extra write still returns 65 but is recorded as a violation, and the colours keep
        // the first packet's data.
        QCOMPARE(writePacket(Bytes(64, 2)), 65);
        QCOMPARE(violations().size(), size_t(1));
        QCOMPARE(state().profiles[0].colors[0], uint8_t(1));
    }

    void overlappingCallsFromTwoThreadsAreViolations()
    {
        // A 300 ms latency holds the other thread inside hid_send_feature_report long enough for
        // the main thread's open to land during it.
        setReportLatencyMs(300);
        std::atomic<bool> inside{false};
        std::thread other([&] {
            hid_device *d = hid_open_path(kCommandPath);
            const Bytes r = request(0x21, 1);
            inside = true;
            hid_send_feature_report(d, r.data(), r.size());  // answered after 300 ms
            hid_close(d);
        });
        while (!inside)
            std::this_thread::yield();
        // The main thread waits for the flag, then 80 ms, which places its open well inside the
        // 300 ms call.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        hid_device *d = hid_open_path(kCommandPath);  // while the other call is in progress
        hid_close(d);
        other.join();
        QVERIFY2(!violations().empty(), "no overlap seen");
        QVERIFY2(violationText().contains("overlaps hid_send_feature_report"), qPrintable(violationText()));
    }

    void callsTakingTurnsOnTwoThreadsAreNoViolation()
    {
        setReportLatencyMs(5);
        // Each thread is joined before the next starts, so their calls never overlap.
        std::thread first([] { setCommand(request(0x21, 2)); });
        first.join();
        std::thread second([] { getAnswer(request(0xA1)); });
        second.join();
        // The event interface is not the command interface: a listener may
        // read it while a command runs.
        std::atomic<bool> stop{false};
        std::thread listener([&] {
            while (!stop) {
                hid_device *e = hid_open_path(kEventPath);
                Bytes buf(12);
                hid_read_timeout(e, buf.data(), 12, 5);
                hid_close(e);
            }
        });
        // Five full 0C sets run while the listener cycles its event handle. Neither interface's
        // traffic counts against the other.
        for (int i = 0; i < 5; ++i)
            QVERIFY(setCommand(request(0x0C), Bytes(128, uint8_t(i))));
        stop = true;
        listener.join();
        VERIFY_NO_VIOLATIONS();
    }

    // ---- input queues per handle, as hidraw keeps them -----------------------

    // The Windows way, a fresh handle for every step: the get's input reports
    // go to the handle open when its feature report arrives and are dropped
    // with it, so the handle that reads them later waits in vain.
    void perStepReopenLosesAGetsInputReports_data()
    {
        QTest::addColumn<bool>("reopenBeforeAnswer");
        QTest::newRow("reopen before the answer") << true;
        QTest::newRow("reopen before the reads") << false;
    }

    void perStepReopenLosesAGetsInputReports()
    {
        QFETCH(bool, reopenBeforeAnswer);
        setState(richState());
        const Bytes r = request(0x8C);
        hid_device *d = hid_open_path(kCommandPath);
        // On this handle the feature report queues 8C's two input reports.
        QCOMPARE(hid_send_feature_report(d, r.data(), r.size()), 9);
        Bytes answer(9, 0);
        if (!reopenBeforeAnswer)
            QCOMPARE(hid_get_feature_report(d, answer.data(), 9), 9);
        // Closing drops those queued reports, which is the one violation checked below.
        hid_close(d);
        d = hid_open_path(kCommandPath);
        if (reopenBeforeAnswer)
            QCOMPARE(hid_get_feature_report(d, answer.data(), 9), 9);
        Bytes in(65, 0);
        // The new handle has no queue of that get, so the read waits its 50 ms and returns 0.
        QCOMPARE(hid_read_timeout(d, in.data(), 65, 50), 0);
        hid_close(d);
        const auto v = violations();
        QCOMPARE(int(v.size()), 1);
        QCOMPARE(QString::fromStdString(v[0]),
                 QString("hid_close on %1: drops 2 unread input report(s) of get 8C: a handle's "
                         "queue goes with it").arg(kCommandPath));
        // One handle for the whole exchange gets the data.
        const KeyboardState now = state();
        const auto &matrix = now.profiles[7].keyMatrix;
        // Opened once for the whole exchange, the same get delivers profile 7's first 128 matrix
        // bytes without a further violation.
        QCOMPARE(qba(getPayload(r, 128)), qba(Bytes(matrix.begin(), matrix.begin() + 128)));
        QCOMPARE(int(violations().size()), 1);
    }

    void reportGoesToEveryHandleOpenWhenSent()
    {
        hid_device *first = hid_open_path(kEventPath);
        hid_device *second = hid_open_path(kEventPath);
        // Each handle open at this moment gets its own copy. pendingEventReports counts copies
        // still queued in any handle.
        pushEventReport(Bytes(12, 0x21));
        hid_device *late = hid_open_path(kEventPath);
        Bytes buf(12);
        QCOMPARE(hid_read_timeout(first, buf.data(), 12, 0), 12);
        QCOMPARE(int(buf[0]), 0x21);
        // late was opened after the push, so it has no copy.
        QCOMPARE(hid_read_timeout(late, buf.data(), 12, 0), 0);  // opened after it was sent
        QCOMPARE(pendingEventReports(), 1);                       // still in the second's queue
        hid_close(second);                                        // and gone with it
        QCOMPARE(pendingEventReports(), 0);
        hid_close(first);
        hid_close(late);
        VERIFY_NO_VIOLATIONS();
    }

    void reportSentWithNoHandleOpenWaitsForTheNextOpen()
    {
        // With no handle open, the reports wait, and the first handle opened takes all of them.
        pushEventReport(Bytes(12, 0x31));
        pushEventReport(Bytes(12, 0x32));
        QCOMPARE(pendingEventReports(), 2);
        hid_device *e = hid_open_path(kEventPath);
        hid_device *other = hid_open_path(kEventPath);
        Bytes buf(12);
        QCOMPARE(hid_read_timeout(other, buf.data(), 12, 0), 0);  // the first open took them
        QCOMPARE(hid_read_timeout(e, buf.data(), 12, 0), 12);
        QCOMPARE(int(buf[0]), 0x31);
        hid_close(e);  // the second goes with the handle
        QCOMPARE(pendingEventReports(), 0);
        hid_close(other);
    }

    void permissionDeniedOpenFailsAsHidrawDoes()
    {
        setOpenPermissionDenied(true);
        hid_device_info *list = hid_enumerate(kVendorId, kProductId);
        // Permission denied affects only opening. Enumeration still lists the interfaces.
        QVERIFY(list);  // still listed
        hid_free_enumeration(list);
        for (const char *path : {kCommandPath, kEventPath}) {
            errno = 0;
            QVERIFY(!hid_open_path(path));
            QCOMPARE(errno, EACCES);
            QCOMPARE(QString::fromWCharArray(hid_error(nullptr)),
                     QString("Failed to open a device with path '%1': Permission denied").arg(path));
        }
        QCOMPARE(openHandleCount(kCommandPath), 0);
        setOpenPermissionDenied(false);
        QCOMPARE(getAnswer(request(0x84)).size(), size_t(9));
        setOpenPermissionDenied(true);
        // reset clears the denial along with everything else, so the get after it succeeds.
        reset();  // clears it
        QCOMPARE(getAnswer(request(0x84)).size(), size_t(9));
        VERIFY_NO_VIOLATIONS();
    }

    // ---- faults ------------------------------------------------------------

    void unplugFailsOpenHandlesAndOpens()
    {
        // Sensitivity 0x33 is set before the unplug, so that the answer after replug shows the
        // state survived.
        QVERIFY(setCommand(request(0x04, 0x33)));
        hid_device *cmd = hid_open_path(kCommandPath);
        hid_device *ev = hid_open_path(kEventPath);
        unplug();
        const Bytes r = request(0x84);
        Bytes buf(65);
        QCOMPARE(hid_send_feature_report(cmd, r.data(), r.size()), -1);
        QCOMPARE(hid_get_feature_report(cmd, buf.data(), 9), -1);
        QCOMPARE(hid_write(cmd, buf.data(), 65), -1);
        QCOMPARE(hid_read_timeout(cmd, buf.data(), 65, 10), -1);
        QCOMPARE(hid_read(ev, buf.data(), 12), -1);
        QCOMPARE(hid_set_nonblocking(ev, 1), -1);
        QVERIFY(QString::fromWCharArray(hid_error(cmd)).contains("disconnected"));
        QVERIFY(!hid_open_path(kCommandPath));
        QVERIFY(!hid_open_path(kEventPath));
        // Dead handles count as open until they are closed.
        QCOMPARE(openHandleCount(kCommandPath), 1);
        QCOMPARE(openHandleCount(kEventPath), 1);
        // The keyboard does not listen while away.
        changeLightingOnKeyboard({2, 2, 2, 2, 2, 2, 2});
        QCOMPARE(pendingEventReports(), 0);
        replug();
        // A handle from before the unplug stays dead; new ones work.
        QCOMPARE(hid_send_feature_report(cmd, r.data(), r.size()), -1);
        hid_close(cmd);
        hid_close(ev);
        // A new handle after replug answers with the stored 0x33.
        QCOMPARE(qba(getAnswer(request(0x84))), hx("008433000000000000"));
        VERIFY_NO_VIOLATIONS();
    }

    void unplugCutsAnExchangeWithoutViolation()
    {
        // Half of a 0C set is sent, then the device vanishes. The cut exchange is no violation,
        // and the partial data never reaches the matrix.
        sendFeature(request(0x0C));
        writePacket(Bytes(64, 9));
        unplug();
        replug();
        QVERIFY(setCommand(request(0x21, 1)));
        QCOMPARE(state().profiles[0].keyMatrix, defaultState().profiles[0].keyMatrix);
        VERIFY_NO_VIOLATIONS();
    }

    void failNthCallFailsExactlyThatCall_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("n");
        const std::pair<Call, const char *> calls[] = {
            {Call::Init, "init"},
            {Call::Exit, "exit"},
            {Call::Enumerate, "enumerate"},
            {Call::OpenPath, "open"},
            {Call::SetNonblocking, "nonblocking"},
            {Call::SendFeatureReport, "send feature"},
            {Call::GetFeatureReport, "get feature"},
            {Call::Write, "write"},
            {Call::Read, "read"},
            {Call::ReadTimeout, "read timeout"},
        };
        for (const auto &[call, name] : calls) {
            // Two rows per call kind: the first call after arming fails, and the third.
            QTest::addRow("%s 1st", name) << int(call) << 1;
            QTest::addRow("%s 3rd", name) << int(call) << 3;
        }
    }

    void failNthCallFailsExactlyThatCall()
    {
        QFETCH(int, call);
        QFETCH(int, n);
        const Call c = Call(call);
        invokeOnce(c);  // calls before arming do not count
        failNthCall(c, n);
        // Of four calls after arming, only the nth fails.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(invokeOnce(c), i == n);
        // A failed step ends its exchange; the next command starts afresh.
        QVERIFY(setCommand(request(0x21, 1)));
        VERIFY_NO_VIOLATIONS();
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
    }

    void severalFaultsArmedAtOnce()
    {
        failNthCall(Call::OpenPath, 1);
        failNthCall(Call::OpenPath, 3);
        failNthCall(Call::Write, 2);
        QVERIFY(!hid_open_path(kCommandPath));        // open 1
        hid_device *d = hid_open_path(kCommandPath);  // open 2
        QVERIFY(d);
        hid_close(d);
        QVERIFY(!hid_open_path(kEventPath));          // open 3: any interface counts
        // open 4 (feature), open 5 (write 1), open 6 (write 2 fails)
        QVERIFY(!setCommand(request(0x0C), pattern(128, 1, 0)));
        QCOMPARE(state().profiles[0].keyMatrix, defaultState().profiles[0].keyMatrix);
        // Armed faults are used up once they fire, so the retry succeeds, and byte 7 of
        // pattern(128, 1, 0) is 7.
        QVERIFY(setCommand(request(0x0C), pattern(128, 1, 0)));
        QCOMPARE(state().profiles[0].keyMatrix[7], uint8_t(7));
        VERIFY_NO_VIOLATIONS();
    }

    void failedWriteLeavesTheOldState()
    {
        failNthCall(Call::Write, 2);
        // The first packet got through and the second failed, yet the matrix is unchanged. Set
        // data is applied only once all packets have arrived.
        QVERIFY(!setCommand(request(0x0C), pattern(128, 1, 0)));
        QCOMPARE(state().profiles[0].keyMatrix, defaultState().profiles[0].keyMatrix);
        QVERIFY(setCommand(request(0x0C), pattern(128, 1, 0)));
        QCOMPARE(state().profiles[0].keyMatrix[5], uint8_t(5));
        VERIFY_NO_VIOLATIONS();
    }

    void failedCallSetsItsError()
    {
        failNthCall(Call::SendFeatureReport, 1);
        hid_device *d = hid_open_path(kCommandPath);
        const Bytes r = request(0x21, 1);
        QCOMPARE(hid_send_feature_report(d, r.data(), r.size()), -1);
        QVERIFY(QString::fromWCharArray(hid_error(d)) != QStringLiteral("Success"));
        hid_close(d);
        // The injected failure happens before the keyboard sees the report, so profile 0 stays
        // current.
        QCOMPARE(int(state().currentProfile), 0);  // the keyboard never saw it
        const auto t = transcript();
        QVERIFY(std::any_of(t.begin(), t.end(), [](const TranscriptEntry &e) {
            return e.call == Call::SendFeatureReport && e.result == -1;
        }));
    }

    void stalledReadTimesOut()
    {
        setReadsStalled(true);
        Bytes buf;
        sendFeature(request(0xB0));
        // The stall affects only input reports. Feature reports still answer at once.
        QCOMPARE(getFeature(buf), 9);  // feature reports still answer
        const auto t0 = SteadyClock::now();
        QCOMPARE(readPacket(buf, 150), 0);
        // The read waits out its 150 ms and returns 0. The check allows 10 ms less.
        QVERIFY(SteadyClock::now() - t0 >= std::chrono::milliseconds(140));
        // Once the stall ends the report can still be read.
        setReadsStalled(false);
        // The report was kept during the stall, so the get can still complete.
        QCOMPARE(readPacket(buf, 1000), 64);
        const auto colours = defaultState().profiles[0].colors;
        QCOMPARE(qba(Bytes(buf.begin(), buf.begin() + 21)), qba(Bytes(colours.begin(), colours.end())));
        VERIFY_NO_VIOLATIONS();
    }

    void stalledReadAbandonedIsNoViolation()
    {
        setReadsStalled(true);
        Bytes buf;
        sendFeature(request(0x8C));
        getFeature(buf);
        QCOMPARE(readPacket(buf, 20), 0);
        setReadsStalled(false);
        // After a read that timed out, closing with reports unread is not counted. The close in
        // perStepReopenLosesAGetsInputReports, made without such a read, is counted.
        QVERIFY(setCommand(request(0x21, 1)));  // the program gave the get up
        VERIFY_NO_VIOLATIONS();
    }

    void stalledBlockingReadWaitsForTheStallToEnd()
    {
        setReadsStalled(true);
        Bytes buf;
        sendFeature(request(0xB0));
        getFeature(buf);
        std::atomic<int> result{-100};
        // The reader uses the exchange handle from another thread. The main thread only checks its
        // result, so the calls do not overlap.
        hid_device *d = commandHandle();
        std::thread reader([&] {
            Bytes in(65);
            result = hid_read(d, in.data(), 65);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Still -100 after 150 ms means the blocking read is waiting, not returning 0.
        QCOMPARE(result.load(), -100);  // still blocked
        setReadsStalled(false);
        reader.join();
        QCOMPARE(result.load(), 64);
        VERIFY_NO_VIOLATIONS();
    }

    void stalledBlockingReadEndsOnUnplugAndReset_data()
    {
        QTest::addColumn<bool>("byReset");
        QTest::newRow("unplug") << false;
        QTest::newRow("reset") << true;
    }

    void stalledBlockingReadEndsOnUnplugAndReset()
    {
        QFETCH(bool, byReset);
        setReadsStalled(true);
        std::atomic<int> result{-100};
        std::atomic<bool> opened{false};
        std::thread reader([&] {
            Bytes in(65);
            hid_device *d = hid_open_path(kCommandPath);
            opened = true;
            result = hid_read(d, in.data(), 65);
            hid_close(d);
        });
        while (!opened)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (byReset)
            reset();
        else
            unplug();
        reader.join();
        // Both unplug and reset wake the blocked read with -1.
        QCOMPARE(result.load(), -1);
    }

    void stallLeavesTheEventInterfaceAlone()
    {
        setReadsStalled(true);
        pushEventReport(Bytes(12, 7));
        hid_device *e = hid_open_path(kEventPath);
        Bytes buf(12);
        // The stall leaves event reads alone: the queued report is read at once.
        QCOMPARE(hid_read_timeout(e, buf.data(), 12, 0), 12);
        hid_close(e);
    }

    void latencyDelaysEachReport()
    {
        setReportLatencyMs(40);
        auto t0 = SteadyClock::now();
        QVERIFY(setCommand(request(0x0C), Bytes(128, 1)));  // feature + 2 packets
        // Feature report plus two packets at 40 ms each is at least 115 ms, with 5 ms allowed.
        QVERIFY(SteadyClock::now() - t0 >= std::chrono::milliseconds(3 * 40 - 5));
        t0 = SteadyClock::now();
        QCOMPARE(getPayload(request(0x8C), 128).size(), size_t(128));  // feature out, in, 2 reads
        // Feature out, answer in and two reads make four reports, at least 155 ms.
        QVERIFY(SteadyClock::now() - t0 >= std::chrono::milliseconds(4 * 40 - 5));
        VERIFY_NO_VIOLATIONS();
    }

    void latencyBeyondTheTimeoutMissesTheRead()
    {
        setReportLatencyMs(200);
        Bytes buf;
        sendFeature(request(0xB0));
        getFeature(buf);
        const auto t0 = SteadyClock::now();
        // The read gives up after its 50 ms although the report needs 200 ms, so it returns 0 well
        // under 190 ms.
        QCOMPARE(readPacket(buf, 50), 0);
        QVERIFY(SteadyClock::now() - t0 < std::chrono::milliseconds(190));
        setReportLatencyMs(0);
        QVERIFY(setCommand(request(0x21, 1)));
        VERIFY_NO_VIOLATIONS();
    }

    // ---- event interface ---------------------------------------------------

    void eventReadDeliversAQueuedReport()
    {
        const Bytes report = {0x01, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0};
        pushEventReport(report);
        QCOMPARE(pendingEventReports(), 1);
        hid_device *e = hid_open_path(kEventPath);
        Bytes buf(65, 0xEE);
        // The 65-byte buffer gets only the 12-byte event report. The bytes after it keep 0xEE and
        // are cut off before comparing.
        QCOMPARE(hid_read_timeout(e, buf.data(), 65, 500), 12);
        hid_close(e);
        buf.resize(12);
        QCOMPARE(qba(buf), qba(report));
        QCOMPARE(pendingEventReports(), 0);
        VERIFY_NO_VIOLATIONS();
    }

    void eventReadWaitsOutItsTimeout()
    {
        hid_device *e = hid_open_path(kEventPath);
        Bytes buf(12);
        const auto t0 = SteadyClock::now();
        QCOMPARE(hid_read_timeout(e, buf.data(), 12, 120), 0);
        // The timed read waits at least 110 of its 120 ms. In nonblocking mode hid_read then
        // returns 0 at once.
        QVERIFY(SteadyClock::now() - t0 >= std::chrono::milliseconds(110));
        QCOMPARE(hid_set_nonblocking(e, 1), 0);
        QCOMPARE(hid_read(e, buf.data(), 12), 0);  // at once
        hid_close(e);
    }

    void pushWakesAWaitingReader()
    {
        std::atomic<int> result{-100};
        std::atomic<bool> opened{false};
        Bytes got(12);
        std::thread reader([&] {
            hid_device *e = hid_open_path(kEventPath);
            opened = true;
            result = hid_read_timeout(e, got.data(), 12, 10000);
            hid_close(e);
        });
        while (!opened)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto t0 = SteadyClock::now();
        pushEventReport(Bytes(12, 0x42));
        reader.join();
        // The push ends a 10-second wait long before 5 s have passed.
        QVERIFY(SteadyClock::now() - t0 < std::chrono::milliseconds(5000));
        QCOMPARE(result.load(), 12);
        QCOMPARE(qba(got), qba(Bytes(12, 0x42)));
    }

    void unplugWakesAWaitingEventReader()
    {
        std::atomic<int> result{-100};
        std::atomic<bool> opened{false};
        std::thread reader([&] {
            hid_device *e = hid_open_path(kEventPath);
            opened = true;
            Bytes buf(12);
            result = hid_read_timeout(e, buf.data(), 12, 10000);
            hid_close(e);
        });
        while (!opened)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        unplug();
        reader.join();
        // Unplug ends the wait with -1, and no new event handle can be opened.
        QCOMPARE(result.load(), -1);
        QVERIFY(!hid_open_path(kEventPath));
    }

    void changeLightingOnKeyboardReportsIt()
    {
        QVERIFY(setCommand(request(0x21, 2)));
        // The change applies to the current profile, 2, and queues an event report.
        changeLightingOnKeyboard({1, 2, 3, 4, 5, 6, 7});
        QCOMPARE(state().profiles[2].ledType, (std::array<uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(state().profiles[0].ledType, defaultState().profiles[0].ledType);
        hid_device *e = hid_open_path(kEventPath);
        Bytes buf(12);
        QCOMPARE(hid_read_timeout(e, buf.data(), 12, 500), 12);
        hid_close(e);
        // The event report is 01, three zeros, the seven lighting bytes, then a zero, so its byte
        // 4 is the first lighting byte.
        QCOMPARE(qba(buf), hx("010000000102030405060700"));
        QCOMPARE(qba(getAnswer(request(0x88))), hx("008801020304050607"));
    }

    // ---- threads -----------------------------------------------------------

    void eventReaderAndCommandsOnTwoThreads()
    {
        constexpr int kChanges = 20;
        std::atomic<bool> stop{false};
        std::vector<Bytes> received;
        // The listener keeps its handle: reports arriving between a close
        // and the next open would go to no queue.
        hid_device *e = hid_open_path(kEventPath);
        QVERIFY(e);
        hid_set_nonblocking(e, 0);
        std::thread listener([&] {
            // The listener keeps reading after stop until no report is queued, so none of the
            // kChanges reports is missed.
            while (!stop || pendingEventReports() > 0) {
                Bytes buf(12);
                if (hid_read_timeout(e, buf.data(), 12, 20) == 12)
                    received.push_back(buf);
            }
        });
        // The observer reads state, transcript and violations from a third thread while commands
        // run.
        std::thread observer([&] {
            while (!stop) {
                (void)state();
                (void)transcript().size();
                (void)violations();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        for (int i = 0; i < kChanges; ++i) {
            QVERIFY(setCommand(request(0x0C), Bytes(128, uint8_t(i))));
            changeLightingOnKeyboard({uint8_t(i), 4, 2, 0, 0, 0, 0});
            QCOMPARE(qba(getPayload(request(0x8C), 128)), qba(Bytes(128, uint8_t(i))));
            // Byte 2 of the 88 answer is the first lighting byte, i, just set on the keyboard.
            QCOMPARE(getAnswer(request(0x88))[2], uint8_t(i));
        }
        stop = true;
        listener.join();
        observer.join();
        hid_close(e);
        QCOMPARE(int(received.size()), kChanges);
        for (int i = 0; i < kChanges; ++i)
            QCOMPARE(int(received[size_t(i)][4]), i);
        VERIFY_NO_VIOLATIONS();
    }

    void setsFromAPoolThreadGetsFromAnother()
    {
        // As the program does: each set on a worker thread, the next command
        // only after it ended.
        for (int i = 0; i < 10; ++i) {
            // Each worker is joined before the main thread's get, as the comment above requires.
            std::thread worker([i] { setCommand({0x00, 0x08, uint8_t(i), 1, 1, 1, 1, 1, 1}); });
            worker.join();
            QCOMPARE(getAnswer(request(0x88))[2], uint8_t(i));
        }
        VERIFY_NO_VIOLATIONS();
    }

    // ---- reset and files ---------------------------------------------------

    void resetClearsEverything()
    {
        setState(richState());
        // The three writes leave the 0C set with one packet too many and a violation for reset to
        // clear.
        sendFeature(request(0x0C));  // left incomplete
        writePacket(Bytes(64, 1));
        writePacket(Bytes(64, 1));
        writePacket(Bytes(64, 1));  // a violation
        hid_device *stale = hid_open_path(kCommandPath);
        failNthCall(Call::OpenPath, 1);
        setReadsStalled(true);
        setReportLatencyMs(500);
        setEventInterfaceFirst(true);
        pushEventReport(Bytes(12, 1));
        unplug();
        endExchange();

        reset();
        QVERIFY(sameState(state(), defaultState()));
        QVERIFY(transcript().empty());
        QVERIFY(violations().empty());
        QCOMPARE(openHandleCount(kCommandPath), 0);
        QCOMPARE(pendingEventReports(), 0);
        QVERIFY(isPlugged());
        QCOMPARE(QString::fromStdString(pendingExchange()), QString());
        // Faults and order are gone.
        hid_device *d = hid_open_path(kCommandPath);
        QVERIFY(d);
        hid_close(d);
        hid_device_info *list = hid_enumerate(0, 0);
        // The default order is back: the command interface is second again.
        QCOMPARE(QString::fromLatin1(list->next->path), QString::fromLatin1(kCommandPath));
        hid_free_enumeration(list);
        const auto t0 = SteadyClock::now();
        Bytes buf;
        sendFeature(request(0xB0));
        getFeature(buf);
        QCOMPARE(readPacket(buf, 2000), 64);
        // Under 400 ms although 500 ms of latency and a stall were set: reset cleared both.
        QVERIFY(SteadyClock::now() - t0 < std::chrono::milliseconds(400));
        // A handle from before the reset fails quietly and can be closed.
        const Bytes r = request(0x84);
        // A handle from before the reset returns -1 without a violation and can still be closed.
        QCOMPARE(hid_send_feature_report(stale, r.data(), r.size()), -1);
        hid_close(stale);
        VERIFY_NO_VIOLATIONS();
    }
};

// The simulator tests need no GUI, so the test runs without an application window.
QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
