// Hid_Thread: the protocol engine, the one object that talks to the keyboard.
//
// Every command opens with a 9-byte feature report on the command interface,
// then (for commands with a payload) moves 64 or 128 bytes in 64-byte data
// packets. One token (`deviceFree`) lets one exchange run at a time: only the
// GUI thread takes it; whichever thread ends the exchange gives it back.
// Set commands run their exchange on the global thread pool and return at
// once; get commands run theirs on the calling thread.
#pragma once

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <functional>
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

    explicit Hid_Thread(QObject *parent = nullptr);
    ~Hid_Thread() override;

    Widget *owner = nullptr;
    QList<DeviceRecord> devices;
    int currentDevice = 0;
    hid_device *cmdHandle = nullptr;
    hid_device *eventHandle = nullptr;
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
    hid_device *openCmdInterface(int index);
    hid_device *openEventInterface(int index);
    void stopListener();

    // Device discovery: rebuilds `devices` from the HID devices present.
    void enumerate(const QList<DevInfoEntry> &table);

    // Called by the event listener (on its pool thread) for every lighting
    // report; the receiver must hand the values over to the GUI thread.
    // Unset, reports are read and dropped.
    std::function<void(const QList<int> &ledType)> onLightingReport;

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

private:
    const DeviceRecord *currentRecord() const;
    // Opens the command interface to see the keyboard is there, then sends
    // the feature report. Returns the packet size, or nothing on failure.
    std::optional<int> beginExchange();
    hid_device *openInterface(int index, bool eventInterface);
    void closeCmdHandle();
    bool endExchange(bool ok);
    void prepareFeature(uchar code, uchar p2 = 0, uchar p3 = 0, uchar p4 = 0, uchar p5 = 0);
    void launchSend(int length);
    bool startSet(const char *failText);
    bool payloadGet(uchar code, uchar p3, uchar p4, uchar *dst, int length);
    void eventListener(uint did);
};
