// Writes the memory of a virtual keyboard whose current profile holds a given
// lighting mode, for r5studio-sim to start with (it keeps the virtual
// keyboard's memory in virtual-keyboard.json beside its data). Used by
// bench_preview.sh; handy for looking at any effect by hand.
//   bench_preview_keyboard <file.json> [type brightness speed direction color]
// Without values: the rainbow (type 0) at full brightness, fastest speed.
#include "virtual_keyboard.h"
#include "virtual_keyboard_store.h"

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 7) {
        std::fprintf(stderr, "usage: %s <file.json> [type brightness speed direction color]\n", argv[0]);
        return 2;
    }
    r5sim::KeyboardState state = r5sim::defaultState();
    auto &ledType = state.profiles[state.currentProfile].ledType;
    ledType = {0, 63, 1, 0, 6, ledType[5], ledType[6]};
    for (int i = 0; i + 2 < argc; ++i)
        ledType[size_t(i)] = uint8_t(std::strtol(argv[i + 2], nullptr, 0));
    r5sim::setState(state);
    return VirtualKeyboardStore(QString::fromLocal8Bit(argv[1])).save() ? 0 : 1;
}
