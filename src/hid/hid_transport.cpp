// The transport of Hid_Thread: the token, the set and get exchanges, the
// keyboard's access state and the event listener's task plumbing.
//
// Every exchange opens the command interface once, makes all of its calls on
// that one handle (feature report, answer, every data packet) and closes it
// when it ends, whatever the outcome. The Windows way, a fresh handle for each
// step, loses data on Linux: hidraw queues an input report only in the files
// open on the interface when it arrives, and drops a file's queue when the
// file is closed, so the input reports of a get that arrived while an earlier
// step's handle was open would be gone.
#include "hid_thread.h"
#include "hidapi_access.h"
#include "udev_rule.h"

#include <hidapi.h>

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcHid, "r5.hid")

// The set exchanges still running on the pool. Shared with each task, so a
// task the engine stopped waiting for at shutdown finds `engine` null and
// leaves it alone.
struct Hid_Thread::SetTasks {
    std::mutex mu;
    std::condition_variable done;
    Hid_Thread *engine = nullptr;
    int running = 0;
    std::atomic<bool> abandon{false};  // stop after the call in progress
};

namespace {

// Sends a set's feature report and data packets on an open handle.
bool sendOn(hid_device *handle, const Hid_Thread::SetJob &job, const std::atomic<bool> &abandon)
{
    if (hid_send_feature_report(handle, job.feature.data(), job.feature.size()) < 0)
        return false;
    if (job.length == 0)
        return true;
    if (job.reportLength <= 0)
        return false;
    const int chunk = std::min(job.length, job.reportLength);
    std::vector<uint8_t> packet(size_t(job.reportLength) + 1, 0);
    for (int offset = 0; offset < job.length; offset += chunk) {
        if (abandon.load())
            return false;
        packet[0] = 0;
        std::copy_n(job.data.begin() + offset, std::min(chunk, job.length - offset), packet.begin() + 1);
        if (hid_write(handle, packet.data(), packet.size()) < 0)
            return false;
        QThread::msleep(Hid_Thread::kPacketPauseMs);
    }
    return true;
}

} // namespace

Hid_Thread::Hid_Thread(QObject *parent)
    : QObject(parent), setTasks(std::make_shared<SetTasks>())
{
    setTasks->engine = this;
    listenerTask = QtFuture::makeReadyFuture();
    // The event listener holds a pool thread for as long as it runs; set
    // exchanges need others beside it.
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->maxThreadCount() < kMinPoolThreads)
        pool->setMaxThreadCount(kMinPoolThreads);
    hidapi_access::init();
}

Hid_Thread::~Hid_Thread()
{
    stopListener();
    // A set queued just before the window closed is the user's last change:
    // let it reach the keyboard, but not wait for ever on one that stopped
    // answering. A task still running after that stops at its next step and
    // never touches this object again.
    std::unique_lock lock(setTasks->mu);
    setTasks->done.wait_for(lock, std::chrono::milliseconds(kShutdownWaitMs),
                            [this] { return setTasks->running == 0; });
    setTasks->abandon.store(true);
    setTasks->engine = nullptr;
}

