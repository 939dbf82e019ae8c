// The virtual keyboard's firmware and the functions of virtual_keyboard.h.
#include "sim_model.h"

#include <algorithm>
#include <cstdio>

namespace r5sim {
namespace detail {

namespace {

// The three limits bound memory: record drops the oldest transcript entry past kTranscriptLimit,
// violation stops storing lines past kViolationLimit and only counts them, and retire forgets the
// oldest idle closed handle past kQuarantineLimit.
constexpr size_t kTranscriptLimit = 200000;  // the demo runs for hours; tests stay far below
constexpr size_t kViolationLimit = 10000;
constexpr size_t kQuarantineLimit = 4096;

// One row per command code the firmware accepts: get tells a get (answer fetched with
// hid_get_feature_report) from a set, and payload is the bytes moved in the data phase, 0 when the
// feature report alone carries the command.
struct CommandInfo {
    uint8_t code;
    bool get;
    size_t payload;
};

// Codes absent here are rejected by featureReport as unknown; a payload of 128 takes two data
// packets or input reports of kReportLength, and 64 takes one.
constexpr CommandInfo kCommands[] = {
    {0x02, false, 0},   {0x04, false, 0},   {0x08, false, 0},   {0x09, false, 0},
    {0x0C, false, 128}, {0x0D, false, 128}, {0x0F, false, 0},   {0x10, false, 128},
    {0x12, false, 128}, {0x13, false, 0},   {0x21, false, 0},   {0x30, false, 64},
    {0x80, true, 0},    {0x82, true, 0},    {0x84, true, 0},    {0x88, true, 0},
    {0x8C, true, 128},  {0x8D, true, 128},  {0x90, true, 128},  {0x92, true, 128},
    {0xA1, true, 0},    {0xB0, true, 64},
};

// Compared by bootLoaderCodeMatches against bytes 2..8 of command 0F, both when the report is
// checked and when it is applied.
constexpr std::array<uint8_t, 7> kBootLoaderCode = {0x3C, 0x96, 0x5A, 0xE1, 0x78, 0xC3, 0x1E};

const CommandInfo *findCommand(uint8_t code)
{
    // Linear search; a code not in the table gives nullptr.
    for (const CommandInfo &c : kCommands)
        if (c.code == code)
            return &c;
    return nullptr;
}

std::string hex2(unsigned v)
{
    char buf[8];
    // Masking to the low byte keeps the output at two digits, so the 8-byte buffer always
    // suffices; 0x1F gives "1F".
    std::snprintf(buf, sizeof buf, "%02X", v & 0xff);
    return buf;
}

bool bootLoaderCodeMatches(const std::array<uint8_t, 9> &r)
{
    // The seven code bytes are compared with r[2]..r[8], which exactly fills the nine-byte report.
    return std::equal(kBootLoaderCode.begin(), kBootLoaderCode.end(), r.begin() + 2);
}

// What the exchange in progress still waits for, for the violation line.
std::string describeIncomplete(const Exchange &ex)
{
    const std::string code = hex2(ex.code);
    // Example: a 128-byte set after one packet has expected 128 and done 64, so packets is 2 and
    // next is 2, giving "awaits data packet 2 of 2".
    const size_t packets = ex.expected / kReportLength;
    const size_t next = ex.done / kReportLength + 1;
    switch (ex.phase) {
    case Phase::SetData:
        return "command " + code + " still awaits data packet " + std::to_string(next) + " of "
               + std::to_string(packets);
    case Phase::GetAnswer:
        return "the feature answer of get " + code + " was never fetched";
    case Phase::GetData:
        return "input report " + std::to_string(next) + " of " + std::to_string(packets) + " of get "
               + code + " was never read";
    case Phase::Idle:
        break;
    }
    // Idle yields an empty string.
    return {};
}

} // namespace

std::string hexBytes(const uint8_t *data, size_t n)
{
    std::string s;
    // Bytes are separated by single spaces, with none leading or trailing; n of 0 gives an empty
    // string.
    for (size_t i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += hex2(data[i]);
    }
    return s;
}

const InterfaceInfo *findInterface(const char *path)
{
    // Paths are compared by content, not by pointer, so any string equal to a kInterfaces path
    // matches; null and unknown paths give nullptr.
    if (!path)
        return nullptr;
    for (const InterfaceInfo &i : kInterfaces)
        if (std::string_view(path) == i.path)
            return &i;
    return nullptr;
}

// Starts from the same default memory that reset restores.
Model::Model() : state(defaultState()) {}

Model &model()
{
    // Never destroyed: threads of the program may still call in at exit.
    static Model *m = new Model;
    return *m;
}

void Model::record(Call call, const std::string &path, std::vector<uint8_t> bytes, int result)
{
    // The oldest entry is discarded first, so the transcript keeps the most recent
    // kTranscriptLimit calls.
    if (transcriptLog.size() >= kTranscriptLimit)
        transcriptLog.pop_front();
    transcriptLog.push_back({call, path, std::move(bytes), result});
}

void Model::violation(const char *function, const std::string &path, const std::string &what)
{
    // Past the limit, lines are only counted; violations() appends that count as one final line.
    if (violationLog.size() >= kViolationLimit) {
        ++violationsDropped;
        return;
    }
    // The line reads "function on path: what"; " on path" is left out for an empty path, as lookup
    // passes for null and unknown handles.
    std::string line = function;
    if (!path.empty())
        line += " on " + path;
    line += ": " + what;
    violationLog.push_back(std::move(line));
}

bool Model::consumeFault(Call call)
{
    bool fail = false;
    // Every armed entry for this call counts down, not only the first, and each that reaches zero
    // is removed. Example: failNthCall with n 3 stores remaining 3; the first two calls bring it
    // to 2 and 1 and succeed, the third brings it to 0 and fails.
    for (auto it = armed.begin(); it != armed.end();) {
        if (it->call == call && --it->remaining <= 0) {
            fail = true;
            it = armed.erase(it);
        } else {
            ++it;
        }
    }
    return fail;
}

hid_device_ *Model::lookup(hid_device *dev, const char *call, std::string &path)
{
    if (!dev) {
        violation(call, {}, "called with a null handle");
        return nullptr;
    }
    if (auto it = live.find(dev); it != live.end()) {
        path = it->second->path;
        return it->second.get();
    }
    // A quarantined handle is still owned by quarantine, so reading dev->path here reads memory
    // that is still allocated.
    if (quarantined.count(dev)) {
        path = dev->path;  // kept alive in the quarantine
        violation(call, path, "called on a closed handle");
        return nullptr;
    }
    violation(call, {}, "called on a handle that hid_open_path never returned (or one closed long ago)");
    return nullptr;
}

int Model::fail(hid_device_ *h, Call call, std::vector<uint8_t> bytes, const char *why)
{
    // Each char of why becomes one wide character of the handle's error text.
    h->error.assign(why, why + std::char_traits<char>::length(why));
    // Failed calls are still recorded, with result -1 and the bytes the caller gave.
    record(call, h->path, std::move(bytes), -1);
    return -1;
}

void Model::retire(hid_device *dev)
{
    auto it = live.find(dev);
    // A handle not in live is ignored, so a second close changes nothing here.
    if (it == live.end())
        return;
    // Marked closed so dead() holds for it; ownership moves from live into quarantine, and
    // quarantined keeps its address for lookup.
    it->second->closed = true;
    quarantined.insert(dev);
    quarantine.push_back(std::move(it->second));
    live.erase(it);
    // Forget the oldest closed handles, but never one a call is still inside.
    while (quarantine.size() > kQuarantineLimit) {
        // Picks the oldest handle with no call in progress (busy is counted by HandleUse); if all
        // are busy the loop stops and the quarantine stays above the limit until a later retire.
        auto victim = std::find_if(quarantine.begin(), quarantine.end(),
                                   [](const auto &q) { return q->busy == 0; });
        if (victim == quarantine.end())
            break;
        quarantined.erase(victim->get());
        quarantine.erase(victim);
    }
}

ProfileState &Model::currentProfile()
{
    // setState may hand in any number; an out-of-range one acts as profile 0.
    return state.profiles[state.currentProfile < kProfileCount ? state.currentProfile : 0];
}

void Model::featureReport(const std::array<uint8_t, 9> &r, size_t length, const std::string &path)
{
    const Call call = Call::SendFeatureReport;
    // A new feature report always ends an exchange in progress; the abandonment is logged unless a
    // fault already interrupted it.
    if (ex.phase != Phase::Idle) {
        if (!ex.interrupted)
            violation(call, path,
                      "feature report " + hex2(r[1]) + " while " + describeIncomplete(ex)
                          + " (incomplete exchange)");
        ex = Exchange{};
    }
    if (length != 9)
        violation(call, path, std::to_string(length) + " bytes sent, a feature report is 9");
    if (r[0] != 0)
        violation(call, path, "report id " + hex2(r[0]) + ", the keyboard's reports have id 00");
    const CommandInfo *info = findCommand(r[1]);
    // An unknown code leaves the exchange Idle and changes nothing else.
    if (!info) {
        violation(call, path, "unknown command code " + hex2(r[1]) + " (" + hexBytes(r.data(), 9) + ")");
        return;
    }
    // These checks only log. 08 carries seven values in bytes 2-8, so no marker is checked; 0F is
    // checked only for its entry code; 09 checks its fixed bytes and then falls through to the
    // marker check that every other code, gets included, receives.
    switch (r[1]) {
    case 0x08:
        break;  // seven values, no marker
    case 0x0F:
        if (!bootLoaderCodeMatches(r))
            violation(call, path, "command 0F without the boot-loader entry code 3C 96 5A E1 78 C3 1E ("
                                      + hexBytes(r.data(), 9) + "); not entering the boot loader");
        break;
    case 0x09:
        if (!(r[2] == 0xAA && r[3] == 0xCC && r[4] == 0xEE && r[5] == 0x00))
            violation(call, path, "command 09 without its fixed bytes AA CC EE 00 (" + hexBytes(r.data(), 9) + ")");
        [[fallthrough]];
    default:
        if (!(r[6] == 0x55 && r[7] == 0xAA && r[8] == 0x00))
            violation(call, path, "command " + hex2(r[1]) + " without the 55 AA 00 marker in bytes 6-8 ("
                                      + hexBytes(r.data(), 9) + ")");
        // Command 13 must carry both the marker and its fixed bytes 2-5.
        if (r[1] == 0x13 && !(r[2] == 0xFF && r[3] == 0x1F && r[4] == 0x00 && r[5] == 0x00))
            violation(call, path, "command 13 without its fixed bytes FF 1F 00 00 (" + hexBytes(r.data(), 9) + ")");
        break;
    }

    // After a violation the command is still carried out, so that one mistake
    // yields one line instead of a cascade.
    ex.code = r[1];
    // Kept so that applySet sees the original feature report when the last data packet of a set
    // arrives.
    ex.request = r;
    if (!info->get) {
        // A set without payload takes effect at once and leaves the exchange Idle.
        if (info->payload == 0) {
            applySet(r, {});
            ex = Exchange{};
            return;
        }
        ex.phase = Phase::SetData;
        ex.expected = info->payload;
        // Zero-filled, so bytes a short data packet leaves out stay 0.
        ex.data.assign(info->payload, 0);
        ex.done = 0;
        return;
    }
    // Answer and payload are computed now from the memory as it is; later changes don't alter what
    // this get returns.
    ex.phase = Phase::GetAnswer;
    ex.answer = answerFor(r);
    ex.data = payloadFor(r);
    ex.expected = ex.data.size();
    ex.done = 0;
    // The keyboard sends a get's input reports right away; whoever has the
    // interface open now receives them, whenever it fetches the answer.
    for (size_t offset = 0; offset < ex.data.size(); offset += kReportLength) {
        const auto first = ex.data.begin() + ptrdiff_t(offset);
        produce(Iface::Command, {first, first + ptrdiff_t(std::min<size_t>(kReportLength, ex.data.size() - offset))});
    }
}

int Model::featureAnswer(unsigned char *data, size_t length, const std::string &path,
                         std::vector<uint8_t> &delivered)
{
    const Call call = Call::GetFeatureReport;
    // These checks only log; a wrong length still gets the answer, cut to length and capped at 9
    // bytes.
    if (length != 9)
        violation(call, path, std::to_string(length) + " bytes asked, a feature report is 9");
    if (length > 0 && data[0] != 0)
        violation(call, path, "report id " + hex2(data[0]) + " asked, the keyboard's reports have id 00");
    // Without a pending answer the call fails and the exchange is left as it was, so a set in
    // progress can still be completed.
    if (ex.phase != Phase::GetAnswer) {
        std::string why = "no get command's feature report precedes it";
        if (ex.phase == Phase::SetData)
            why += " (" + describeIncomplete(ex) + ")";
        else if (ex.phase == Phase::GetData)
            why += " (the answer of get " + hex2(ex.code) + " was already fetched)";
        violation(call, path, why);
        // A real device stalls the control transfer: the call fails.
        return -1;
    }
    // Example: length 5 copies the first five answer bytes and returns 5; length 20 copies nine
    // and returns 9.
    const size_t n = std::min<size_t>(length, 9);
    std::copy_n(ex.answer.begin(), n, data);
    delivered.assign(ex.answer.begin(), ex.answer.begin() + n);
    // A get without payload ends here; the others move to GetData while the input reports
    // featureReport queued wait to be read.
    if (ex.expected == 0) {
        ex = Exchange{};
    } else {
        ex.phase = Phase::GetData;
        ex.done = 0;
    }
    return int(n);
}

void Model::dataPacket(const unsigned char *data, size_t length, const std::string &path)
{
    const Call call = Call::Write;
    if (length != kReportLength + 1)
        violation(call, path, std::to_string(length) + " bytes written, a data packet is "
                                  + std::to_string(kReportLength + 1) + " (report id 00 and 64 bytes)");
    if (length > 0 && data[0] != 0)
        violation(call, path, "report id " + hex2(data[0]) + ", the keyboard's reports have id 00");
    // A stray packet is logged and dropped; the exchange stays as it was.
    if (ex.phase != Phase::SetData) {
        std::string why = "data packet with no set command awaiting it";
        if (ex.phase == Phase::GetAnswer || ex.phase == Phase::GetData)
            why += " (get " + hex2(ex.code) + " in progress)";
        violation(call, path, why);
        return;
    }
    // The report id byte is skipped; a longer packet is cut to kReportLength, and a shorter one
    // still counts as a whole packet.
    const size_t n = length > 1 ? std::min<size_t>(length - 1, kReportLength) : 0;
    std::copy_n(data + 1, n, ex.data.begin() + ptrdiff_t(ex.done));
    // done advances by a whole packet each time, so a 128-byte set completes on its second packet:
    // done goes 0, 64, 128, and 128 >= 128 applies it.
    ex.done += kReportLength;
    if (ex.done >= ex.expected) {
        applySet(ex.request, ex.data);
        ex = Exchange{};
    }
}

void Model::applySet(const std::array<uint8_t, 9> &r, const std::vector<uint8_t> &payload)
{
    // Bumped for every set that reaches here, including ones the switch then ignores.
    ++stateVersion;
    // Taken before the switch, so command 21 changing the profile affects only later commands.
    ProfileState &cur = currentProfile();
    switch (r[1]) {
    case 0x02:
        std::copy_n(r.begin() + 2, 3, state.keyboardOption.begin());
        break;
    case 0x04:
        state.buttonSensitivity = r[2];
        break;
    case 0x08:
        std::copy_n(r.begin() + 2, 7, cur.ledType.begin());
        break;
    case 0x09:
        ++state.stopMacroCount;
        break;
    case 0x0C:
        // 0C fills the first 128 bytes of the key matrix, 0D the next 128.
        std::copy_n(payload.begin(), 128, cur.keyMatrix.begin());
        break;
    case 0x0D:
        std::copy_n(payload.begin(), 128, cur.keyMatrix.begin() + 128);
        break;
    case 0x0F:
        if (bootLoaderCodeMatches(r))
            state.inBootLoader = true;
        break;
    case 0x10:
        // r[3] picks the macro slot; an out-of-range slot writes nothing.
        if (r[3] < kMacroSlots)
            std::copy_n(payload.begin(), 128, state.macros[r[3]].begin());
        break;
    case 0x12:
        // r[3] picks the picture and r[4] one of its four 128-byte parts; either out of range
        // writes nothing.
        if (r[3] < kPictureCount && r[4] < 4)
            std::copy_n(payload.begin(), 128, cur.pictures[r[3]][r[4]].begin());
        break;
    case 0x13:
        ++state.recoveryCount;
        break;
    case 0x21:
        // The firmware has no such profile and ignores the command.
        if (r[2] < kProfileCount)
            state.currentProfile = r[2];
        break;
    case 0x30:
        // Stored as given, values above 63 included, so a test can see them.
        std::copy_n(payload.begin(), 21, cur.colors.begin());
        break;
    default:
        break;
    }
}

std::array<uint8_t, 9> Model::answerFor(const std::array<uint8_t, 9> &r) const
{
    std::array<uint8_t, 9> a{};
    a[1] = r[1];
    // const_cast only reuses the non-const currentProfile; the profile is only read.
    const ProfileState &cur = const_cast<Model *>(this)->currentProfile();
    switch (r[1]) {
    case 0x80:
        // Example: firmwareVersion 0x021F gives a[2] 02 and a[3] 1F; layoutMode 1 gives a[4] 02,
        // and only its low two bits are used.
        a[2] = uint8_t(state.firmwareVersion >> 8);
        a[3] = uint8_t(state.firmwareVersion & 0xff);
        a[4] = uint8_t((state.layoutMode & 3) << 1);
        break;
    case 0x82:
        std::copy_n(state.keyboardOption.begin(), 3, a.begin() + 2);
        break;
    case 0x84:
        a[2] = state.buttonSensitivity;
        break;
    case 0x88:
        std::copy_n(cur.ledType.begin(), 7, a.begin() + 2);
        break;
    case 0xA1:
        a[2] = state.currentProfile;
        break;
    default:
        // Gets with a data phase echo their request in the answer.
        std::copy_n(r.begin() + 2, 7, a.begin() + 2);
        break;
    }
    return a;
}

std::vector<uint8_t> Model::payloadFor(const std::array<uint8_t, 9> &r) const
{
    const ProfileState &cur = const_cast<Model *>(this)->currentProfile();
    switch (r[1]) {
    case 0x8C:
        // 8C and 8D return the two halves of the key matrix that 0C and 0D write.
        return {cur.keyMatrix.begin(), cur.keyMatrix.begin() + 128};
    case 0x8D:
        return {cur.keyMatrix.begin() + 128, cur.keyMatrix.end()};
    case 0x90:
        if (r[3] < kMacroSlots)
            return {state.macros[r[3]].begin(), state.macros[r[3]].end()};
        // An out-of-range slot still yields 128 zero bytes, so the get keeps its full data phase.
        return std::vector<uint8_t>(128, 0);
    case 0x92:
        if (r[3] < kPictureCount && r[4] < 4)
            return {cur.pictures[r[3]][r[4]].begin(), cur.pictures[r[3]][r[4]].end()};
        return std::vector<uint8_t>(128, 0);
    case 0xB0: {
        // 64 bytes, the 21 colour bytes first and zeros after, the layout command 30 reads from.
        std::vector<uint8_t> p(64, 0);
        std::copy(cur.colors.begin(), cur.colors.end(), p.begin());
        return p;
    }
    default:
        // Gets without a data phase return empty, so featureAnswer ends their exchange at once.
        return {};
    }
}

std::deque<std::vector<uint8_t>> &Model::held(Iface iface)
{
    return iface == Iface::Command ? heldCommandReports : heldEventReports;
}

void Model::produce(Iface iface, std::vector<uint8_t> report)
{
    // Nothing is held either, so reports produced while unplugged are lost.
    if (!plugged)
        return;  // an unplugged keyboard sends nothing
    bool delivered = false;
    for (auto &[dev, h] : live) {
        // Each open handle on the interface that is not dead gets its own copy; the held queue is
        // used only when there is none.
        if (h->iface == iface && !dead(h.get())) {
            h->queue.push_back(report);
            delivered = true;
        }
    }
    if (!delivered)
        held(iface).push_back(std::move(report));
    // Wakes threads in waitUntil so they re-check their condition.
    cv.notify_all();
}

void Model::queueEvent(std::vector<uint8_t> report)
{
    produce(Iface::Event, std::move(report));
}

int Model::openCount(const std::string &path) const
{
    int n = 0;
    // Only handles opened since the last reset count; handles made dead by unplug still count
    // until closed.
    for (const auto &[dev, h] : live)
        if (h->path == path && h->epoch == epoch)
            ++n;
    return n;
}

// CommandCall

CommandCall::CommandCall(Model &m, Call call, const hid_device_ *h)
    : m(m), call(call), active(h && h->iface == Iface::Command)
{
    // Calls with no handle, or on another interface, are neither checked nor registered.
    if (!active)
        return;
    const auto self = std::this_thread::get_id();
    // At most one violation per call, naming the first call found from another thread; calls from
    // the same thread never count as overlapping.
    for (const auto &[tid, other] : m.cmdInFlight) {
        if (tid != self) {
            m.violation(call, h->path,
                        std::string("overlaps ") + callName(other)
                            + " still in progress on the command interface from another thread");
            break;
        }
    }
    m.cmdInFlight.emplace_back(self, call);
}

CommandCall::~CommandCall()
{
    if (!active)
        return;
    // Removes one matching entry, so nested calls of the same kind on one thread each undo only
    // their own registration.
    auto it = std::find(m.cmdInFlight.begin(), m.cmdInFlight.end(),
                        std::make_pair(std::this_thread::get_id(), call));
    if (it != m.cmdInFlight.end())
        m.cmdInFlight.erase(it);
}

} // namespace detail

using detail::model;

const char *callName(Call call)
{
    switch (call) {
    case Call::Init: return "hid_init";
    case Call::Exit: return "hid_exit";
    case Call::Enumerate: return "hid_enumerate";
    case Call::FreeEnumeration: return "hid_free_enumeration";
    case Call::OpenPath: return "hid_open_path";
    case Call::Close: return "hid_close";
    case Call::SetNonblocking: return "hid_set_nonblocking";
    case Call::SendFeatureReport: return "hid_send_feature_report";
    case Call::GetFeatureReport: return "hid_get_feature_report";
    case Call::Write: return "hid_write";
    case Call::Read: return "hid_read";
    case Call::ReadTimeout: return "hid_read_timeout";
    case Call::Error: return "hid_error";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

KeyboardState defaultState()
{
    KeyboardState s;
    // A pleasant rainbow on the keyboard's 0..63 scale: red, orange, yellow,
    // green, cyan, blue, violet.
    constexpr std::array<uint8_t, 21> palette = {63, 0, 0,  63, 24, 0,  63, 56, 0, 0, 63, 8,
                                                 0, 48, 63, 8,  16, 63, 40, 0,  63};
    // One profile is built and copied into every slot, so all profiles start identical.
    ProfileState p;
    // Lit out of the box, as the program's shipped default profile has it:
    // wave at full brightness, middle speed, colours in turn; the back-lighting
    // on at full brightness.
    p.ledType = {6, 63, 4, 0, 7, 224, 60};
    p.colors = palette;
    // No layout table exists here: position k holds the standard key (kind 0)
    // with usage 0x04 + k for k < 0x70 (0x04..0x73, A to F24), the rest none.
    for (int k = 0; k < 128; ++k) {
        // Two bytes per position, usage then kind: k 0 gives 04 00, k 0x6F gives 73 00, k 0x70
        // gives 00 00.
        p.keyMatrix[2 * k] = k < 0x70 ? uint8_t(0x04 + k) : 0;
        p.keyMatrix[2 * k + 1] = 0;
    }
    s.profiles.fill(p);
    s.currentProfile = 0;
    // Get 80 reports this as 02 1F.
    s.firmwareVersion = 0x021F;
    s.layoutMode = 0;
    return s;
}

void reset()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.state = defaultState();
    // Also undoes an unplug.
    m.plugged = true;
    m.eventFirst = false;
    ++m.generation;  // handles still open become dead; hid_close frees them
    m.transcriptLog.clear();
    m.violationLog.clear();
    m.violationsDropped = 0;
    m.armed.clear();
    m.stalled = false;
    m.latencyMs = 0;
    m.heldCommandReports.clear();
    m.heldEventReports.clear();
    m.permissionDenied = false;
    // Handles opened before this reset drop out of openHandleCount; the live map itself is left as
    // it is.
    ++m.epoch;
    m.ex = detail::Exchange{};
    m.cv.notify_all();
}

KeyboardState state()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    return m.state;
}

void setState(const KeyboardState &s)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.state = s;
    // Bumped so readers of stateVersion see the change though no command ran.
    ++m.stateVersion;
}

