// The hidapi C functions, answered by the virtual keyboard. Same signatures as
// hidapi 0.13.1; link r5sim instead of hidapi-hidraw.
#include "sim_model.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>

using namespace r5sim;
using namespace r5sim::detail;

namespace {

// These constants fill every enumeration entry and answer the string getters; hid_open also
// compares a caller's serial number against kSerial.
constexpr const wchar_t *kManufacturer = L"R5";
constexpr const wchar_t *kProduct = L"R5 Keyboard";
constexpr const wchar_t *kSerial = L"R5SIM0001";

// Error text of the calls made without a handle (open, enumerate). One for the
// whole process, replaced by the next failure, as hidapi 0.13 keeps it: a
// caller on another thread must not hold on to what hid_error(NULL) returned.
std::wstring globalError;

// Each byte of the message becomes one wide character, so text comes out as written only when it
// is ASCII.
void setGlobalError(const char *why)
{
    globalError.assign(why, why + std::strlen(why));
}

// The caller's bytes, copied for the transcript; a null pointer gives an empty vector whatever the
// length.
std::vector<uint8_t> bytesOf(const unsigned char *data, size_t length)
{
    if (!data)
        return {};
    return {data, data + length};
}

// Allocates with malloc, terminator included, so the copy is released with free (freeInfo does
// this); returns null when the allocation fails.
wchar_t *wideCopy(const wchar_t *s)
{
    const size_t n = std::wcslen(s) + 1;
    auto *out = static_cast<wchar_t *>(std::malloc(n * sizeof(wchar_t)));
    if (out)
        std::wmemcpy(out, s, n);
    return out;
}

// A negative value means no deadline (nullopt), like hidapi's -1 for a blocking read; 0 gives a
// deadline that is already due.
Deadline deadlineIn(int ms)
{
    if (ms < 0)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(ms);
}

// Waits out the report latency with the lock released. False when the handle
// died meanwhile.
bool waitLatency(Model &m, std::unique_lock<std::mutex> &lock, hid_device_ *h)
{
    // With no latency nothing is waited; either way the handle's state after the wait decides the
    // result.
    if (m.latencyMs > 0)
        m.waitUntil(lock, deadlineIn(m.latencyMs), [&] { return m.dead(h); });
    return !m.dead(h);
}

// Copies at most maxlen wide characters and always terminates, so a longer value is cut: maxlen 4
// on L"R5 Keyboard" copies "R5 K" and then ends the string at index 3, giving "R5 ". A null buffer
// or a zero maxlen gives -1.
int copyString(const wchar_t *s, wchar_t *string, size_t maxlen)
{
    if (!string || maxlen == 0)
        return -1;
    std::wcsncpy(string, s, maxlen);
    string[maxlen - 1] = L'\0';
    return 0;
}

// The string functions are not in the transcript (no Call names them).
int handleString(hid_device *dev, const char *function, const wchar_t *value, wchar_t *string, size_t maxlen)
{
    // The lock is held only to check the handle; an unknown or dead handle gives -1 and nothing is
    // copied.
    Model &m = model();
    std::lock_guard lock(m.mu);
    std::string path;
    hid_device_ *h = m.lookup(dev, function, path);
    if (!h || m.dead(h))
        return -1;
    return copyString(value, string, maxlen);
}

// Shared body of hid_read and hid_read_timeout. It checks the handle, the injected fault and the
// buffer, then answers by interface: the event interface hands out queued reports, the other
// non-command interfaces only wait, and the command interface delivers the input reports of a get
// in progress and flags any read the exchange does not expect. Each path records one transcript
// entry, and 0 means nothing arrived.
int readCommon(hid_device *dev, unsigned char *data, size_t length, int ms, Call call)
{
    Model &m = model();
    std::unique_lock lock(m.mu);
    // Consumed first, as in every entry point here, so the call is counted whether or not the
    // handle turns out to be good.
    const bool fault = m.consumeFault(call);
    std::string path;
    hid_device_ *h = m.lookup(dev, call, path);
    if (!h) {
        m.record(call, path, {}, -1);
        return -1;
    }
    // hid_read has no time-out of its own: a non-blocking handle polls (0 ms) and a blocking one
    // waits with no deadline (-1).
    if (call == Call::Read)
        ms = h->nonblocking ? 0 : -1;
    if (m.dead(h))
        return m.fail(h, call, {}, "device disconnected");
    if (fault) {
        // A failed read on the command interface also breaks off the exchange in progress.
        if (h->iface == Iface::Command)
            m.interrupt();
        return m.fail(h, call, {}, "injected failure");
    }
    if (!data && length > 0) {
        m.violation(call, path, "null buffer");
        return m.fail(h, call, {}, "null buffer");
    }
    // HandleUse covers the rest of the call; hid_close flags a close while the handle's busy count
    // is above zero.
    HandleUse use(h);
    const Deadline deadline = deadlineIn(ms);

    if (h->iface == Iface::Event) {
        // Ends on a report or a disconnect; the deadline bounds the wait, and with no deadline
        // only one of those two ends it.
        m.waitUntil(lock, deadline, [&] { return m.dead(h) || !h->queue.empty(); });
        if (m.dead(h))
            return m.fail(h, call, {}, "device disconnected");
        if (h->queue.empty()) {
            m.record(call, path, {}, 0);
            return 0;
        }
        std::vector<uint8_t> report = std::move(h->queue.front());
        h->queue.pop_front();
        // A short buffer gets the first length bytes and the rest of the report is dropped; the
        // transcript keeps only what was delivered.
        const size_t n = std::min(length, report.size());
        std::copy_n(report.begin(), n, data);
        report.resize(n);
        m.record(call, path, std::move(report), int(n));
        return int(n);
    }

    // With no deadline, a read here returns only once the handle dies.
    if (h->iface != Iface::Command) {
        // Nobody types on the virtual keyboard: its other interfaces stay silent.
        m.waitUntil(lock, deadline, [&] { return m.dead(h); });
        if (m.dead(h))
            return m.fail(h, call, {}, "device disconnected");
        m.record(call, path, {}, 0);
        return 0;
    }

    CommandCall inFlight(m, call, h);
    // A stalled keyboard holds the read back; if the deadline passes first, the read returns 0 and
    // the exchange is broken off.
    m.waitUntil(lock, deadline, [&] { return m.dead(h) || !m.stalled; });
    if (m.dead(h))
        return m.fail(h, call, {}, "device disconnected");
    if (m.stalled) {
        m.interrupt();
        m.record(call, path, {}, 0);
        return 0;
    }
    // The caller's deadline cuts the latency short when it comes first. For example, a 50 ms
    // latency against a 20 ms time-out waits 20 ms and returns 0. With no deadline, the full
    // latency is waited.
    if (m.latencyMs > 0) {
        Deadline until = deadlineIn(m.latencyMs);
        bool cut = false;
        if (deadline && *deadline < *until) {
            until = deadline;
            cut = true;
        }
        m.waitUntil(lock, until, [&] { return m.dead(h); });
        if (m.dead(h))
            return m.fail(h, call, {}, "device disconnected");
        if (cut) {
            // The report comes after the time-out: this read misses it.
            m.interrupt();
            m.record(call, path, {}, 0);
            return 0;
        }
    }
    // Hands out the next queued input report of the get. Each read adds a full report length to
    // done, even when the buffer took fewer bytes, so progress counts reports rather than bytes;
    // the exchange resets once done reaches expected.
    if (m.ex.phase == Phase::GetData && !h->queue.empty()) {
        if (length < size_t(kReportLength))
            m.violation(call, path, std::to_string(length) + " bytes buffer, an input report has "
                                        + std::to_string(kReportLength) + "; the rest is lost");
        std::vector<uint8_t> report = std::move(h->queue.front());
        h->queue.pop_front();
        const size_t n = std::min(length, report.size());
        std::copy_n(report.begin(), n, data);
        report.resize(n);
        m.ex.done += kReportLength;
        if (m.ex.done >= m.ex.expected)
            m.ex = Exchange{};
        m.record(call, path, std::move(report), int(n));
        return int(n);
    }
    if (m.ex.phase == Phase::GetData) {
        // The reports went to the handles that were open when the feature
        // report came; this one never gets them. A real keyboard leaves the
        // read waiting; the time-out is waited out, a blocking read returns.
        if (!m.ex.lost)
            m.violation(call, path, "input report " + std::to_string(m.ex.done / kReportLength + 1)
                                        + " of get " + hexBytes(&m.ex.code, 1)
                                        + " was queued on another handle, not on this one");
        // Setting lost keeps later reads of the same exchange from being flagged again; the
        // exchange is then broken off.
        m.ex.lost = true;
        m.interrupt();
        if (deadline) {
            m.waitUntil(lock, deadline, [&] { return m.dead(h); });
            if (m.dead(h))
                return m.fail(h, call, {}, "device disconnected");
        }
        m.record(call, path, {}, 0);
        return 0;
    }
    // No get is waiting for data; the message adds the phase the exchange is in, if it is in one.
    std::string why = "read of data with no get awaiting it";
    if (m.ex.phase == Phase::GetAnswer)
        why += " (the feature answer of get " + hexBytes(&m.ex.code, 1) + " was not fetched yet)";
    else if (m.ex.phase == Phase::SetData)
        why += " (set " + hexBytes(&m.ex.code, 1) + " awaits data packets)";
    m.violation(call, path, why);
    // A real keyboard would leave a blocking read hanging for ever; this one
    // returns at once so that a test cannot hang. A time-out is waited out.
    if (deadline) {
        m.waitUntil(lock, deadline, [&] { return m.dead(h); });
        if (m.dead(h))
            return m.fail(h, call, {}, "device disconnected");
    }
    m.record(call, path, {}, 0);
    return 0;
}

// Builds one entry with calloc and malloc'd strings, so freeInfo can release every part with free;
// the release number is the virtual keyboard's firmware version. Returns null when calloc fails; a
// failed string copy leaves only that field null.
hid_device_info *makeInfo(const InterfaceInfo &i, uint16_t release)
{
    auto *d = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
    if (!d)
        return nullptr;
    d->path = strdup(i.path);
    d->vendor_id = kVendorId;
    d->product_id = kProductId;
    d->serial_number = wideCopy(kSerial);
    d->release_number = release;
    d->manufacturer_string = wideCopy(kManufacturer);
    d->product_string = wideCopy(kProduct);
    d->usage_page = i.usagePage;
    d->usage = i.usage;
    d->interface_number = i.number;
    d->next = nullptr;
    d->bus_type = HID_API_BUS_USB;
    return d;
}

// Releases a single entry; the caller must read next before calling, as hid_free_enumeration does.
void freeInfo(hid_device_info *d)
{
    std::free(d->path);
    std::free(d->serial_number);
    std::free(d->manufacturer_string);
    std::free(d->product_string);
    std::free(d);
}

// Closing a file drops its queue. Losing input reports of the get in progress
// that no other open handle holds is the program's mistake, unless a fault
// had already ended the exchange.
void noteDroppedReports(Model &m, const hid_device_ *h, const std::string &path)
{
    // Only a live command handle with unread reports can lose input of a get; any other close
    // leaves the exchange as it is.
    if (h->iface != Iface::Command || h->queue.empty() || m.dead(h))
        return;
    if (m.ex.phase != Phase::GetAnswer && m.ex.phase != Phase::GetData)
        return;
    // If another live command handle still holds queued reports, the get can still be finished on
    // it, so nothing counts as lost.
    for (const auto &[dev, other] : m.live)
        if (other.get() != h && other->iface == Iface::Command && !m.dead(other.get())
            && !other->queue.empty())
            return;
    // interrupted means a fault had already ended the exchange, so the drop is not flagged; in
    // every case the exchange is then marked lost and broken off.
    if (!m.ex.interrupted)
        m.violation(Call::Close, path, "drops " + std::to_string(h->queue.size())
                                           + " unread input report(s) of get " + hexBytes(&m.ex.code, 1)
                                           + ": a handle's queue goes with it");
    m.ex.lost = true;
    m.interrupt();
}

// Creates the handle and stamps it with the model's current generation and epoch. The model keeps
// it in live, keyed by the pointer that the caller receives.
hid_device *openInterface(Model &m, const InterfaceInfo &i)
{
    auto h = std::make_unique<hid_device_>();
    h->serial = m.nextSerial++;
    h->path = i.path;
    h->iface = i.iface;
    h->generation = m.generation;
    h->epoch = m.epoch;
    // Reports the keyboard held while nobody listened go to the first open.
    h->queue = std::move(m.held(i.iface));
    // A moved-from container has an unspecified state, so clearing it makes sure a later open of
    // the same interface starts with no held reports.
    m.held(i.iface).clear();
    hid_device *dev = h.get();
    m.live.emplace(dev, std::move(h));
    return dev;
}

} // namespace

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    // hid_init fails only through an injected fault, and that failure's text becomes the
    // process-wide error.
    const int result = m.consumeFault(Call::Init) ? -1 : 0;
    if (result < 0)
        setGlobalError("injected failure");
    m.record(Call::Init, {}, {}, result);
    return result;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    const int result = m.consumeFault(Call::Exit) ? -1 : 0;
    m.record(Call::Exit, {}, {}, result);
    return result;
}

