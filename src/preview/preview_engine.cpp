/*
 * Computes what light each key shows for an effect index and its settings, and how that light
 * changes tick by tick. setKeys orders the keys into alternating rows and builds a marquee script
 * and lookups from matrix position and USB code to key. play or setKeys then calls start, which
 * clears the lights and draws the effect's first state through drawWhole. After that, advanceTo
 * turns elapsed milliseconds into whole ticks of the effect's interval and runs tick for each,
 * while keyDown lets presses light keys, start runs or spawn ripples. Colours come from the chosen
 * palette slot, or in loop mode from a loop index that the animations step along.
 */
#include "preview_engine.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace preview {

namespace {

// Breathing counts 0 … 101: the level climbs by one to a peak of 51 at count 51 and falls back,
// and at brightness 7 that peak gives 51 × 5 = 255.
constexpr int kBreathingSteps = 102;
// A ripple's ring widens 15 units per tick and dies once its radius passes 700, on its 47th tick.
constexpr int kRippleGrowth = 15;
constexpr int kRippleEnd = 700;
// Amount moved between two colour components on each rainbow tick.
constexpr int kRainbowStep = 16;
// Each matrix position takes four values in a picture list.
constexpr int kPictureValues = 4;
// Separates rows in the marquee script; no key index is negative, so the marker cannot be mistaken
// for a key.
constexpr int kRowMarker = -1;

// Milliseconds per tick for speedLV 1 … 7.
using Intervals = std::array<int, 7>;
// Static ticks every 600 ms at speed 1 and every 2400 ms at speed 7; tickInterval reads each table
// at speedLV − 1.
constexpr Intervals kStatic{600, 900, 1200, 1500, 1800, 2100, 2400};
constexpr Intervals kBreathing{16, 48, 64, 96, 112, 144, 160};
constexpr Intervals kRowMarquee{10, 15, 20, 25, 30, 35, 40};
constexpr Intervals kPressToLight{22, 66, 88, 132, 154, 198, 220};
constexpr Intervals kLoopByPresses{10, 20, 25, 35, 40, 50, 55};
constexpr Intervals kRainbow{7, 21, 28, 42, 49, 63, 70};
constexpr Intervals kRipples{10, 20, 25, 35, 40, 50, 55};

int clampByte(int value)
{
    return std::clamp(value, 0, 255);
}

// round(a / d) for a ≥ 0, halves up.
int roundedShare(int a, int d)
{
    // Example: roundedShare(255, 30) = 540 / 60 = 9, which is 8.5 rounded up.
    return (2 * a + d) / (2 * d);
}

// floor(255 × num / den) for num, den ≥ 0, den > 0.
int scaled(long long num, long long den)
{
    // Example: scaled(50, 100) = 12750 / 100 = 127.
    return int(255 * num / den);
}

} // namespace

Animation animationFor(int effectIndex)
{
    // Negative indices draw nothing.
    if (effectIndex < 0)
        return Animation::None;
    if (effectIndex >= kFirstPicture && effectIndex < kFirstPicture + kPictures)
        return Animation::Picture;
    switch (effectIndex) {
    case 1: return Animation::Breathing;
    case 2: return Animation::RowMarquee;
    case 3: return Animation::PressToLight;
    case 4: return Animation::Still;
    case 5: return Animation::LoopByPresses;
    case 6: return Animation::Rainbow;
    case 7: return Animation::Still;
    case 8: return Animation::Raindrops;
    case 9: return Animation::Ripples;
    case 10: return Animation::Rainbow;
    default: return Animation::Static;  // 0, 11 and indices without an animation of their own
    }
}

int tickInterval(Animation animation, int speedLV)
{
    // Speeds outside 1 … 7 act as the nearer end. Raindrops ticks every 30 ms at speed 1 and every
    // 90 ms at speed 7; animations that never tick give 0.
    const int level = std::clamp(speedLV, 1, 7);
    const auto at = [level](const Intervals &table) { return table[level - 1]; };
    switch (animation) {
    case Animation::Static: return at(kStatic);
    case Animation::Breathing: return at(kBreathing);
    case Animation::RowMarquee: return at(kRowMarquee);
    case Animation::PressToLight: return at(kPressToLight);
    case Animation::LoopByPresses: return at(kLoopByPresses);
    case Animation::Rainbow: return at(kRainbow);
    case Animation::Raindrops: return 20 + 10 * level;
    case Animation::Ripples: return at(kRipples);
    case Animation::None:
    case Animation::Still:
    case Animation::Picture: return 0;
    }
    return 0;
}