void unplug()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.plugged = false;
    // Handles open now become dead, and replug does not revive them.
    ++m.generation;
    // The exchange in progress and all held reports are discarded.
    m.ex = detail::Exchange{};
    m.heldCommandReports.clear();
    m.heldEventReports.clear();
    m.cv.notify_all();
}

void replug()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    // generation is unchanged, so handles from before the unplug stay dead.
    m.plugged = true;
    m.cv.notify_all();
}

bool isPlugged()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    return m.plugged;
}

void setEventInterfaceFirst(bool eventFirst)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.eventFirst = eventFirst;
}

std::vector<TranscriptEntry> transcript()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    // A copy taken under the lock, so the caller reads it without holding mu.
    return {m.transcriptLog.begin(), m.transcriptLog.end()};
}

void clearTranscript()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.transcriptLog.clear();
}

std::vector<TranscriptEntry> transcriptFor(const std::string &path)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    std::vector<TranscriptEntry> out;
    for (const auto &e : m.transcriptLog)
        if (e.path == path)
            out.push_back(e);
    return out;
}

std::vector<std::string> violations()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    auto out = m.violationLog;
    if (m.violationsDropped)
        out.push_back("… and " + std::to_string(m.violationsDropped) + " more violations not kept");
    return out;
}

std::string pendingExchange()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    // An empty string means no exchange is in progress.
    if (m.ex.phase == detail::Phase::Idle)
        return {};
    return detail::describeIncomplete(m.ex);
}

