#include "macro_encoding.h"

#include <algorithm>

namespace MacroEncoding {

namespace {

constexpr uchar kPress = 0x01;
constexpr uchar kRelease = 0x81;
constexpr uchar kDelayMarker = 0x7F;
constexpr qint64 kMaxDelayUnits = 0xFFFF;

// Decimal milliseconds, optionally signed, surrounded by white space. Returns
// false for anything else. Large values saturate instead of failing, so that a
// long delay is not mistaken for text.
bool parseDelay(const QString &text, qint64 &value)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    if (i == s.size())
        return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        if (v < (qint64(1) << 40))
            v = v * 10 + (c - u'0');
    }
    value = negative ? -v : v;
    return true;
}

void appendDelay(QList<uchar> &out, const QString &value)
{
    qint64 ms = 0;
    if (!parseDelay(value, ms) || ms <= 0)
        return;
    // The keyboard counts 16 bits of 10 ms; a longer delay is held at the
    // longest it can wait rather than wrapped into a short one.
    const qint64 units = std::min(ms / 10, kMaxDelayUnits);
    out << kDelayMarker << 0x00 << uchar(units >> 8) << uchar(units & 0xFF);
}

void appendKey(QList<uchar> &out, uchar event, const QString &name,
               const QHash<QString, uchar> &keyNames)
{
    const uchar code = keyNames.value(name, 0);
    if (code != 0)
        out << event << code;
}

qsizetype eventLength(uchar first)
{
    return first == kDelayMarker ? 4 : 2;
}

} // namespace

QList<uchar> encode(const QStringList &lines, const QHash<QString, uchar> &keyNames)
{
    QList<uchar> out{0x00, 0x01};
    for (const QString &line : lines) {
        if (line.size() < kCommandLength)
            continue;
        const QString command = line.right(kCommandLength);
        const QString value = line.left(line.size() - kCommandLength);
        if (command == kDownCommand)
            appendKey(out, kPress, value, keyNames);
        else if (command == kUpCommand)
            appendKey(out, kRelease, value, keyNames);
        else if (command == kDelayCommand)
            appendDelay(out, value);
    }
    out << 0x00 << 0x00;
    return out;
}

QList<uchar> fitToBlock(const QList<uchar> &encoded)
{
    if (encoded.size() <= kBlockSize)
        return encoded;

    // Start word, then whole events while the end word still fits after them.
    QList<uchar> out = encoded.mid(0, 2);
    const qsizetype bodyEnd = encoded.size() - 2;
    qsizetype pos = 2;
    while (pos < bodyEnd) {
        const qsizetype length = eventLength(encoded.at(pos));
        if (pos + length > bodyEnd || out.size() + length + 2 > kBlockSize)
            break;
        out.append(encoded.mid(pos, length));
        pos += length;
    }
    out << 0x00 << 0x00;
    return out;
}

Block toBlock(const QList<uchar> &encoded)
{
    const QList<uchar> fitted = fitToBlock(encoded);
    Block block{};
    for (qsizetype i = 0; i < fitted.size() && i < kBlockSize; ++i)
        block[size_t(i ^ 1)] = fitted.at(i);
    return block;
}

} // namespace MacroEncoding
