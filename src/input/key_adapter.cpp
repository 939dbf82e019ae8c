#include "input_hooks.h"

#include <linux/input-event-codes.h>

namespace r5input {

std::optional<ScanKey> scanKeyForEvdev(uint code, bool altHeld)
{
    // Codes 1–83 are the set-1 scan codes, apart from the two keys that the
    // Windows hook reports with the extended flag.
    switch (code) {
    case KEY_RIGHTSHIFT: return ScanKey{0x36, true};
    case KEY_NUMLOCK: return ScanKey{0x45, true};
    case KEY_102ND: return ScanKey{0x56, false};
    case KEY_F11: return ScanKey{0x57, false};
    case KEY_F12: return ScanKey{0x58, false};
    case KEY_KPENTER: return ScanKey{0x1C, true};
    case KEY_RIGHTCTRL: return ScanKey{0x1D, true};
    case KEY_KPSLASH: return ScanKey{0x35, true};
    // Print Screen turns into SysRq (0x54) on the wire while Alt is held.
    case KEY_SYSRQ: return altHeld ? ScanKey{0x54, false} : ScanKey{0x37, true};
    case KEY_RIGHTALT: return ScanKey{0x38, true};
    case KEY_HOME: return ScanKey{0x47, true};
    case KEY_UP: return ScanKey{0x48, true};
    case KEY_PAGEUP: return ScanKey{0x49, true};
    case KEY_LEFT: return ScanKey{0x4B, true};
    case KEY_RIGHT: return ScanKey{0x4D, true};
    case KEY_END: return ScanKey{0x4F, true};
    case KEY_DOWN: return ScanKey{0x50, true};
    case KEY_PAGEDOWN: return ScanKey{0x51, true};
    case KEY_INSERT: return ScanKey{0x52, true};
    case KEY_DELETE: return ScanKey{0x53, true};
    // Pause arrives as E1 1D 45, which Windows hooks report as plain 0x45.
    case KEY_PAUSE: return ScanKey{0x45, false};
    case KEY_LEFTMETA: return ScanKey{0x5B, true};
    case KEY_RIGHTMETA: return ScanKey{0x5C, true};
    case KEY_COMPOSE: return ScanKey{0x5D, true};
    case KEY_F24: return ScanKey{0x76, false};
    default: break;
    }
    if (code >= KEY_F13 && code <= KEY_F23)
        return ScanKey{0x64 + (code - KEY_F13), false};
    if (code >= KEY_ESC && code <= KEY_KPDOT)
        return ScanKey{code, false};
    return std::nullopt;
}

uint mouseCodeForEvdev(uint button)
{
    switch (button) {
    case BTN_LEFT: return 0xF0;
    case BTN_RIGHT: return 0xF1;
    case BTN_MIDDLE: return 0xF2;
    default: return 0;
    }
}

uint mouseCodeForQtButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 0xF0;
    case Qt::RightButton: return 0xF1;
    case Qt::MiddleButton: return 0xF2;
    default: return 0;
    }
}

} // namespace r5input
