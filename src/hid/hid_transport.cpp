// The transport of Hid_Thread: the token, opening the two interfaces, the set
// and get exchanges, and the event listener's task plumbing.
#include "hid_thread.h"

#include <hidapi.h>

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <algorithm>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcHid, "r5.hid")

Hid_Thread::Hid_Thread(QObject *parent)
    : QObject(parent)
{
    listenerTask = QtFuture::makeReadyFuture();
    // The event listener holds a pool thread for as long as it runs; set
    // exchanges need others beside it.
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->maxThreadCount() < kMinPoolThreads)
        pool->setMaxThreadCount(kMinPoolThreads);
}

Hid_Thread::~Hid_Thread()
{
    stopListener();
    listenerTask.waitForFinished();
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

hid_device *Hid_Thread::openInterface(int index, bool eventInterface)
{
    if (index < 0 || index >= devices.size())
        return nullptr;
    DeviceRecord &record = devices[index];
    QString &path = eventInterface ? record.path2 : record.path1;
    hid_device *&handle = eventInterface ? eventHandle : cmdHandle;
    if (path.isEmpty())
        return nullptr;
    if (handle) {
        hid_close(handle);
        handle = nullptr;
    }
    handle = hid_open_path(path.toLocal8Bit().constData());
    if (!handle) {
        // The keyboard counts as unplugged until the next device check.
        qCDebug(lcHid) << "open failed" << path;
        path.clear();
        return nullptr;
    }
    hid_set_nonblocking(handle, 0);
    return handle;
}

hid_device *Hid_Thread::openCmdInterface(int index)
{
    return openInterface(index, false);
}

hid_device *Hid_Thread::openEventInterface(int index)
{
    return openInterface(index, true);
}

void Hid_Thread::closeCmdHandle()
{
    if (cmdHandle) {
        hid_close(cmdHandle);
        cmdHandle = nullptr;
    }
}

bool Hid_Thread::endExchange(bool ok)
{
    closeCmdHandle();
    deviceFree.store(true);
    return ok;
}

std::optional<int> Hid_Thread::beginExchange()
{
    const DeviceRecord *record = currentRecord();
    if (!record)
        return std::nullopt;
    // Read before any open: a failed open changes the record.
    const int reportLength = int(record->reportLength);
    if (!openCmdInterface(currentDevice))
        return std::nullopt;
    if (!openCmdInterface(currentDevice) || hid_send_feature_report(cmdHandle, featureOut, 9) < 0)
        return std::nullopt;
    return reportLength;
}

bool Hid_Thread::sendExchange(int length)
{
    const std::optional<int> reportLength = beginExchange();
    if (!reportLength)
        return endExchange(false);
    if (length == 0)
        return endExchange(true);
    if (*reportLength <= 0)
        return endExchange(false);

    const int chunk = std::min(length, *reportLength);
    std::vector<uint8_t> packet(size_t(*reportLength) + 1, 0);
    for (int offset = 0; offset < length; offset += chunk) {
        packet[0] = 0;
        std::copy_n(dataBuf + offset, std::min(chunk, length - offset), packet.begin() + 1);
        if (!openCmdInterface(currentDevice) || hid_write(cmdHandle, packet.data(), packet.size()) < 0)
            return endExchange(false);
        QThread::msleep(kPacketPauseMs);
    }
    return endExchange(true);
}

bool Hid_Thread::queryExchange(int length)
{
    const std::optional<int> reportLength = beginExchange();
    if (!reportLength)
        return endExchange(false);
    if (!openCmdInterface(currentDevice) || hid_get_feature_report(cmdHandle, featureIn, 9) < 0)
        return endExchange(false);
    if (length == 0)
        return endExchange(true);
    if (*reportLength <= 0)
        return endExchange(false);

    const int chunk = std::min(length, *reportLength);
    std::vector<uint8_t> packet(size_t(*reportLength) + 1);
    for (int offset = 0; offset < length; offset += chunk) {
        std::fill(packet.begin(), packet.end(), 0);
        if (!openCmdInterface(currentDevice))
            return endExchange(false);
        // A keyboard that answers the feature report but never sends its data
        // must not stall the GUI thread: a time-out fails the exchange.
        const int got = hid_read_timeout(cmdHandle, packet.data(), packet.size(), kReadTimeoutMs);
        if (got <= 0)
            return endExchange(false);
        std::copy_n(packet.begin(), std::min(chunk, length - offset), dataBuf + offset);
    }
    return endExchange(true);
}

void Hid_Thread::launchSend(int length)
{
    QFuture<bool> dropped = QtConcurrent::run(QThreadPool::globalInstance(),
                                              &Hid_Thread::sendExchange, this, length);
    Q_UNUSED(dropped);
}

void Hid_Thread::stopListener()
{
    if (listening.exchange(false))
        listenerTask.waitForFinished();
}

void Hid_Thread::swichCurDevice(uint did)
{
    currentDevice = int(did);
    if (listening.exchange(false))
        listenerTask.waitForFinished();
    listening.store(true);
    listenerTask = QtConcurrent::run(QThreadPool::globalInstance(), &Hid_Thread::eventListener,
                                     this, did);
}
