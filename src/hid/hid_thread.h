// Hid_Thread: the protocol engine, the one object that talks to the keyboard.
//
// Every command opens with a 9-byte feature report on the command interface,
// then (for commands with a payload) moves 64 or 128 bytes in 64-byte data
// packets. One token (`deviceFree`) lets one exchange run at a time: only the
// GUI thread takes it; whichever thread ends the exchange gives it back.
// Set commands run their exchange on the global thread pool and return at
// once; get commands run theirs on the calling thread.
//
// Each exchange opens the command interface once and closes it at its end:
// hidraw queues an input report only in the files open when it arrives.
#pragma once

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct hid_device_;
typedef struct hid_device_ hid_device;

class Widget;

Q_DECLARE_LOGGING_CATEGORY(lcHid)

// One keyboard found by enumeration.
struct DeviceRecord {
    int index = 0;           // row of the device table it stems from
    QString productName;
    QString path1;           // command interface; empty when not present
    QString path2;           // event interface; empty when not present
    quint32 reportLength = 0; // payload bytes per data packet
};

// What the last device check and the exchanges since found out about the
// keyboard of the first table row.
enum class KeyboardAccess {
    Absent,        // not found, or gone since
    Connected,     // found, and opening it works
    NotPermitted,  // found, but this user may not open it (no udev rule)
};

// One row of the embedded device table.
struct DevInfoEntry {
    quint16 vid = 0;
    quint16 pid = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
    quint16 usagePage2 = 0;
    quint16 usage2 = 0;
    QString productName;
    quint32 reportLength = 0;
};

class Hid_Thread : public QObject
{
    Q_OBJECT
public:
    // How long a get waits for each data packet before the exchange fails.
    static constexpr int kReadTimeoutMs = 1000;
    // How long the event listener waits for one lighting report.
    static constexpr int kEventReadTimeoutMs = 500;
    static constexpr int kTokenPolls = 255;
    static constexpr int kTokenPollMs = 8;
    static constexpr int kPacketPauseMs = 8;
    static constexpr int kMinPoolThreads = 4;
    // How long destroying the engine waits for a set exchange still running;
    // a keyboard that stopped answering must not hold up the exit for longer.
    static constexpr int kShutdownWaitMs = 3000;

    explicit Hid_Thread(QObject *parent = nullptr);
    ~Hid_Thread() override;

    Widget *owner = nullptr;
    QList<DeviceRecord> devices;
    int currentDevice = 0;
    hid_device *eventHandle = nullptr;  // the event listener's, open while it runs
    std::atomic<bool> deviceFree{true};
    std::atomic<bool> listening{false};
    QFuture<void> listenerTask;
    uint8_t featureOut[9] = {};
    uint8_t featureIn[9] = {};
    uint8_t dataBuf[128] = {};

    // Transport.
    bool waitDeviceFree();
    bool sendExchange(int length);
    bool queryExchange(int length);
    void stopListener();

    // Device discovery: rebuilds `devices` from the HID devices present, and
    // starts a new device check for the permission warning (one per check).
    void enumerate(const QList<DevInfoEntry> &table);

    KeyboardAccess keyboardAccess() const { return KeyboardAccess(access.load()); }

    // Called by the event listener (on its pool thread) for every lighting
    // report; the receiver must hand the values over to the GUI thread.
    // Unset, reports are read and dropped.
    std::function<void(const QList<int> &ledType)> onLightingReport;

signals:
    // The keyboard's access state changed; may be emitted on a pool thread.
    void keyboardAccessChanged();

public slots:
    void swichCurDevice(uint did);

    void hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3);
    void hid_04H_SetButtonSensitivity(uchar sens1);
    void hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                            uchar color, uchar bl0, uchar bl1);
    void hid_09H_StopMacroSending();
    void hid_0CH_SetKeyMatrix_1(const uchar *src128);
    void hid_0DH_SetKeyMatrix_2(const uchar *src128);
    void hid_0FH_SetISPBootLoader();
    void hid_10H_SetMacroKey(uchar macroId, const uchar *src128);
    void hid_12H_SetUserPicture(uchar index, uchar colorIndex, const uchar *src128);
    void hid_13H_SetRecoveryData();
    void hid_21H_SetCurrentProfile(uchar profileId);
    void hid_30H_SetSevenColor(const uchar *src64);

    void hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk);
    void hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3);
    void hid_84H_GetButtonSensitivity(uchar &sens1);
    bool hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed, uchar &direction,
                            uchar &color, uchar &bl0, uchar &bl1);
    void hid_8CH_GetKeyMatrix_1(uchar *src128);
    void hid_8DH_GetKeyMatrix_2(uchar *src128);
    void hid_90H_GetMacroKey(uchar macroId, uchar *src128);
    void hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128);
    void hid_A1H_GetCurrentProfile(uchar &profileId);
    bool hid_B0H_GetSevenColor(uchar *src64);

public:
    // How an exchange ended, for the bookkeeping that follows it.
    enum class ExchangeEnd { Done, Failed, NotOpened, NotPermitted };

    // A copy of what one set exchange needs, made when it is queued, so the
    // task never reads the engine's buffers (see SetTasks).
    struct SetJob {
        int device = 0;
        QString path;
        int reportLength = 0;
        std::array<uint8_t, 9> feature{};
        std::array<uint8_t, 128> data{};
        int length = 0;
    };

private:
    struct SetTasks;

    const DeviceRecord *currentRecord() const;
    std::optional<SetJob> currentSetJob(int length) const;
    static ExchangeEnd runSet(const SetJob &job, const std::atomic<bool> &abandon);
    bool finishExchange(ExchangeEnd end, int device, const QString &path);
    void setAccess(KeyboardAccess state);
    void reportNotPermitted(const QString &path);
    // The listener and a set's end may both take a path out of use at once.
    void forgetPath(int device, bool eventInterface, const QString &path);
    void prepareFeature(uchar code, uchar p2 = 0, uchar p3 = 0, uchar p4 = 0, uchar p5 = 0);
    void launchSend(int length);
    bool startSet(const char *failText);
    bool payloadGet(uchar code, uchar p3, uchar p4, uchar *dst, int length);
    void eventListener(uint did);
    void runListener(uint did);
    void readLightingReports(int index, const QString &path);

    std::atomic<int> access{int(KeyboardAccess::Absent)};
    std::atomic<bool> permissionReported{false};
    std::atomic<bool> listenerEnded{true};
    mutable std::mutex recordsMu;  // paths written off the GUI thread
    std::shared_ptr<SetTasks> setTasks;
};