int opacityFor(int brightness)
{
    const int b = std::clamp(brightness, 0, 7);
    // Brightness 7 gives 45 + 210 = 255 and brightness 1 gives 45 + 30 = 75, so any lit level is
    // at least 75.
    return b == 0 ? 0 : 45 + roundedShare(210 * b, 7);
}

Rgb rainbowColour(int x, int x0, int x1, int bands)
{
    // t = (x − x0) × bands / (x1 − x0), kept as the fraction u / d; every
    // key at one x starts at t = 0.
    const long long d = x1 > x0 ? x1 - x0 : 1;
    // Example: x0 0, x1 100 and x 50 with 3 bands give u 150, which falls in the second segment,
    // so the colour is (0, 127, 127). When x1 is not above x0, every key is pure red.
    const long long u = x1 > x0 ? std::clamp<long long>(x - x0, 0, d) * bands : 0;
    if (u <= d)
        return {scaled(d - u, d), scaled(u, d), 0};
    if (u <= 2 * d)
        return {0, scaled(2 * d - u, d), scaled(u - d, d)};
    // Three bands close the circle from blue back to red; four run from blue to green and then
    // green to red, so the far edge is red either way.
    if (u <= 3 * d) {
        if (bands == 3)
            return {scaled(u - 2 * d, d), 0, scaled(3 * d - u, d)};
        return {0, scaled(u - 2 * d, d), scaled(3 * d - u, d)};
    }
    return {scaled(u - 3 * d, d), scaled(4 * d - u, d), 0};
}

Rgb rainbowStep(Rgb c, int wheel)
{
    // Each step moves 16 from one component to the next around the wheel.
    const auto move = [](int &from, int &to) {
        from = clampByte(from - kRainbowStep);
        to = clampByte(to + kRainbowStep);
    };
    // Turning left, red gives to green when red is full or both are lit; otherwise green gives to
    // blue on the same test, and otherwise blue gives to red. Right turns the other way. Example:
    // (255, 0, 0) turned left becomes (239, 16, 0).
    if (wheel == kWheelLeft) {
        if (c.r == 255 || (c.r && c.g))
            move(c.r, c.g);
        else if (c.g == 255 || (c.g && c.b))
            move(c.g, c.b);
        else
            move(c.b, c.r);
    } else {
        if (c.r == 255 || (c.r && c.b))
            move(c.r, c.b);
        else if (c.g == 255 || (c.g && c.r))
            move(c.g, c.r);
        else
            move(c.b, c.g);
    }
    return c;
}

std::vector<std::vector<int>> rowsOf(const std::vector<KeyPlace> &keys)
{
    // Walk the keys by centre y (ties in their own order): a row ends where
    // the next centre lies more than half a key lower.
    std::vector<int> byY(keys.size());
    for (std::size_t j = 0; j < keys.size(); ++j)
        byY[j] = int(j);
    std::stable_sort(byY.begin(), byY.end(), [&keys](int a, int b) {
        return keys[a].centreY() < keys[b].centreY();
    });
    std::vector<std::vector<int>> rows;
    for (std::size_t i = 0; i < byY.size(); ++i) {
        const KeyPlace &key = keys[byY[i]];
        // A new row starts when a centre lies more than half the previous key's height below the
        // previous centre: after a key 40 high centred at 20, a centre of 41 opens a row and 40
        // does not.
        if (i == 0 || key.centreY() - keys[byY[i - 1]].centreY() > keys[byY[i - 1]].height / 2)
            rows.emplace_back();
        rows.back().push_back(byY[i]);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Even rows run left to right and odd rows right to left, so the marquee script snakes
        // across the keyboard.
        const bool rising = r % 2 == 0;
        std::stable_sort(rows[r].begin(), rows[r].end(), [&keys, rising](int a, int b) {
            return rising ? keys[a].centreX() < keys[b].centreX()
                          : keys[a].centreX() > keys[b].centreX();
        });
    }
    return rows;
}

Engine::Engine(Random random)
{
    setRandom(std::move(random));
    // -1 marks a matrix position or USB code that has no key.
    m_keyOfMatrix.fill(-1);
    m_keyOfCode.fill(-1);
}

void Engine::setRandom(Random random)
{
    // An empty function falls back to the global generator, which gives 0 … bound − 1.
    if (!random)
        random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    m_random = std::move(random);
}

