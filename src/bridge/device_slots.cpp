// Device slots: keep the current profile file and the keyboard in step.
// A set slot writes the profile first and the keyboard second; a get reads
// either the profile or the keyboard, never both. A profile that cannot be
// written still lets the change reach the keyboard, which is what the user
// asked for; the warning that it was not saved follows the command.
#include "myqquickview.h"

#include "definition_tables.h"
#include "device_bytes.h"
#include "hid_thread.h"

#include <QtCore/QSettings>

namespace {

using namespace DeviceBytes;

constexpr int kColorValues = 21;     // seven colours, r g b
constexpr int kColorBlock = 64;      // the keyboard's seven-colour block
constexpr int kMatrixValues = 256;   // 128 positions x 2 bytes
constexpr int kMatrixHalf = 128;
constexpr uchar kStoreOnly = 255;    // picture option: profile only, no transfer

// A list shorter than the slot reads would send bytes nobody chose.
bool hasLength(const char *slot, const QVariantList &list, int needed)
{
    if (list.size() >= needed)
        return true;
    qCDebug(lcBridge) << slot << "refused: got" << list.size() << "values, needs" << needed;
    return false;
}

Hid_Thread *deviceEngine(const myQQuickView *view, const char *slot)
{
    if (!view->hid)
        qCDebug(lcBridge) << slot << "without a protocol engine: no command";
    return view->hid;
}

QSettings *currentSettings(const myQQuickView *view, const char *slot)
{
    QSettings *settings = view->profile(view->currentProfile);
    if (!settings)
        qCDebug(lcBridge) << slot << "no settings for profile" << view->currentProfile;
    return settings;
}

QVariantList readList(const myQQuickView *view, const char *slot, const QString &key)
{
    QSettings *settings = currentSettings(view, slot);
    if (!settings)
        return {};
    return settingsList(settings->value(key));
}

} // namespace

void myQQuickView::syncFW()
{
    Hid_Thread *device = deviceEngine(this, __func__);
    if (device) {
        ushort version = 0;
        device->hid_80H_GetFWVersion(version, kbLayoutType);
    }
    // The layout type names the keydefine group; the keyboard's answer is not used.
    kbLayoutType = 0;
    if (device)
        device->hid_A1H_GetCurrentProfile(currentProfile);
    keyNameMap = buildKeyNameMap();
}

void myQQuickView::syncLed()
{
    Hid_Thread *device = deviceEngine(this, __func__);
    if (!device)
        return;

    uchar type = 0, brightness = 0, speed = 0, direction = 0, color = 0, bl0 = 0, bl1 = 0;
    if (device->hid_88H_GetLEDType(type, brightness, speed, direction, color, bl0, bl1)) {
        reportWrite(writeCurrentProfile(
            __func__, {{"color/ledType", QVariantList{int(type), int(brightness), int(speed),
                                                      int(direction), int(color), int(bl0),
                                                      int(bl1)}}}));
    }

    uchar block[kColorBlock] = {};
    if (device->hid_B0H_GetSevenColor(block))
        reportWrite(writeCurrentProfile(__func__,
                                        {{"color/color", valueList(block, kColorValues, 4)}}));
}

void myQQuickView::ui_01H_SetReportRate(uchar rate)
{
    // Only the second device entry stores its report rate; it is never sent.
    if (!hid || hid->currentDevice != 1)
        return;
    reportWrite(writeCurrentProfile(__func__, {{"sensor/reportRate_R6", int(rate)}}));
}

void myQQuickView::ui_02H_SetKeyboardMode(uchar mode)
{
    Hid_Thread *device = deviceEngine(this, __func__);
    if (!device)
        return;
    // Defined pass-through bytes when the keyboard does not answer.
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    device->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    device->hid_02H_SetKeyboardoption(mode, byte2, byte3);
}

void myQQuickView::ui_04H_SetButtonSensitivity(uchar sens1)
{
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_04H_SetButtonSensitivity(sens1);
}

void myQQuickView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                                     uchar color, uchar bl0, uchar bl1)
{
    const auto saved = writeCurrentProfile(
        __func__, {{"color/ledType", QVariantList{int(type), int(brightness), int(speed),
                                                  int(direction), int(color), int(bl0),
                                                  int(bl1)}}});
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_08H_SetLEDType(type, brightness, speed, direction, color, bl0, bl1);
    reportWrite(saved);
}

