// The keyboard's command set. Sets fill the buffers while holding the token
// and queue their exchange on the thread pool; gets run theirs here and copy
// what came back to the caller.
#include "hid_thread.h"

#include <QtCore/QDebug>

#include <cstring>

namespace {
constexpr uchar kMarker1 = 0x55;
constexpr uchar kMarker2 = 0xAA;
constexpr const char *kGetFailed = "cmd Failed";
} // namespace

// Bytes 2..5 the parameters, then the 55 AA 00 marker that most commands carry.
void Hid_Thread::prepareFeature(uchar code, uchar p2, uchar p3, uchar p4, uchar p5)
{
    const uchar report[9] = {0x00, code, p2, p3, p4, p5, kMarker1, kMarker2, 0x00};
    std::memcpy(featureOut, report, sizeof report);
}

bool Hid_Thread::startSet(const char *failText)
{
    if (waitDeviceFree())
        return true;
    qDebug().noquote() << failText;
    return false;
}

// ---- set commands ---------------------------------------------------------

void Hid_Thread::hid_02H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3)
{
    if (!startSet("cmd Failed 02"))
        return;
    prepareFeature(0x02, byte1, byte2, byte3);
    launchSend(0);
}

void Hid_Thread::hid_04H_SetButtonSensitivity(uchar sens1)
{
    if (!startSet("cmd Failed 04"))
        return;
    prepareFeature(0x04, sens1);
    launchSend(0);
}

void Hid_Thread::hid_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                                    uchar color, uchar bl0, uchar bl1)
{
    if (!startSet("cmd Failed 08"))
        return;
    // The lighting command uses all seven bytes for its values: no marker.
    const uchar report[9] = {0x00, 0x08, type, brightness, speed, direction, color, bl0, bl1};
    std::memcpy(featureOut, report, sizeof report);
    launchSend(0);
}

void Hid_Thread::hid_09H_StopMacroSending()
{
    if (!startSet("cmd Failed 09"))
        return;
    prepareFeature(0x09, 0xAA, 0xCC, 0xEE, 0x00);
    launchSend(0);
}

void Hid_Thread::hid_0CH_SetKeyMatrix_1(const uchar *src128)
{
    if (!startSet("cmd Failed 0C"))
        return;
    prepareFeature(0x0C);
    std::memcpy(dataBuf, src128, 128);
    launchSend(128);
}

void Hid_Thread::hid_0DH_SetKeyMatrix_2(const uchar *src128)
{
    if (!startSet("cmd Failed 0D"))
        return;
    prepareFeature(0x0D);
    std::memcpy(dataBuf, src128, 128);
    launchSend(128);
}

void Hid_Thread::hid_0FH_SetISPBootLoader()
{
    if (!startSet("cmd Failed 0F"))
        return;
    // The boot-loader entry code fills bytes 2..8.
    const uchar report[9] = {0x00, 0x0F, 0x3C, 0x96, 0x5A, 0xE1, 0x78, 0xC3, 0x1E};
    std::memcpy(featureOut, report, sizeof report);
    launchSend(0);
}

void Hid_Thread::hid_10H_SetMacroKey(uchar macroId, const uchar *src128)
{
    if (!startSet("cmd Failed 10"))
        return;
    prepareFeature(0x10, 0x00, macroId);
    std::memcpy(dataBuf, src128, 128);
    launchSend(128);
}

void Hid_Thread::hid_12H_SetUserPicture(uchar index, uchar colorIndex, const uchar *src128)
{
    if (!startSet("cmd Failed 12"))
        return;
    prepareFeature(0x12, 0x00, index, colorIndex);
    std::memcpy(dataBuf, src128, 128);
    launchSend(128);
}

void Hid_Thread::hid_13H_SetRecoveryData()
{
    if (!startSet("cmd Failed 13"))
        return;
    prepareFeature(0x13, 0xFF, 0x1F);
    launchSend(0);
}

void Hid_Thread::hid_21H_SetCurrentProfile(uchar profileId)
{
    if (!startSet("cmd Failed 21"))
        return;
    prepareFeature(0x21, profileId);
    launchSend(0);
}

void Hid_Thread::hid_30H_SetSevenColor(const uchar *src64)
{
    if (!startSet("cmd Failed 30"))
        return;
    prepareFeature(0x30);
    std::memcpy(dataBuf, src64, 64);
    launchSend(64);
}