void Engine::setKeys(std::vector<KeyPlace> keys)
{
    m_keys = std::move(keys);
    m_rows = rowsOf(m_keys);
    // Each key's row and place within that row, which keyDown reads to size a LoopByPresses run.
    m_rowOfKey.assign(m_keys.size(), 0);
    m_placeInRow.assign(m_keys.size(), 0);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (std::size_t i = 0; i < m_rows[r].size(); ++i) {
            m_rowOfKey[m_rows[r][i]] = int(r);
            m_placeInRow[m_rows[r][i]] = int(i);
        }
    }
    buildScript();
    // Key events name a key by its USB code, and reach it through its matrix
    // position; a key without a position on the keyboard, or code 0, is
    // never reached. A later key with the same code wins.
    m_keyOfMatrix.fill(-1);
    m_keyOfCode.fill(-1);
    for (std::size_t j = 0; j < m_keys.size(); ++j) {
        const KeyPlace &key = m_keys[j];
        if (key.matrix < 0 || key.matrix >= kMatrixPositions)
            continue;
        m_keyOfMatrix[key.matrix] = int(j);
        if (key.usbCode > 0 && key.usbCode < int(m_keyOfCode.size()))
            m_keyOfCode[key.usbCode] = int(j);
    }
    // The lights are resized to match the keys before start clears and redraws them.
    m_lights.assign(m_keys.size(), KeyLight{});
    start();
}

void Engine::buildScript()
{
    // Rows go in their snaking order, each followed by a marker at which the marquee steps its
    // loop colour.
    m_script.clear();
    for (const auto &row : m_rows) {
        m_script.insert(m_script.end(), row.begin(), row.end());
        m_script.push_back(kRowMarker);
    }
}

void Engine::setSettings(const Settings &settings)
{
    m_settings = settings;
    // New settings show at once only for the animations that drawWhole redraws; the others use
    // them from their next tick.
    drawWhole();
}

void Engine::play(int effectIndex, qint64 now)
{
    m_effectIndex = effectIndex;
    m_animation = animationFor(effectIndex);
    // Ticks are counted from the moment of play.
    m_lastTick = now;
    start();
}

int Engine::keyOfCode(int usbCode) const
{
    return (usbCode > 0 && usbCode < int(m_keyOfCode.size())) ? m_keyOfCode[usbCode] : -1;
}

KeyLight Engine::lightAtMatrix(int matrix) const
{
    if (matrix < 0 || matrix >= kMatrixPositions || m_keyOfMatrix[matrix] < 0)
        return {};
    return m_lights[m_keyOfMatrix[matrix]];
}

Rgb Engine::paletteColour() const
{
    // In loop mode the slot is the loop index, which advanceLoop steps through 0 … kPaletteSlots −
    // 1.
    const int slot = m_settings.isLoop() ? m_loopIndex : m_settings.colorIndex;
    return m_settings.palette[slot];
}

void Engine::advanceLoop()
{
    if (m_settings.isLoop())
        m_loopIndex = (m_loopIndex + 1) % kPaletteSlots;
}

void Engine::fillAll(Rgb colour, int opacity)
{
    for (KeyLight &light : m_lights)
        light = {colour, opacity};
}

void Engine::fadeAll(int amount)
{
    for (KeyLight &light : m_lights)
        light.opacity = std::max(light.opacity - amount, 0);
}

void Engine::lightKey(int key, int opacity)
{
    m_lights[key] = {paletteColour(), opacity};
}

bool Engine::anyLit() const
{
    return std::any_of(m_lights.begin(), m_lights.end(),
                       [](const KeyLight &light) { return light.opacity > 0; });
}

// Animations that draw every key the same way redraw from the settings.
void Engine::drawWhole()
{
    const int a = brightnessOpacity();
    switch (m_animation) {
    case Animation::None:
        fillAll({}, 0);
        break;
    case Animation::Static:
    case Animation::Still:
    case Animation::LoopByPresses:
        fillAll(paletteColour(), a);
        break;
    case Animation::Breathing:
        tickBreathing();
        break;
    case Animation::Rainbow:
        // Rainbow keeps each key's hue and only takes the new brightness.
        for (KeyLight &light : m_lights)
            light.opacity = a;
        break;
    case Animation::Picture: {
        const std::vector<int> &picture = m_settings.pictures[m_effectIndex - kFirstPicture];
        const auto value = [&picture](std::size_t at) {
            return at < picture.size() ? clampByte(picture[at]) : 0;
        };
        for (std::size_t j = 0; j < m_keys.size(); ++j) {
            const int m = m_keys[j].matrix;
            // A key with no matrix position reads past the end of the list, so it stays unlit.
            const std::size_t at = m >= 0 && m < kMatrixPositions ? std::size_t(kPictureValues * m) : picture.size();
            // Each position holds its mode, then red, green and blue; a key
            // that was never painted (mode 0) stays unlit.
            const bool painted = value(at) != 0;
            m_lights[j] = {{value(at + 1), value(at + 2), value(at + 3)}, painted ? a : 0};
        }
        break;
    }
    case Animation::RowMarquee:
    case Animation::PressToLight:
    case Animation::Raindrops:
    case Animation::Ripples:
        break;  // lit keys keep what they were lit with
    }
}

