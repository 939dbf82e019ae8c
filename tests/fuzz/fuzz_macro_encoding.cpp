// libFuzzer target: arbitrary line lists through the macro encoder, and
// arbitrary byte lists through the block building.
//
// Input: byte 0 picks the variant, the rest is the payload.
//   bit 0: the first line lists extra key names (tab-separated) for the map
//   bit 1: the payload is UTF-16 (lone surrogates and all) instead of UTF-8
// The payload is also handed to the block building as an encoded list as is.
// A broken invariant aborts, which libFuzzer reports as a crash.
#include "macro_encoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

const QHash<QString, uchar> &baseKeys()
{
    static const QHash<QString, uchar> keys{
        {QStringLiteral("A"), 0x04},     {QStringLiteral("B"), 0x05},
        {QStringLiteral("Zero"), 0x00},  {QStringLiteral("MS-L"), 0xF0},
        {QStringLiteral("MS-R"), 0xF1},  {QStringLiteral("MS-M"), 0xF2},
        {QStringLiteral("MS-B4"), 0xF3}, {QStringLiteral("MS-B5"), 0xF4},
    };
    return keys;
}

// Length of the event starting at `pos` of an encoder result: a key word or
// a delay's two words.
qsizetype eventLength(const QList<uchar> &encoded, qsizetype pos)
{
    return encoded.at(pos) == 0x7F ? 4 : 2;
}

// The encoder's output: start word, well-formed events, end word.
void checkEncoded(const QList<uchar> &encoded, qsizetype lineCount)
{
    require(encoded.size() >= 4 && encoded.size() % 2 == 0, "even length of at least 4");
    require(encoded.at(0) == 0x00 && encoded.at(1) == 0x01, "start word");
    const qsizetype end = encoded.size() - 2;
    require(encoded.at(end) == 0x00 && encoded.at(end + 1) == 0x00, "end word");
    qsizetype events = 0;
    for (qsizetype pos = 2; pos < end; ++events) {
        const uchar kind = encoded.at(pos);
        if (kind == 0x7F) {
            require(pos + 4 <= end && encoded.at(pos + 1) == 0x00, "delay marker word");
            pos += 4;
        } else {
            require(kind == 0x01 || kind == 0x81, "key event byte");
            require(encoded.at(pos + 1) != 0x00, "key code not zero");
            pos += 2;
        }
    }
    require(events <= lineCount, "at most one event per line");
}

// fitToBlock and toBlock on any byte list.
void checkBlock(const QList<uchar> &encoded, bool fromEncoder)
{
    const QList<uchar> fitted = MacroEncoding::fitToBlock(encoded);
    require(fitted.size() <= MacroEncoding::kBlockSize, "fitted list within the block");
    if (encoded.size() <= MacroEncoding::kBlockSize) {
        require(fitted == encoded, "a list that fits is unchanged");
    } else {
        const qsizetype kept = fitted.size() - 2;
        require(kept >= 2, "start word kept");
        require(fitted.mid(0, kept) == encoded.mid(0, kept), "a cut keeps a prefix");
        require(fitted.at(kept) == 0x00 && fitted.at(kept + 1) == 0x00, "a cut ends with the end word");
        if (fromEncoder) {
            // Cut at an event boundary, and no further event would have fit.
            qsizetype pos = 2;
            while (pos < kept)
                pos += eventLength(encoded, pos);
            require(pos == kept, "cut at an event boundary");
            require(kept + eventLength(encoded, kept) + 2 > MacroEncoding::kBlockSize,
                    "no room for the next event");
        }
    }
    const MacroEncoding::Block block = MacroEncoding::toBlock(encoded);
    for (qsizetype i = 0; i < MacroEncoding::kBlockSize; ++i) {
        const qsizetype from = i ^ 1;
        const uchar want = from < fitted.size() ? fitted.at(from) : uchar(0);
        require(block[size_t(i)] == want, "block is the fitted list pair-swapped, then zeros");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t variant = data[0];
    const char *payload = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);

    checkBlock(QList<uchar>(data + 1, data + size), false);

    QString text;
    if (variant & 2)
        text = QString(reinterpret_cast<const QChar *>(payload), length / 2);
    else
        text = QString::fromUtf8(payload, length);
    QStringList lines = text.split(u'\n');

    QHash<QString, uchar> keys = baseKeys();
    if ((variant & 1) && !lines.isEmpty()) {
        const QStringList names = lines.takeFirst().split(u'\t');
        for (qsizetype i = 0; i < names.size(); ++i)
            keys.insert(names.at(i), uchar(i * 37 + 1));
    }

    const QList<uchar> encoded = MacroEncoding::encode(lines, keys);
    checkEncoded(encoded, lines.size());
    checkBlock(encoded, true);
    return 0;
}