// ---- get commands ---------------------------------------------------------
// featureIn starts as a copy of the request, with the caller's current values
// in the value positions: whatever the exchange does not overwrite is what
// the caller gets back.

void Hid_Thread::hid_80H_GetFWVersion(ushort &version, uchar &mode_UsUk)
{
    if (!waitDeviceFree()) {
        qDebug().noquote() << kGetFailed;
        return;
    }
    prepareFeature(0x80);
    std::memcpy(featureIn, featureOut, 9);
    if (!queryExchange(0))
        return;
    version = ushort(featureIn[2] << 8 | featureIn[3]);
    mode_UsUk = uchar((featureIn[4] >> 1) & 3);
}

void Hid_Thread::hid_82H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3)
{
    if (!waitDeviceFree()) {
        qDebug().noquote() << kGetFailed;
        return;
    }
    prepareFeature(0x82);
    std::memcpy(featureIn, featureOut, 9);
    featureIn[2] = byte1;
    featureIn[3] = byte2;
    featureIn[4] = byte3;
    queryExchange(0);
    byte1 = featureIn[2];
    byte2 = featureIn[3];
    byte3 = featureIn[4];
}

void Hid_Thread::hid_84H_GetButtonSensitivity(uchar &sens1)
{
    if (!waitDeviceFree()) {
        qDebug().noquote() << kGetFailed;
        return;
    }
    prepareFeature(0x84);
    std::memcpy(featureIn, featureOut, 9);
    featureIn[2] = sens1;
    queryExchange(0);
    sens1 = featureIn[2];
}

bool Hid_Thread::hid_88H_GetLEDType(uchar &type, uchar &brightness, uchar &speed,
                                    uchar &direction, uchar &color, uchar &bl0, uchar &bl1)
{
    if (!waitDeviceFree()) {
        qDebug().noquote() << kGetFailed;
        return false;
    }
    uchar *const values[7] = {&type, &brightness, &speed, &direction, &color, &bl0, &bl1};
    prepareFeature(0x88);
    featureIn[0] = 0x00;
    featureIn[1] = 0x88;
    for (int i = 0; i < 7; ++i)
        featureIn[2 + i] = *values[i];
    const bool ok = queryExchange(0);
    for (int i = 0; i < 7; ++i)
        *values[i] = featureIn[2 + i];
    return ok;
}

// Shared shape of the gets that read a payload: the caller's buffer goes in
// first, so a failed read hands back its own content.
bool Hid_Thread::payloadGet(uchar code, uchar p3, uchar p4, uchar *dst, int length)
{
    if (!waitDeviceFree()) {
        qDebug().noquote() << kGetFailed;
        return false;
    }
    prepareFeature(code, 0x00, p3, p4);
    std::memcpy(featureIn, featureOut, 9);
    std::memcpy(dataBuf, dst, size_t(length));
    const bool ok = queryExchange(length);
    std::memcpy(dst, dataBuf, size_t(length));
    return ok;
}

void Hid_Thread::hid_8CH_GetKeyMatrix_1(uchar *src128)
{
    payloadGet(0x8C, 0x00, 0x00, src128, 128);
}

void Hid_Thread::hid_8DH_GetKeyMatrix_2(uchar *src128)
{
    payloadGet(0x8D, 0x00, 0x00, src128, 128);
}

void Hid_Thread::hid_90H_GetMacroKey(uchar macroId, uchar *src128)
{
    payloadGet(0x90, macroId, 0x00, src128, 128);
}

void Hid_Thread::hid_92H_GetUserPicture(uchar index, uchar colorIndex, uchar *src128)
{
    payloadGet(0x92, index, colorIndex, src128, 128);
}

void Hid_Thread::hid_A1H_GetCurrentProfile(uchar &profileId)
{
    if (!waitDeviceFree()) {
        qDebug().noquote() << kGetFailed;
        return;
    }
    prepareFeature(0xA1);
    std::memcpy(featureIn, featureOut, 9);
    queryExchange(0);
    // A failed exchange leaves the prepared 0 here: profile 0.
    profileId = featureIn[2];
}

bool Hid_Thread::hid_B0H_GetSevenColor(uchar *src64)
{
    return payloadGet(0xB0, 0x00, 0x00, src64, 64);
}