bool Hid_Thread::waitDeviceFree()
{
    for (int poll = 0; poll < kTokenPolls; ++poll) {
        bool expected = true;
        if (deviceFree.compare_exchange_strong(expected, false))
            return true;
        QThread::msleep(kTokenPollMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return false;
}

const DeviceRecord *Hid_Thread::currentRecord() const
{
    if (currentDevice < 0 || currentDevice >= devices.size())
        return nullptr;
    return &devices.at(currentDevice);
}

void Hid_Thread::setAccess(KeyboardAccess state)
{
    if (access.exchange(int(state)) != int(state))
        emit keyboardAccessChanged();
}

// Said once per device check: every open of the check fails the same way.
void Hid_Thread::reportNotPermitted(const QString &path)
{
    setAccess(KeyboardAccess::NotPermitted);
    if (!permissionReported.exchange(true))
        qCWarning(lcHid).noquote() << udev_rule::permissionWarning(path);
}

// An open that failed takes the interface out of use until the next device
// check; any other end means the keyboard answered an open.
bool Hid_Thread::finishExchange(ExchangeEnd end, int device, const QString &path)
{
    if (end == ExchangeEnd::NotOpened || end == ExchangeEnd::NotPermitted) {
        qCDebug(lcHid) << "open failed" << path;
        forgetPath(device, false, path);
        if (end == ExchangeEnd::NotPermitted)
            reportNotPermitted(path);
        else
            setAccess(KeyboardAccess::Absent);
    } else {
        setAccess(KeyboardAccess::Connected);
    }
    deviceFree.store(true);
    return end == ExchangeEnd::Done;
}

void Hid_Thread::forgetPath(int device, bool eventInterface, const QString &path)
{
    std::lock_guard lock(recordsMu);
    if (device < 0 || device >= devices.size())
        return;
    QString &held = eventInterface ? devices[device].path2 : devices[device].path1;
    if (held == path)
        held.clear();
}

std::optional<Hid_Thread::SetJob> Hid_Thread::currentSetJob(int length) const
{
    std::lock_guard lock(recordsMu);
    const DeviceRecord *record = currentRecord();
    if (!record || record->path1.isEmpty())
        return std::nullopt;
    SetJob job;
    job.device = currentDevice;
    job.path = record->path1;
    job.reportLength = int(record->reportLength);
    std::copy_n(featureOut, job.feature.size(), job.feature.begin());
    job.length = std::clamp(length, 0, int(sizeof dataBuf));
    std::copy_n(dataBuf, job.length, job.data.begin());
    return job;
}

Hid_Thread::ExchangeEnd Hid_Thread::runSet(const SetJob &job, const std::atomic<bool> &abandon)
{
    const hidapi_access::Opened opened = hidapi_access::openPath(job.path);
    if (!opened.handle)
        return opened.permissionDenied ? ExchangeEnd::NotPermitted : ExchangeEnd::NotOpened;
    const bool ok = sendOn(opened.handle, job, abandon);
    hid_close(opened.handle);
    return ok ? ExchangeEnd::Done : ExchangeEnd::Failed;
}

bool Hid_Thread::sendExchange(int length)
{
    const std::optional<SetJob> job = currentSetJob(length);
    if (!job) {
        deviceFree.store(true);
        return false;
    }
    const std::atomic<bool> never{false};
    return finishExchange(runSet(*job, never), job->device, job->path);
}

bool Hid_Thread::queryExchange(int length)
{
    std::unique_lock lock(recordsMu);
    const DeviceRecord *record = currentRecord();
    if (!record || record->path1.isEmpty()) {
        lock.unlock();
        deviceFree.store(true);
        return false;
    }
    const int device = currentDevice;
    const QString path = record->path1;
    const int reportLength = int(record->reportLength);
    lock.unlock();
    const hidapi_access::Opened opened = hidapi_access::openPath(path);
    if (!opened.handle)
        return finishExchange(opened.permissionDenied ? ExchangeEnd::NotPermitted : ExchangeEnd::NotOpened,
                              device, path);

    auto exchange = [&] {
        if (hid_send_feature_report(opened.handle, featureOut, 9) < 0
            || hid_get_feature_report(opened.handle, featureIn, 9) < 0)
            return false;
        if (length == 0)
            return true;
        if (reportLength <= 0)
            return false;
        const int chunk = std::min(length, reportLength);
        std::vector<uint8_t> packet(size_t(reportLength) + 1);
        for (int offset = 0; offset < length; offset += chunk) {
            std::fill(packet.begin(), packet.end(), 0);
            // A keyboard that answers the feature report but never sends its
            // data must not stall the GUI thread: a time-out fails the exchange.
            const int got = hid_read_timeout(opened.handle, packet.data(), packet.size(), kReadTimeoutMs);
            if (got <= 0)
                return false;
            std::copy_n(packet.begin(), std::min(chunk, length - offset), dataBuf + offset);
        }
        return true;
    };
    const bool ok = exchange();
    hid_close(opened.handle);
    return finishExchange(ok ? ExchangeEnd::Done : ExchangeEnd::Failed, device, path);
}

void Hid_Thread::launchSend(int length)
{
    const std::optional<SetJob> job = currentSetJob(length);
    if (!job) {
        deviceFree.store(true);
        return;
    }
    {
        std::lock_guard lock(setTasks->mu);
        ++setTasks->running;
    }
    QFuture<void> dropped = QtConcurrent::run(QThreadPool::globalInstance(),
                                              [tasks = setTasks, job = *job] {
        const ExchangeEnd end = runSet(job, tasks->abandon);
        std::lock_guard lock(tasks->mu);
        if (tasks->engine)
            tasks->engine->finishExchange(end, job.device, job.path);
        --tasks->running;
        tasks->done.notify_all();
    });
    Q_UNUSED(dropped);
}

// Waits even for a listener that has cleared the flag itself: it may still be
// saying why it ended. The future's wait happens inside Qt; reading the flag
// the listener sets last makes the hand-over one the thread checker sees too.
void Hid_Thread::stopListener()
{
    listening.store(false);
    listenerTask.waitForFinished();
    listenerEnded.load(std::memory_order_acquire);
}

void Hid_Thread::swichCurDevice(uint did)
{
    currentDevice = int(did);
    stopListener();
    listenerEnded.store(false);
    listening.store(true);
    listenerTask = QtConcurrent::run(QThreadPool::globalInstance(), &Hid_Thread::eventListener,
                                     this, did);
}