void myQQuickView::ui_0C0DH_SetKeyMatrix(QVariantList src256)
{
    if (!hasLength(__func__, src256, kMatrixValues))
        return;

    const QString group = QStringLiteral("keydefine%1/").arg(uint(kbLayoutType));
    SettingsFiles::Changes keys;
    for (int m = 0; m < kMatrixValues / 2; ++m)
        keys.append({group + QString::number(m), QVariantList{src256.at(2 * m), src256.at(2 * m + 1)}});
    const auto saved = writeCurrentProfile(__func__, keys);

    uchar matrix[kMatrixValues] = {};
    for (int i = 0; i < kMatrixValues; ++i)
        matrix[i] = lowByte(src256.at(i));
    if (Hid_Thread *device = deviceEngine(this, __func__)) {
        device->hid_0CH_SetKeyMatrix_1(matrix);
        device->hid_0DH_SetKeyMatrix_2(matrix + kMatrixHalf);
    }
    reportWrite(saved);
}

void myQQuickView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384)
{
    if (!hasLength(__func__, src384, kPictureValues))
        return;

    const auto saved = writeCurrentProfile(
        __func__, {{QStringLiteral("userPicture/%1").arg(uint(index)), src384}});

    // The pictures not on show are kept in the profile without four transfers each.
    Hid_Thread *device = option == kStoreOnly ? nullptr : deviceEngine(this, __func__);
    if (device) {
        const PicturePlanes planes = picturePlanes(src384);
        for (int p = 0; p < kPicturePlanes; ++p)
            device->hid_12H_SetUserPicture(index, uchar(p), planes[p].data());
    }
    reportWrite(saved);
}

void myQQuickView::ui_13H_SetRecoveryData()
{
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_13H_SetRecoveryData();
}

void myQQuickView::ui_21H_SetCurrentProfile(int profile)
{
    currentProfile = uchar(profile);
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_21H_SetCurrentProfile(uchar(profile));
}

void myQQuickView::ui_30H_SetColor(QVariantList src21)
{
    if (!hasLength(__func__, src21, kColorValues))
        return;

    // Bytes past the colours carry no data; they go out as zeros.
    uchar block[kColorBlock] = {};
    for (int i = 0; i < kColorValues; ++i)
        block[i] = deviceLevel(src21.at(i));

    const auto saved = writeCurrentProfile(__func__, {{"color/color", src21}});
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_30H_SetSevenColor(block);
    reportWrite(saved);
}

QString myQQuickView::ui_80H_GetFWVersion()
{
    ushort version = 0;
    uchar mode = 0;
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_80H_GetFWVersion(version, mode);
    return versionText(version);
}

QVariant myQQuickView::ui_80H_GetHWMode()
{
    return QVariant(int(kbLayoutType));
}

QVariant myQQuickView::ui_81H_GetReportRate()
{
    return QVariant(0);
}

QVariant myQQuickView::ui_82H_GetKeyboardMode()
{
    uchar byte1 = 0, byte2 = 0, byte3 = 0;
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_82H_GetKeyboardoption(byte1, byte2, byte3);
    return QVariant(int(byte1));
}

QVariant myQQuickView::ui_84H_GetButtonSensitivity()
{
    uchar sens1 = 0;
    if (Hid_Thread *device = deviceEngine(this, __func__))
        device->hid_84H_GetButtonSensitivity(sens1);
    return QVariant(int(sens1));
}

QVariantList myQQuickView::ui_88H_GetLEDType()
{
    return readList(this, __func__, QStringLiteral("color/ledType"));
}

QVariantList myQQuickView::ui_8C8DH_GetKeyMatrix()
{
    uchar matrix[kMatrixValues] = {};
    if (Hid_Thread *device = deviceEngine(this, __func__)) {
        device->hid_8CH_GetKeyMatrix_1(matrix);
        device->hid_8DH_GetKeyMatrix_2(matrix + kMatrixHalf);
    }
    return valueList(matrix, kMatrixValues);
}

QVariantList myQQuickView::ui_92H_GetUserPicture(uchar index)
{
    const QVariantList picture = readList(this, __func__,
                                          QStringLiteral("userPicture/%1").arg(uint(index)));
    if (picture.size() == kPictureValues)
        return picture;
    return QVariantList(kPictureValues, QVariant(0));
}

QVariant myQQuickView::ui_A1H_GetCurrentProfile()
{
    return QVariant(int(currentProfile));
}

QVariantList myQQuickView::ui_B0H_GetColor()
{
    return readList(this, __func__, QStringLiteral("color/color"));
}