// Lists the interfaces only when the keyboard is plugged in and the ids match (0 matches any id).
// The list is kept in enumerations so that hid_free_enumeration can recognise the lists it made.
struct hid_device_info HID_API_EXPORT *HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                  unsigned short product_id)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    if (m.consumeFault(Call::Enumerate)) {
        setGlobalError("injected failure");
        m.record(Call::Enumerate, {}, {}, -1);
        return nullptr;
    }
    hid_device_info *head = nullptr;
    hid_device_info **tail = &head;
    int count = 0;
    const bool matches = (vendor_id == 0 || vendor_id == kVendorId)
                         && (product_id == 0 || product_id == kProductId);
    if (m.plugged && matches) {
        std::array<int, 4> order = {0, 1, 2, 3};
        // eventFirst swaps the second and third entries, so the order becomes 0, 2, 1, 3 instead
        // of 0, 1, 2, 3.
        if (m.eventFirst)
            order = {0, 2, 1, 3};
        for (int idx : order) {
            hid_device_info *d = makeInfo(kInterfaces[size_t(idx)], m.state.firmwareVersion);
            // A failed allocation ends the list early; the entries already made are still returned
            // and counted.
            if (!d)
                break;
            *tail = d;
            tail = &d->next;
            ++count;
        }
    }
    // An empty result (unplugged keyboard, other ids, or the first allocation failing) returns
    // null with hidapi's no-device text.
    if (head)
        m.enumerations.insert(head);
    else
        setGlobalError("No HID devices found in the system.");
    m.record(Call::Enumerate, {}, {}, count);
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info *devs)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    m.consumeFault(Call::FreeEnumeration);  // counted; it cannot fail
    if (devs) {
        // erase finds nothing for a list this model never returned or has already freed; such a
        // list is flagged and its memory is not touched.
        if (!m.enumerations.erase(devs)) {
            m.violation(Call::FreeEnumeration, {},
                        "list not returned by hid_enumerate, or already freed (left alone)");
            m.record(Call::FreeEnumeration, {}, {}, -1);
            return;
        }
        while (devs) {
            hid_device_info *next = devs->next;
            freeInfo(devs);
            devs = next;
        }
    }
    m.record(Call::FreeEnumeration, {}, {}, 0);
}

