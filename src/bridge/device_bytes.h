// Conversions between the scene's values and the keyboard's bytes.
//
// The scene hands over numbers as JavaScript values (or texts from a profile
// file); the keyboard takes bytes, its colours on a 0..63 scale.
#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>

namespace DeviceBytes {

// A picture: 128 key positions, each (mode, red, green, blue) in the scene's
// list, sent to the keyboard as four planes of 128 bytes (modes, reds, ...).
inline constexpr int kPicturePositions = 128;
inline constexpr int kPicturePlanes = 4;
inline constexpr int kPictureValues = kPicturePositions * kPicturePlanes;
using PicturePlanes = std::array<std::array<uchar, kPicturePositions>, kPicturePlanes>;

// The scene's integer conversion: digits convert, anything else gives 0; the
// low byte of the number is kept.
inline uchar lowByte(const QVariant &value)
{
    return uchar(value.toInt());
}

// The scene's 0..255 colour scale to the keyboard's 0..63.
inline uchar deviceLevel(const QVariant &value)
{
    return uchar(value.toInt() / 4);
}

// `count` bytes as a list of integers, each multiplied by `factor` (4 brings
// the keyboard's colour scale back to the scene's).
inline QVariantList valueList(const uchar *bytes, int count, int factor = 1)
{
    QVariantList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(int(bytes[i]) * factor);
    return list;
}

// The planes of a picture list of at least kPictureValues values: the modes
// as bytes, the colours on the keyboard's scale.
inline PicturePlanes picturePlanes(const QVariantList &values)
{
    PicturePlanes planes{};
    for (int m = 0; m < kPicturePositions; ++m) {
        planes[0][m] = lowByte(values.at(kPicturePlanes * m));
        for (int p = 1; p < kPicturePlanes; ++p)
            planes[p][m] = deviceLevel(values.at(kPicturePlanes * m + p));
    }
    return planes;
}

// The firmware version word as "HH.LL" in upper-case hex; 0 (no answer) is
// "unknown".
inline QString versionText(ushort version)
{
    if (version == 0)
        return QStringLiteral("unknown");
    return QStringLiteral("%1.%2")
        .arg(uint(version >> 8), 2, 16, QLatin1Char('0'))
        .arg(uint(version & 0xFF), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace DeviceBytes
