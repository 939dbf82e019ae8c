// The lighting preview's engine: what every drawn key of the colour page's
// keyboard shows (colour and opacity) for the chosen effect, tick by tick.
// It holds no timer and reads no clock: callers pass the time, so every tick
// rule can be checked with made-up times.
#pragma once

#include <QtCore/QtGlobal>

#include <array>
#include <functional>
#include <vector>

namespace preview {

enum class Animation {
    None,          // nothing selected: labels not drawn
    Static,        // palette colour; with LOOP the colour steps each tick
    Still,         // palette colour, unchanging
    Breathing,
    RowMarquee,
    PressToLight,
    LoopByPresses, // still colours, LOOP stepped by runs started by key presses
    Rainbow,       // three or four bands that move along the wheel
    Raindrops,
    Ripples,
    Picture,       // a user picture
};

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// A drawn key of the keyboard picture.
struct KeyPlace
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int matrix = -1;
    int usbCode = 0;  // the key's default USB key code: key events name keys by it
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

struct KeyLight
{
    Rgb colour;
    int opacity = 0;  // 0 … 255
    friend bool operator==(const KeyLight &, const KeyLight &) = default;
};

constexpr int kPaletteSlots = 7;
constexpr int kPictures = 5;
constexpr int kFirstPicture = 0x33;
constexpr int kMatrixPositions = 128;
constexpr int kWheelRight = 1;
constexpr int kWheelLeft = 2;
// A stall (suspend, a busy machine) runs at most this much time's worth of
// ticks at once (about three of the preview's frames), and at least one tick.
constexpr int kCatchUpMs = 250;

Animation animationFor(int effectIndex);
// Milliseconds between ticks, 0 for an animation that never ticks.
int tickInterval(Animation animation, int speedLV);
// Label opacity A for the brightness slider (0 … 7).
int opacityFor(int brightness);
// A key's starting colour in a rainbow of `bands` bands over centre x from x0 to x1.
Rgb rainbowColour(int x, int x0, int x1, int bands);
// One tick of a rainbow key along the wheel's direction.
Rgb rainbowStep(Rgb colour, int wheel);
// Rows of drawn keys (indices into `keys`), top to bottom; even rows ordered
// by rising centre x, odd rows by falling centre x.
std::vector<std::vector<int>> rowsOf(const std::vector<KeyPlace> &keys);

struct Settings
{
    std::array<Rgb, kPaletteSlots> palette{{{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
                                            {0, 255, 255}, {255, 0, 255}, {255, 255, 255}}};
    int colorIndex = 6;  // palette slot 0 … 6; anything else is LOOP
    int brightness = 7;  // slider 0 … 7
    int speedLV = 4;     // 1 fastest … 7 slowest
    int wheel = kWheelRight;
    // Five pictures, four values per matrix position: mode, red, green, blue.
    std::array<std::vector<int>, kPictures> pictures;

    bool isLoop() const { return colorIndex < 0 || colorIndex >= kPaletteSlots; }
};

class Engine
{
public:
    // A number in 0 … bound − 1.
    using Random = std::function<int(int bound)>;

    explicit Engine(Random random = {});

    void setRandom(Random random);
    void setKeys(std::vector<KeyPlace> keys);
    const std::vector<KeyPlace> &keys() const { return m_keys; }
    const std::vector<std::vector<int>> &rows() const { return m_rows; }

    // New settings show at once where they are drawn whole (static, still,
    // pictures, brightness); elsewhere they take effect from the next tick.
    void setSettings(const Settings &settings);
    const Settings &settings() const { return m_settings; }

    // Starts the animation of an effect index, afresh.
    void play(int effectIndex, qint64 now);
    // Runs the ticks due by `now`; returns how many ran.
    int advanceTo(qint64 now);
    // Counts time from `now`, dropping what passed while paused.
    void resume(qint64 now) { m_lastTick = now; }
    // A key press; true when it changed what is drawn or started something.
    bool keyDown(int usbCode, qint64 now);

    // Whether further ticks would change anything.
    bool isMoving() const;
    int interval() const { return tickInterval(m_animation, m_settings.speedLV); }
    Animation animation() const { return m_animation; }
    int effectIndex() const { return m_effectIndex; }
    int loopIndex() const { return m_loopIndex; }

    const KeyLight &light(int key) const { return m_lights[key]; }
    // What a matrix position shows; a position without a drawn key is dark.
    KeyLight lightAtMatrix(int matrix) const;
    // The drawn key of a USB key code, -1 when none.
    int keyOfCode(int usbCode) const;

private:
    struct Circle
    {
        bool active = false;
        int x = 0;
        int y = 0;
        int radius = 0;
    };
    struct Run
    {
        int ticksLeft = 0;
        bool started = false;
    };

    Rgb paletteColour() const;
    int brightnessOpacity() const { return opacityFor(m_settings.brightness); }
    void advanceLoop();
    void fillAll(Rgb colour, int opacity);
    void fadeAll(int amount);
    void lightKey(int key, int opacity);
    bool anyLit() const;
    void drawWhole();
    void start();
    void tick();
    void tickBreathing();
    void tickRowMarquee();
    void tickLoopByPresses();
    void tickRipples();
    void startRainbow();
    void buildScript();

    Random m_random;
    Settings m_settings;
    std::vector<KeyPlace> m_keys;
    std::vector<std::vector<int>> m_rows;
    std::vector<int> m_rowOfKey;
    std::vector<int> m_placeInRow;
    std::vector<int> m_script;  // key indices row by row, -1 after each row
    std::array<int, kMatrixPositions> m_keyOfMatrix{};
    std::array<int, 256> m_keyOfCode{};
    std::vector<KeyLight> m_lights;

    Animation m_animation = Animation::None;
    int m_effectIndex = -1;
    int m_loopIndex = 0;
    int m_counter = 0;
    std::size_t m_scriptPos = 0;
    std::array<Circle, 3> m_circles;
    int m_nextCircle = 0;
    std::vector<Run> m_runs;
    qint64 m_lastTick = 0;
};

} // namespace preview