// The first check that applies gives the reason and errno: an unknown path ENOENT, an unplugged
// keyboard ENOENT, a denied permission EACCES, an injected fault EIO. A null path is recorded as
// an empty string.
HID_API_EXPORT hid_device *HID_API_CALL hid_open_path(const char *path)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    const bool fault = m.consumeFault(Call::OpenPath);
    const std::string p = path ? path : "";
    const InterfaceInfo *info = findInterface(path);
    const char *why = nullptr;
    int error = 0;
    if (!info) {
        why = "no such device";
        error = ENOENT;
    } else if (!m.plugged) {
        why = "device disconnected";
        error = ENOENT;
    } else if (m.permissionDenied) {
        why = "Permission denied";
        error = EACCES;
    } else if (fault) {
        why = "injected failure";
        error = EIO;
    }
    if (why) {
        if (fault && info && info->iface == Iface::Command)
            m.interrupt();  // the program gives the exchange up
        // hidapi's words, with the reason the kernel gave.
        setGlobalError(("Failed to open a device with path '" + p + "': " + why).c_str());
        // A failed open is recorded with result 0 and returns null, with errno set.
        m.record(Call::OpenPath, p, {}, 0);
        errno = error;
        return nullptr;
    }
    hid_device *dev = openInterface(m, *info);
    CommandCall inFlight(m, Call::OpenPath, dev);
    m.record(Call::OpenPath, p, {}, 1);
    return dev;
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                 const wchar_t *serial_number)
{
    // hidapi opens the first interface the enumeration lists: the boot keyboard.
    Model &m = model();
    // Fails only on a mismatch of ids or serial (a null serial matches any), an unplugged keyboard
    // or an injected fault. The fault is counted under OpenPath, as for hid_open_path, and the
    // boot keyboard's path is recorded.
    std::lock_guard lock(m.mu);
    const bool fault = m.consumeFault(Call::OpenPath);
    const bool matches = (vendor_id == 0 || vendor_id == kVendorId)
                         && (product_id == 0 || product_id == kProductId)
                         && (!serial_number || std::wcscmp(serial_number, kSerial) == 0);
    const InterfaceInfo &info = kInterfaces[0];
    if (!matches || !m.plugged || fault) {
        setGlobalError(fault ? "injected failure" : "device not found");
        m.record(Call::OpenPath, info.path, {}, 0);
        return nullptr;
    }
    hid_device *dev = openInterface(m, info);
    m.record(Call::OpenPath, info.path, {}, 1);
    return dev;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device *dev)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    m.consumeFault(Call::Close);  // counted; it cannot fail
    if (!dev) {
        m.record(Call::Close, {}, {}, 0);  // hidapi accepts a null handle
        return;
    }
    std::string path;
    hid_device_ *h = m.lookup(dev, Call::Close, path);
    // An unknown handle is recorded with result -1 and nothing else is done.
    if (!h) {
        m.record(Call::Close, path, {}, -1);
        return;
    }
    {
        CommandCall inFlight(m, Call::Close, m.dead(h) ? nullptr : h);
        // A close while another call still uses the handle is flagged, and the close goes on
        // anyway.
        if (h->busy > 0)
            m.violation(Call::Close, path, "closes a handle while another call on it is in progress");
    }
    // Runs before retire, while the handle and its queue still exist.
    noteDroppedReports(m, h, path);
    m.retire(dev);
    m.cv.notify_all();  // a call waiting on this handle ends
    m.record(Call::Close, path, {}, 0);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device *dev, int nonblock)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    const bool fault = m.consumeFault(Call::SetNonblocking);
    std::string path;
    hid_device_ *h = m.lookup(dev, Call::SetNonblocking, path);
    // The transcript keeps the requested mode as a single byte, 1 or 0.
    const std::vector<uint8_t> bytes = {uint8_t(nonblock ? 1 : 0)};
    if (!h) {
        m.record(Call::SetNonblocking, path, bytes, -1);
        return -1;
    }
    if (m.dead(h))
        return m.fail(h, Call::SetNonblocking, bytes, "device disconnected");
    if (fault)
        return m.fail(h, Call::SetNonblocking, bytes, "injected failure");
    CommandCall inFlight(m, Call::SetNonblocking, h);
    // Only hid_read reads this flag; hid_read_timeout always uses its own time-out.
    h->nonblocking = nonblock != 0;
    m.record(Call::SetNonblocking, path, bytes, 0);
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device *dev, const unsigned char *data,
                                                        size_t length)
{
    const Call call = Call::SendFeatureReport;
    Model &m = model();
    std::unique_lock lock(m.mu);
    const bool fault = m.consumeFault(call);
    std::vector<uint8_t> sent = bytesOf(data, length);
    std::string path;
    hid_device_ *h = m.lookup(dev, call, path);
    if (!h) {
        m.record(call, path, std::move(sent), -1);
        return -1;
    }
    if (m.dead(h))
        return m.fail(h, call, std::move(sent), "device disconnected");
    if (fault)
        return m.fail(h, call, std::move(sent), "injected failure");  // the keyboard never saw it
    if (h->iface != Iface::Command) {
        m.violation(call, path, "feature report " + hexBytes(sent.data(), sent.size())
                                    + " to an interface that is not the command interface");
        return m.fail(h, call, std::move(sent), "not supported by this interface");
    }
    // Fewer than 2 bytes are refused. From 2 to 9 bytes are zero-padded into the 9-byte report,
    // and bytes past 9 are not copied; the model gets the true length and the call returns it in
    // full.
    if (!data || length < 2) {
        m.violation(call, path, std::to_string(length) + " bytes sent, a feature report is 9");
        return m.fail(h, call, std::move(sent), "report too short");
    }
    HandleUse use(h);
    CommandCall inFlight(m, call, h);
    // The latency is waited after the checks and before the keyboard acts, so a disconnect during
    // the wait means the keyboard never gets the report.
    if (!waitLatency(m, lock, h))
        return m.fail(h, call, std::move(sent), "device disconnected");
    std::array<uint8_t, 9> report{};
    std::copy_n(data, std::min<size_t>(length, 9), report.begin());
    m.featureReport(report, length, path);
    m.record(call, path, std::move(sent), int(length));
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device *dev, unsigned char *data, size_t length)
{
    const Call call = Call::GetFeatureReport;
    Model &m = model();
    std::unique_lock lock(m.mu);
    const bool fault = m.consumeFault(call);
    std::string path;
    hid_device_ *h = m.lookup(dev, call, path);
    if (!h) {
        m.record(call, path, {}, -1);
        return -1;
    }
    if (m.dead(h))
        return m.fail(h, call, {}, "device disconnected");
    if (fault) {
        if (h->iface == Iface::Command)
            m.interrupt();
        return m.fail(h, call, {}, "injected failure");
    }
    if (h->iface != Iface::Command) {
        m.violation(call, path, "feature report asked from an interface that is not the command interface");
        return m.fail(h, call, {}, "not supported by this interface");
    }
    // Any buffer of nonzero length is accepted; featureAnswer decides how much of it to fill.
    if (!data || length == 0) {
        m.violation(call, path, "0 bytes asked, a feature report is 9");
        return m.fail(h, call, {}, "no buffer");
    }
    HandleUse use(h);
    CommandCall inFlight(m, call, h);
    if (!waitLatency(m, lock, h))
        return m.fail(h, call, {}, "device disconnected");
    std::vector<uint8_t> delivered;
    // featureAnswer fills data and returns the byte count, or a value below 0 when no get is
    // waiting for its answer; delivered holds the bytes for the transcript.
    const int result = m.featureAnswer(data, length, path, delivered);
    if (result < 0)
        return m.fail(h, call, {}, "no answer pending");
    m.record(call, path, std::move(delivered), result);
    return result;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    const Call call = Call::Write;
    Model &m = model();
    std::unique_lock lock(m.mu);
    const bool fault = m.consumeFault(call);
    std::vector<uint8_t> sent = bytesOf(data, length);
    std::string path;
    hid_device_ *h = m.lookup(dev, call, path);
    if (!h) {
        m.record(call, path, std::move(sent), -1);
        return -1;
    }
    if (m.dead(h))
        return m.fail(h, call, std::move(sent), "device disconnected");
    if (fault) {
        if (h->iface == Iface::Command)
            m.interrupt();
        return m.fail(h, call, std::move(sent), "injected failure");
    }
    if (h->iface != Iface::Command) {
        m.violation(call, path, "data packet to an interface that is not the command interface");
        return m.fail(h, call, std::move(sent), "not supported by this interface");
    }
    if (!data) {
        m.violation(call, path, "null buffer");
        return m.fail(h, call, {}, "null buffer");
    }
    HandleUse use(h);
    CommandCall inFlight(m, call, h);
    // The packet reaches the model only after the latency, and only if the handle is still alive
    // after it.
    if (!waitLatency(m, lock, h))
        return m.fail(h, call, std::move(sent), "device disconnected");
    m.dataPacket(data, length, path);
    m.record(call, path, std::move(sent), int(length));
    return int(length);
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device *dev, unsigned char *data, size_t length,
                                                 int milliseconds)
{
    // The time-out is passed through as given; a negative value waits with no deadline.
    return readCommon(dev, data, length, milliseconds, Call::ReadTimeout);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device *dev, unsigned char *data, size_t length)
{
    // -1 here is only a placeholder: readCommon replaces it with the handle's blocking mode.
    return readCommon(dev, data, length, -1, Call::Read);
}