void Engine::start()
{
    switch (m_animation) {
    case Animation::Static:
    case Animation::Breathing:
    case Animation::RowMarquee:
    case Animation::PressToLight:
    case Animation::LoopByPresses:
    case Animation::Raindrops:
    case Animation::Ripples:
        // Animations that walk the loop restart from slot 0; Rainbow, Still, Picture and None keep
        // their loop index.
        m_loopIndex = 0;
        break;
    default:
        break;
    }
    m_counter = 0;
    m_scriptPos = 0;
    m_circles = {};
    m_nextCircle = 0;
    m_runs.clear();
    // Every light goes dark first, so animations that light keys one at a time start from black.
    fillAll({}, 0);
    if (m_animation == Animation::Rainbow)
        startRainbow();
    drawWhole();
}

void Engine::startRainbow()
{
    if (m_keys.empty())
        return;
    const auto [lo, hi] = std::minmax_element(m_keys.begin(), m_keys.end(),
        [](const KeyPlace &a, const KeyPlace &b) { return a.centreX() < b.centreX(); });
    // Effect 10 spreads four bands across the keys and the other rainbow spreads three; each key's
    // colour follows its centre between the leftmost and rightmost centres.
    const int bands = m_effectIndex == 10 ? 4 : 3;
    for (std::size_t j = 0; j < m_keys.size(); ++j)
        m_lights[j].colour = rainbowColour(m_keys[j].centreX(), lo->centreX(), hi->centreX(), bands);
}

bool Engine::isMoving() const
{
    // Nothing shows at brightness 0 once the lit keys have faded.
    if (m_keys.empty() || (brightnessOpacity() == 0 && !anyLit()))
        return false;
    switch (m_animation) {
    // Static moves only in loop mode, stepping the slot once per tick.
    case Animation::Static: return m_settings.isLoop();
    case Animation::Breathing:
    case Animation::RowMarquee:
    case Animation::Rainbow:
    case Animation::Raindrops: return true;
    case Animation::PressToLight: return anyLit();
    case Animation::LoopByPresses: return !m_runs.empty();
    case Animation::Ripples:
        return anyLit() || std::any_of(m_circles.begin(), m_circles.end(),
                                       [](const Circle &c) { return c.active; });
    case Animation::None:
    case Animation::Still:
    case Animation::Picture: return false;
    }
    return false;
}

int Engine::advanceTo(qint64 now)
{
    const int step = interval();
    if (step <= 0 || !isMoving()) {
        m_lastTick = now;
        return 0;
    }
    // Example: a 30 ms step, a last tick at 0 and now at 100 give 3 due ticks, and the last tick
    // moves to 90, so the 10 ms left over count toward the next tick.
    const qint64 due = (now - m_lastTick) / step;
    if (due <= 0)
        return 0;
    // At least one tick runs however long the step is; more due ticks than kCatchUpMs holds are
    // cut down to that many.
    const qint64 cap = std::max(1, kCatchUpMs / step);
    // After a stall the backlog is dropped and time counts afresh.
    m_lastTick = due > cap ? now : m_lastTick + due * step;
    const int ticks = int(std::min(due, cap));
    for (int i = 0; i < ticks; ++i)
        tick();
    return ticks;
}

void Engine::tick()
{
    const int a = brightnessOpacity();
    switch (m_animation) {
    case Animation::Static:
        advanceLoop();
        fillAll(paletteColour(), a);
        break;
    case Animation::Breathing:
        m_counter = (m_counter + 1) % kBreathingSteps;
        if (m_counter == 0)
            advanceLoop();
        tickBreathing();
        break;
    case Animation::RowMarquee:
        tickRowMarquee();
        break;
    case Animation::PressToLight:
        // A key pressed at brightness 7 has opacity 255 and fades by 9 a tick, going dark after 29
        // ticks.
        fadeAll(roundedShare(a, 30));
        break;
    case Animation::LoopByPresses:
        tickLoopByPresses();
        break;
    case Animation::Rainbow:
        for (KeyLight &light : m_lights)
            light = {rainbowStep(light.colour, m_settings.wheel), a};
        break;
    case Animation::Raindrops:
        fadeAll(roundedShare(a, 60));
        // The random result is clamped into range so that any value from the generator still names
        // a key; drops fade by 4 a tick at full brightness.
        lightKey(std::clamp(m_random(int(m_keys.size())), 0, int(m_keys.size()) - 1), a);
        advanceLoop();
        break;
    case Animation::Ripples:
        tickRipples();
        break;
    case Animation::None:
    case Animation::Still:
    case Animation::Picture:
        break;
    }
}

