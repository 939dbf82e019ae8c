// Macro text lines to the keyboard's macro form, and the 128-byte slot block.
//
// A line is a value followed by a ten-character command: "    [Down]",
// "      [Up]" or "   [Delay]". The encoded list is a sequence of 16-bit words,
// first byte high: the start word 00 01, one word per key event (01 cc for a
// press, 81 cc for a release), two per delay (7F 00, then the delay in 10 ms
// units) and the end word 00 00. The block stores every word low byte first.
//
// Qt Core only, so that the fuzz target builds without the rest of the bridge.
#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

namespace MacroEncoding {

inline constexpr int kBlockSize = 128;
using Block = std::array<uchar, kBlockSize>;

inline const QString kDownCommand = QStringLiteral("    [Down]");
inline const QString kUpCommand = QStringLiteral("      [Up]");
inline const QString kDelayCommand = QStringLiteral("   [Delay]");
inline constexpr int kCommandLength = 10;

// The encoded list, unswapped and of any length. Lines it cannot encode
// (unknown key names, keys of code 0, zero, negative or unparsable delays,
// other commands) add nothing.
QList<uchar> encode(const QStringList &lines, const QHash<QString, uchar> &keyNames);

// The encoded list as the keyboard can hold it: unchanged when it fits the
// block; otherwise the start word, the whole events that fit and the end word.
// Any byte list is accepted; what follows the start word is read as events.
QList<uchar> fitToBlock(const QList<uchar> &encoded);

// The slot block: fitToBlock's list pair-swapped, zero-filled to 128 bytes.
Block toBlock(const QList<uchar> &encoded);

} // namespace MacroEncoding