int openHandleCount(const std::string &path)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    return m.openCount(path);
}

void setOpenPermissionDenied(bool denied)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.permissionDenied = denied;
}

void failNthCall(Call call, int n)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    // n below 1 counts as 1, so the very next matching call fails; several entries may be armed at
    // once.
    m.armed.push_back({call, std::max(n, 1)});
}

void setReadsStalled(bool stalled)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.stalled = stalled;
    // Notified so blocked reads re-check the stalled flag at once.
    m.cv.notify_all();
}

void setReportLatencyMs(int ms)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    // Negative latencies clamp to 0.
    m.latencyMs = std::max(ms, 0);
}

void pushEventReport(const std::vector<uint8_t> &report)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.queueEvent(report);
}

void changeLightingOnKeyboard(const std::array<uint8_t, 7> &ledType)
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    m.currentProfile().ledType = ledType;
    ++m.stateVersion;
    // Twelve bytes: byte 0 gives the kind, the seven ledType values fill bytes 4-10, and bytes 1-3
    // and 11 stay zero.
    std::vector<uint8_t> report(12, 0);
    report[0] = 0x01;  // report kind: lighting changed
    std::copy(ledType.begin(), ledType.end(), report.begin() + 4);
    m.queueEvent(std::move(report));
}

int pendingEventReports()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    // Reports held for no handle plus those queued on open event handles that are not dead.
    size_t n = m.heldEventReports.size();
    for (const auto &[dev, h] : m.live)
        if (h->iface == detail::Iface::Event && !m.dead(h.get()))
            n += h->queue.size();
    return int(n);
}

uint64_t stateVersion()
{
    auto &m = model();
    std::lock_guard lock(m.mu);
    return m.stateVersion;
}

} // namespace r5sim