void Engine::tickBreathing()
{
    const int b = std::clamp(m_settings.brightness, 0, 7);
    // Opacity is round(level × 5 × b / 7), so the peak level 51 at brightness 3 gives 109.
    const int level = m_counter < kBreathingSteps / 2 ? m_counter : kBreathingSteps - m_counter;
    fillAll(paletteColour(), int(std::lround(level * 5.0 * b / 7.0)));
}

void Engine::tickRowMarquee()
{
    if (m_script.empty())
        return;
    const int a = brightnessOpacity();
    // Trails fade by a / 20, which is 13 per tick at full brightness.
    fadeAll(roundedShare(a, 20));
    lightKey(m_script[m_scriptPos], a);
    m_scriptPos = (m_scriptPos + 1) % m_script.size();
    // Each marker passed steps the loop colour, so each row is drawn in the next slot; the loop
    // ends because every row holds at least one key.
    while (m_script[m_scriptPos] == kRowMarker) {
        advanceLoop();
        m_scriptPos = (m_scriptPos + 1) % m_script.size();
    }
}

void Engine::tickLoopByPresses()
{
    bool ended = false;
    for (Run &run : m_runs) {
        // A run's first tick only marks it started; each later tick steps the loop colour once per
        // run, so two runs together step it twice a tick.
        if (run.started)
            advanceLoop();
        run.started = true;
        // When any run ends, all runs end with it.
        ended |= --run.ticksLeft <= 0;
    }
    if (ended)
        m_runs.clear();
    fillAll(paletteColour(), brightnessOpacity());
}

void Engine::tickRipples()
{
    const int a = brightnessOpacity();
    // Lit keys fade by a / 10, which is 26 per tick at full brightness; a ring lights the keys
    // whose centre lies within its last 15 units of growth.
    fadeAll(roundedShare(a, 10));
    for (Circle &circle : m_circles) {
        if (!circle.active)
            continue;
        circle.radius += kRippleGrowth;
        if (circle.radius > kRippleEnd) {
            circle.active = false;
            continue;
        }
        const double inner = std::max(circle.radius - kRippleGrowth, 0);
        for (std::size_t j = 0; j < m_keys.size(); ++j) {
            const double d = std::hypot(m_keys[j].centreX() - circle.x, m_keys[j].centreY() - circle.y);
            if (d >= inner && d <= circle.radius) {
                lightKey(int(j), a);
                // The loop colour steps once for every key a ring lights.
                advanceLoop();
            }
        }
    }
}

bool Engine::keyDown(int usbCode, qint64 now)
{
    const int key = keyOfCode(usbCode);
    if (key < 0)
        return false;
    const bool wasMoving = isMoving();
    switch (m_animation) {
    case Animation::PressToLight:
        // Presses light at 255 × b / 7, rounded, not at the brightness opacity: brightness 1 gives
        // 36, against 75.
        lightKey(key, int(std::lround(255.0 * std::clamp(m_settings.brightness, 0, 7) / 7.0)));
        advanceLoop();
        break;
    case Animation::LoopByPresses: {
        const int inRow = int(m_rows[m_rowOfKey[key]].size());
        const int place = m_placeInRow[key];
        // A run lasts the distance to the far end of the row plus one tick: the third key of a
        // ten-key row gives max(3, 8) + 1 = 9 ticks.
        m_runs.push_back({std::max(place + 1, inRow - place) + 1, false});
        break;
    }
    case Animation::Ripples:
        // Circles are reused in turn, so once every slot is in use a new press replaces the oldest
        // ring.
        m_circles[m_nextCircle] = {true, m_keys[key].centreX(), m_keys[key].centreY(), 0};
        m_nextCircle = (m_nextCircle + 1) % int(m_circles.size());
        break;
    // Other animations ignore presses and leave the tick time untouched.
    default:
        return false;
    }
    // Time counts from the press when nothing was moving before it.
    if (!wasMoving)
        m_lastTick = now;
    return true;
}

} // namespace preview
