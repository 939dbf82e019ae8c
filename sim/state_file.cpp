// The keyboard's state as a readable text file, for the demo program.
//
//   r5sim-state 1
//   current-profile 0
//   firmware-version 021F
//   ...
//   profile 0 led-type 01 04 02 00 00 00 00
//   profile 0 colors 3F 00 00 ...            (21 bytes)
//   profile 0 key-matrix 04 00 05 00 ...     (256 bytes)
//   profile 0 picture 1 plane 3 00 ...       (128 bytes; only planes that are not all zero)
//   macro 5 ...                              (128 bytes; only slots that are not all zero)
//   end
//
// Numbers are decimal, bytes two hex digits. Lines starting with '#' are
// comments. A missing line leaves that part zero (the key matrix too).
#include "sim_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace r5sim {

namespace {

// Each element becomes a space and two upper-case hex digits, so the result begins with a space
// and can follow a keyword directly; {0x3F, 0x00} gives " 3F 00". The four-byte buffer holds the
// space, two digits and the terminator.
template <class It>
std::string hexLine(It first, It last)
{
    std::string s;
    char buf[4];
    for (It it = first; it != last; ++it) {
        std::snprintf(buf, sizeof buf, " %02X", unsigned(*it));
        s += buf;
    }
    return s;
}

// The saver uses this to leave out picture planes and macro slots. The loader leaves missing ones
// at zero, so they still read back the same.
template <class Block>
bool allZero(const Block &b)
{
    return std::all_of(b.begin(), b.end(), [](uint8_t v) { return v == 0; });
}

// Accepts only unsigned decimal digits, at most nine of them, so std::stol cannot overflow. A
// value outside [min, max] fails: with kProfileCount 10, "current-profile 10" is rejected because
// the maximum is 9.
bool readNumber(std::istringstream &in, long min, long max, long &out)
{
    std::string tok;
    if (!(in >> tok) || tok.empty() || tok.size() > 9)
        return false;
    if (!std::all_of(tok.begin(), tok.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stol(tok);
    return out >= min && out <= max;
}

// Needs exactly two hex digits, in either case. Each char is cast to uint8_t before std::isxdigit,
// so a negative char value never reaches it.
bool readHexByte(std::istringstream &in, uint8_t &out)
{
    std::string tok;
    if (!(in >> tok) || tok.size() != 2 || !std::isxdigit(uint8_t(tok[0])) || !std::isxdigit(uint8_t(tok[1])))
        return false;
    out = uint8_t(std::stoul(tok, nullptr, 16));
    return true;
}

// Reads exactly as many tokens as the array holds. Too few fails here. Extra tokens are left for
// the caller's atEnd check.
template <class Block>
bool readBytes(std::istringstream &in, Block &out)
{
    for (auto &b : out)
        if (!readHexByte(in, b))
            return false;
    return true;
}

// Succeeds when no token is left. Trailing whitespace is fine; anything else is consumed and
// fails.
bool atEnd(std::istringstream &in)
{
    std::string rest;
    return !(in >> rest);
}

bool expectWord(std::istringstream &in, const char *word)
{
    std::string tok;
    return (in >> tok) && tok == word;
}

// Handles one line after its keyword. It may change s before failing, but the loader drops s on
// any failure, so a half-applied line never reaches setState.
bool parseLine(const std::string &key, std::istringstream &in, KeyboardState &s)
{
    long n = 0;
    if (key == "current-profile") {
        if (!readNumber(in, 0, kProfileCount - 1, n))
            return false;
        s.currentProfile = uint8_t(n);
    } else if (key == "firmware-version") {
        uint8_t hi = 0, lo = 0;
        std::string tok;
        // Four hex digits, split into two streams so readHexByte checks each half: "021F" gives hi
        // 0x02, lo 0x1F, so the version is 0x021F.
        if (!(in >> tok) || tok.size() != 4)
            return false;
        std::istringstream a(tok.substr(0, 2)), b(tok.substr(2, 2));
        if (!readHexByte(a, hi) || !readHexByte(b, lo))
            return false;
        s.firmwareVersion = uint16_t(hi << 8 | lo);
    } else if (key == "layout-mode") {
        if (!readNumber(in, 0, 3, n))
            return false;
        s.layoutMode = uint8_t(n);
    } else if (key == "report-rate") {
        if (!readNumber(in, 0, 255, n))
            return false;
        s.reportRate = uint8_t(n);
    } else if (key == "keyboard-option") {
        if (!readBytes(in, s.keyboardOption))
            return false;
    } else if (key == "button-sensitivity") {
        if (!readHexByte(in, s.buttonSensitivity))
            return false;
    } else if (key == "in-boot-loader") {
        if (!readNumber(in, 0, 1, n))
            return false;
        s.inBootLoader = n != 0;
    } else if (key == "stop-macro-count") {
        // The upper bound of 1000000000 fits in an int, so the cast cannot overflow.
        if (!readNumber(in, 0, 1000000000, n))
            return false;
        s.stopMacroCount = int(n);
    } else if (key == "recovery-count") {
        if (!readNumber(in, 0, 1000000000, n))
            return false;
        s.recoveryCount = int(n);
    } else if (key == "macro") {
        // The slot number is checked against kMacroSlots before it indexes macros.
        if (!readNumber(in, 0, kMacroSlots - 1, n) || !readBytes(in, s.macros[size_t(n)]))
            return false;
    } else if (key == "profile") {
        if (!readNumber(in, 0, kProfileCount - 1, n))
            return false;
        ProfileState &p = s.profiles[size_t(n)];
        std::string what;
        if (!(in >> what))
            return false;
        if (what == "led-type") {
            if (!readBytes(in, p.ledType))
                return false;
        } else if (what == "colors") {
            if (!readBytes(in, p.colors))
                return false;
        } else if (what == "key-matrix") {
            if (!readBytes(in, p.keyMatrix))
                return false;
        } else if (what == "picture") {
            // The picture index, the literal word "plane" and a plane number 0..3 are all checked
            // before they index pictures.
            long pic = 0, plane = 0;
            if (!readNumber(in, 0, kPictureCount - 1, pic) || !expectWord(in, "plane")
                || !readNumber(in, 0, 3, plane) || !readBytes(in, p.pictures[size_t(pic)][size_t(plane)]))
                return false;
        } else {
            return false;
        }
    } else {
        return false;
    }
    // Rejects leftover tokens, so "report-rate 5 6" fails as a whole.
    return atEnd(in);
}

} // namespace

// Works on a snapshot from state() and builds the whole text in memory before opening the file.
// Values are written within the ranges parseLine accepts, so a saved file loads again.
bool saveStateToFile(const std::string &path)
{
    const KeyboardState s = state();
    std::ostringstream out;
    char buf[64];
    out << "# R5 virtual keyboard state\n";
    out << "r5sim-state 1\n";
    out << "current-profile " << int(s.currentProfile) << '\n';
    std::snprintf(buf, sizeof buf, "%04X", unsigned(s.firmwareVersion));
    out << "firmware-version " << buf << '\n';
    // Masked to two bits to match the loader's 0..3 range.
    out << "layout-mode " << int(s.layoutMode & 3) << '\n';
    out << "report-rate " << int(s.reportRate) << '\n';
    out << "keyboard-option" << hexLine(s.keyboardOption.begin(), s.keyboardOption.end()) << '\n';
    std::snprintf(buf, sizeof buf, "%02X", unsigned(s.buttonSensitivity));
    out << "button-sensitivity " << buf << '\n';
    out << "in-boot-loader " << (s.inBootLoader ? 1 : 0) << '\n';
    // Negative counters are written as 0, because readNumber accepts no sign.
    out << "stop-macro-count " << std::max(s.stopMacroCount, 0) << '\n';
    out << "recovery-count " << std::max(s.recoveryCount, 0) << '\n';
    for (size_t i = 0; i < s.profiles.size(); ++i) {
        const ProfileState &p = s.profiles[i];
        out << "profile " << i << " led-type" << hexLine(p.ledType.begin(), p.ledType.end()) << '\n';
        out << "profile " << i << " colors" << hexLine(p.colors.begin(), p.colors.end()) << '\n';
        out << "profile " << i << " key-matrix" << hexLine(p.keyMatrix.begin(), p.keyMatrix.end()) << '\n';
        for (size_t pic = 0; pic < p.pictures.size(); ++pic)
            for (size_t plane = 0; plane < 4; ++plane)
                if (!allZero(p.pictures[pic][plane]))
                    out << "profile " << i << " picture " << pic << " plane " << plane
                        << hexLine(p.pictures[pic][plane].begin(), p.pictures[pic][plane].end()) << '\n';
    }
    for (size_t m = 0; m < s.macros.size(); ++m)
        if (!allZero(s.macros[m]))
            out << "macro " << m << hexLine(s.macros[m].begin(), s.macros[m].end()) << '\n';
    out << "end\n";

    // Truncates any older file. Write errors show up in the stream state after the flush.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file << out.str();
    file.flush();
    return bool(file);
}

// The model is changed only by the setState at the end, after every line is accepted. A file that
// cannot be opened or is rejected leaves the model as it was.
bool loadStateFromFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    KeyboardState s;  // zeros, firmware 0x021F, profile 0
    bool header = false, ended = false;
    std::string line;
    while (std::getline(file, line)) {
        // Drops a CR, so files with CRLF line endings read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and lines whose first non-blank character is '#' are skipped anywhere, even
        // after "end".
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        if (ended)
            return false;  // nothing may follow "end"
        std::istringstream in(line);
        std::string key;
        in >> key;
        // The first line that counts must be exactly "r5sim-state 1"; version 1 is the only one
        // accepted.
        if (!header) {
            long version = 0;
            if (key != "r5sim-state" || !readNumber(in, 1, 1, version) || !atEnd(in))
                return false;
            header = true;
            continue;
        }
        // "end" must stand alone on its line.
        if (key == "end") {
            if (!atEnd(in))
                return false;
            ended = true;
            continue;
        }
        if (!parseLine(key, in, s))
            return false;
    }
    if (!header || !ended)
        return false;  // empty or cut short
    setState(s);
    return true;
}

} // namespace r5sim