HID_API_EXPORT const wchar_t *HID_API_CALL hid_error(hid_device *dev)
{
    Model &m = model();
    std::lock_guard lock(m.mu);
    m.consumeFault(Call::Error);  // counted; it cannot fail
    if (!dev) {
        m.record(Call::Error, {}, {}, 0);
        // With no handle, this is the text of the last open, enumerate or init failure, or
        // "Success" if none has been set; the next failure replaces it.
        return globalError.empty() ? L"Success" : globalError.c_str();
    }
    std::string path;
    hid_device_ *h = m.lookup(dev, Call::Error, path);
    m.record(Call::Error, path, {}, h ? 0 : -1);
    // An unknown handle gets a fixed text and is recorded with result -1.
    if (!h)
        return L"invalid handle";
    return h->error.empty() ? L"Success" : h->error.c_str();
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    // Every getter answers its constant for any live handle; the function name is passed to lookup
    // in place of a Call.
    return handleString(dev, "hid_get_manufacturer_string", kManufacturer, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return handleString(dev, "hid_get_product_string", kProduct, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    return handleString(dev, "hid_get_serial_number_string", kSerial, string, maxlen);
}

HID_API_EXPORT const struct hid_api_version *HID_API_CALL hid_version(void)
{
    // Static, so the returned pointer stays valid for the whole process.
    static const hid_api_version version = {0, 13, 1};
    return &version;
}

HID_API_EXPORT const char *HID_API_CALL hid_version_str(void)
{
    return "0.13.1";
}

} // extern "C"
