// The lighting preview: tick intervals and catch-up with a made-up clock,
// brightness, the rainbow, rows, every animation's tick rule, key presses,
// pictures, and the scene item that runs the engine and draws the labels.
#include "key_caps.h"
#include "label_band.h"
#include "lighting_preview.h"
#include "preview_engine.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace preview;

namespace {

// Colour index that shows the first palette slot; with the default palette that slot is pure red.
constexpr int kRed = 0;
// Colour index that picks no fixed slot: the engine shows the palette slot at its shared LOOP
// index instead, and each animation moves that index on at its own moments.
constexpr int kLoop = 7;

// Builds one drawn key. The default 29 × 29 size is the 1 u key, and the 31 px spacing used below
// leaves a 2 px gap between neighbours.
KeyPlace key(int x, int y, int matrix, int usbCode, int width = 29, int height = 29)
{
    return {x, y, width, height, matrix, usbCode};
}

// Three rows of 1 u keys, given out of order: matrix positions 10… row 0,
// 20… row 1, 30… row 2; USB codes 0x04 + n.
std::vector<KeyPlace> threeRows()
{
    // Given out of order on purpose, so the row tests show that rowsOf sorts keys by place rather
    // than by list order. The last row has only two keys.
    return {key(62, 0, 12, 0x06), key(0, 0, 10, 0x04), key(31, 0, 11, 0x05),
            key(0, 31, 20, 0x07), key(62, 31, 22, 0x09), key(31, 31, 21, 0x08),
            key(31, 62, 31, 0x0B), key(0, 62, 30, 0x0A)};
}

// Keys 200 px apart on one row, far from each other for ripples.
std::vector<KeyPlace> spreadRow(int count)
{
    // Key i sits at x = 200 i with matrix position i and code 0x04 + i, so in these tests code
    // 0x05 is always matrix 1 and matrix m is the m-th key from the left.
    std::vector<KeyPlace> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(key(200 * i, 0, i, 0x04 + i));
    return keys;
}

// Brightness defaults to 7, the top of the slider, which gives opacity 255. Speed defaults to 1,
// the fastest level with a nonzero interval.
Settings settingsWith(int colorIndex, int brightness = 7, int speedLV = 1)
{
    Settings s;
    s.colorIndex = colorIndex;
    s.brightness = brightness;
    s.speedLV = speedLV;
    return s;
}

// Keys are set before settings, the same order each test that builds an Engine by hand uses.
Engine engineWith(const std::vector<KeyPlace> &keys, const Settings &settings)
{
    Engine engine;
    engine.setKeys(keys);
    engine.setSettings(settings);
    return engine;
}

// Runs exactly `ticks` ticks, one interval at a time.
void runTicks(Engine &engine, qint64 &now, int ticks)
{
    // Each step moves the made-up clock by exactly one interval, so advanceTo must report one
    // tick. If the interval were 0 (a still effect) the clock would not move and the comparison
    // would fail.
    for (int i = 0; i < ticks; ++i) {
        now += engine.interval();
        QCOMPARE(engine.advanceTo(now), 1);
    }
}

// Opacity above zero is what counts as lit; the colour of a dark key is not looked at. Positions
// outside 0 … kMatrixPositions − 1 are never checked.
QList<int> litMatrices(const Engine &engine)
{
    QList<int> lit;
    for (int m = 0; m < kMatrixPositions; ++m) {
        if (engine.lightAtMatrix(m).opacity > 0)
            lit << m;
    }
    return lit;
}

} // namespace

// QTest calls this overload to print an Rgb when a QCOMPARE fails, and frees the string it
// returns, which is why it is copied with qstrdup.
char *toString(const Rgb &c)
{
    return qstrdup(QByteArray("(" + QByteArray::number(c.r) + ", " + QByteArray::number(c.g) + ", "
                              + QByteArray::number(c.b) + ")").constData());
}

// Needed so Rgb can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Rgb)

class tst_Preview : public QObject
{
    Q_OBJECT

private slots:
    // The graphics API has to be chosen before the first QQuickWindow is made, so it is set here,
    // before any test builds a window. The window tests grab their pictures through the software
    // renderer.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // --- Time ------------------------------------------------------------
    void tickIntervalFollowsEffectAndSpeed_data();
    void tickIntervalFollowsEffectAndSpeed();
    void ticksComeWhenTheirIntervalHasPassed_data();
    void ticksComeWhenTheirIntervalHasPassed();
    void elapsedTimeRunsWholeTicks();
    void aStallRunsOnlyAFewFramesOfTicks();
    void nothingTicksWhenNothingMoves();
    void aPressAfterStillnessCountsTimeFromThePress();

    // --- Brightness and colour -------------------------------------------
    void opacityFollowsBrightness_data();
    void opacityFollowsBrightness();
    void loopUsesTheSharedLoopIndex();

    // --- Rainbow ---------------------------------------------------------
    void rainbowStepMovesSixteenAlongTheWheel_data();
    void rainbowStepMovesSixteenAlongTheWheel();
    void rainbowWheelComesRoundInFortyEightSteps_data();
    void rainbowWheelComesRoundInFortyEightSteps();
    void rainbowStartsFromEachKeysCentre_data();
    void rainbowStartsFromEachKeysCentre();
    void rainbowWithAllKeysAtOneXStartsRed();

    // --- Rows ------------------------------------------------------------
    void rowsRunEvenRisingOddFalling();
    void aKeyLessThanHalfAKeyLowerStaysInTheRow();
    void rowMarqueeLightsKeysRowByRowAndFades();

    // --- Animations --------------------------------------------------------
    void staticWithLoopStepsTheColourEachTick();
    void stillNeverChanges();
    void breathingRisesAndFalls();
    void pressToLightLightsThePressedKeyAndFades();
    void loopByPressesRunsAcrossTheLongerSideOfTheRow();
    void furtherPressesEndWithTheFirstRun();
    void raindropsPickAmongAllDrawnKeys();
    void ripplesGrowFifteenPixelsATick();
    void aFourthRippleRestartsTheFirstCircle();
    void ripplesEndPastSevenHundredPixels();
    void pictureKeysShowTheirOwnColour();
    void noSelectionDrawsNothing();
    void placeholdersAndUnknownCodesAreNeverLit();
    void newBrightnessShowsAtOnceOnWholeDrawings();

    // --- The scene item ----------------------------------------------------
    void itemRunsOnlyWhileShownAndMoving();
    void itemTakesTheSceneLists();
    void labelsAreDrawnInStripsOfOneLine();
    void capsAreDrawnFromTheSkinsPictures();
    void hiddenPaintedItemsPaintWhenShown();
    void itemDrawsEachLabelInItsKeysColour();
};

// ---------------------------------------------------------------------------

void tst_Preview::tickIntervalFollowsEffectAndSpeed_data()
{
    // Effect indices are passed through animationFor; any index that names no animation is treated
    // as static, as the row for 12 shows.
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("speedLV");
    QTest::addColumn<int>("interval");
    // Breathing at speed 4 ticks every 96 ms; speed 0 below gives 16 ms, the same as speed 1 would
    // give under this effect's rule.
    QTest::newRow("breathing, speed 4") << 1 << 4 << 96;
    QTest::newRow("static, speed 4") << 0 << 4 << 1500;
    QTest::newRow("spotlight is static") << 11 << 1 << 600;
    QTest::newRow("an index of no effect is static") << 12 << 7 << 2400;
    QTest::newRow("raindrops, speed 1") << 8 << 1 << 30;
    QTest::newRow("raindrops, speed 7") << 8 << 7 << 90;
    QTest::newRow("rainbow, speed 1") << 6 << 1 << 7;
    QTest::newRow("four-band rainbow, speed 7") << 10 << 7 << 70;
    QTest::newRow("row marquee, speed 7") << 2 << 7 << 40;
    QTest::newRow("press-to-light, speed 1") << 3 << 1 << 22;
    QTest::newRow("press-to-light, speed 5") << 3 << 5 << 154;
    QTest::newRow("loop by presses, speed 3") << 5 << 3 << 25;
    QTest::newRow("ripples, speed 6") << 9 << 6 << 50;
    QTest::newRow("speed 0 counts as the fastest") << 1 << 0 << 16;
    // A still effect has interval 0: it never ticks. The picture effects (0x33 and up) and no
    // selection (−1) are still too.
    QTest::newRow("marquee is still") << 4 << 1 << 0;
    QTest::newRow("neon is still") << 7 << 1 << 0;
    QTest::newRow("picture 3") << 0x35 << 1 << 0;
    QTest::newRow("no selection") << -1 << 1 << 0;
}

void tst_Preview::tickIntervalFollowsEffectAndSpeed()
{
    // Checks only the rule that maps animation and speed to an interval. The engine is not
    // involved here.
    QFETCH(int, effect);
    QFETCH(int, speedLV);
    QFETCH(int, interval);
    QCOMPARE(tickInterval(animationFor(effect), speedLV), interval);
}

void tst_Preview::ticksComeWhenTheirIntervalHasPassed_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("speedLV");
    QTest::addColumn<int>("colorIndex");
    QTest::addColumn<int>("interval");
    QTest::newRow("breathing, speed 4") << 1 << 4 << kRed << 96;
    QTest::newRow("static with LOOP, speed 4") << 0 << 4 << kLoop << 1500;
    QTest::newRow("raindrops, speed 1") << 8 << 1 << kRed << 30;
    QTest::newRow("raindrops, speed 7") << 8 << 7 << kRed << 90;
}

void tst_Preview::ticksComeWhenTheirIntervalHasPassed()
{
    QFETCH(int, effect);
    QFETCH(int, speedLV);
    QFETCH(int, colorIndex);
    QFETCH(int, interval);
    Engine engine = engineWith(threeRows(), settingsWith(colorIndex, 7, speedLV));
    engine.play(effect, 1000);
    // One millisecond short of an interval gives no tick, and the exact interval gives one. The
    // second pair shows ticks are counted from the start time, not from the call that ran the last
    // tick.
    QCOMPARE(engine.advanceTo(1000 + interval - 1), 0);
    QCOMPARE(engine.advanceTo(1000 + interval), 1);
    QCOMPARE(engine.advanceTo(1000 + 2 * interval - 1), 0);
    QCOMPARE(engine.advanceTo(1000 + 2 * interval), 1);
}

void tst_Preview::elapsedTimeRunsWholeTicks()
{
    Engine engine = engineWith(threeRows(), settingsWith(kRed, 7, 1));
    engine.play(6, 0);
    // Rainbow at speed 1 ticks every 7 ms, so 70 ms is 10 whole ticks. The next call at 80 runs
    // one tick, due at 77, and leaves 3 ms, so the tick after that is due at 84.
    QCOMPARE(engine.advanceTo(70), 10);
    // What was left over counts towards the next tick.
    QCOMPARE(engine.advanceTo(80), 1);
    QCOMPARE(engine.advanceTo(83), 0);
    QCOMPARE(engine.advanceTo(84), 1);
}

void tst_Preview::aStallRunsOnlyAFewFramesOfTicks()
{
    Engine engine = engineWith(threeRows(), settingsWith(kRed, 7, 1));
    engine.play(6, 0);
    // kCatchUpMs is the most time one call may catch up; at 7 ms a tick that caps the count. A
    // minute of stall would otherwise run about 8571 ticks.
    const int cap = kCatchUpMs / 7;
    QCOMPARE(engine.advanceTo(60'000), cap);
    // The backlog is gone: the next tick is one interval away.
    QCOMPARE(engine.advanceTo(60'006), 0);
    QCOMPARE(engine.advanceTo(60'007), 1);

    // A slow animation still runs its one tick.
    engine.setSettings(settingsWith(kLoop, 7, 7));
    engine.play(0, 0);
    QCOMPARE(engine.advanceTo(3'600'000), 1);
    QCOMPARE(engine.loopIndex(), 1);
}

void tst_Preview::nothingTicksWhenNothingMoves()
{
    Engine engine = engineWith(threeRows(), settingsWith(kRed, 7, 1));
    // Static with a fixed colour, marquee, neon, a picture and no selection never move, so
    // advanceTo runs nothing however much time passes.
    for (int effect : {0, 4, 7, 0x33, -1}) {
        engine.play(effect, 0);
        QVERIFY2(!engine.isMoving(), qPrintable(QString::number(effect)));
        QCOMPARE(engine.advanceTo(10'000), 0);
    }
    // Press-to-light has nothing to fade until a key goes down, so it does not count as moving
    // until then.
    engine.play(3, 0);  // press-to-light waits for a press
    QVERIFY(!engine.isMoving());
    engine.play(6, 0);
    QVERIFY(engine.isMoving());

    // At brightness 0 nothing shows, so nothing runs; it moves again when lit.
    Settings dark = settingsWith(kLoop, 0, 1);
    engine.setSettings(dark);
    for (int effect : {0, 1, 2, 6, 8}) {
        engine.play(effect, 0);
        QVERIFY2(!engine.isMoving(), qPrintable(QString::number(effect)));
    }
    // Only the settings change, with no new play call, and movement comes back at once.
    dark.brightness = 1;
    engine.setSettings(dark);
    QVERIFY(engine.isMoving());
}

void tst_Preview::aPressAfterStillnessCountsTimeFromThePress()
{
    Engine engine = engineWith(threeRows(), settingsWith(kRed, 7, 1));
    engine.play(3, 0);
    // The engine has been still since time 0, so the press restarts the clock instead of leaving
    // 5000 ms of backlog to catch up.
    QVERIFY(engine.keyDown(0x04, 5000));
    // No backlog from the idle time: the first fade comes one interval later.
    QCOMPARE(engine.advanceTo(5021), 0);
    // Press-to-light at speed 1 has a 22 ms interval, so the first tick is due at 5000 + 22.
    QCOMPARE(engine.advanceTo(5022), 1);
}

// ---------------------------------------------------------------------------

void tst_Preview::opacityFollowsBrightness_data()
{
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("opacity");
    // Opacity is 0 at brightness 0, then 75 + 30 (b − 1) from brightness 1 up. For example,
    // brightness 4 gives 75 + 90 = 165.
    const int expected[] = {0, 75, 105, 135, 165, 195, 225, 255};
    for (int b = 0; b <= 7; ++b)
        QTest::addRow("%d", b) << b << expected[b];
    // Values outside 0 … 7 are clamped: −1 gives the opacity of 0, and 9 gives that of 7.
    QTest::newRow("below the slider") << -1 << 0;
    QTest::newRow("above the slider") << 9 << 255;
}

void tst_Preview::opacityFollowsBrightness()
{
    QFETCH(int, brightness);
    QFETCH(int, opacity);
    QCOMPARE(opacityFor(brightness), opacity);
    Engine engine = engineWith(threeRows(), settingsWith(2, brightness));
    engine.play(0, 0);
    // Colour index 2 shows yellow with the default palette. Static applies the opacity straight
    // after play, with no tick.
    QCOMPARE(engine.lightAtMatrix(10), (KeyLight{{255, 255, 0}, opacity}));
}

void tst_Preview::loopUsesTheSharedLoopIndex()
{
    Settings s = settingsWith(kLoop);
    // Only slots 0 and 1 are changed, so the checks can tell which slot the engine reads.
    s.palette[0] = {1, 2, 3};
    s.palette[1] = {4, 5, 6};
    Engine engine = engineWith(threeRows(), s);
    engine.play(0, 0);
    QCOMPARE(engine.lightAtMatrix(21).colour, (Rgb{1, 2, 3}));
    // Indices below 0 or above the palette's slots show the same colour as LOOP (index 7): the
    // slot at the shared LOOP index, here still 0.
    for (int index : {-1, 8, 100}) {
        s.colorIndex = index;
        engine.setSettings(s);
        QCOMPARE(engine.lightAtMatrix(21).colour, (Rgb{1, 2, 3}));
    }
    // A plain index in range shows its own slot regardless of the LOOP index.
    s.colorIndex = 1;
    engine.setSettings(s);
    QCOMPARE(engine.lightAtMatrix(21).colour, (Rgb{4, 5, 6}));
}

// ---------------------------------------------------------------------------

void tst_Preview::rainbowStepMovesSixteenAlongTheWheel_data()
{
    QTest::addColumn<Rgb>("from");
    QTest::addColumn<int>("wheel");
    QTest::addColumn<Rgb>("to");
    // Going right from red moves 16 from red to blue, and going left moves 16 from red to green.
    // The channel that loses is reduced by the same 16 the next one gains.
    QTest::newRow("red, right") << Rgb{255, 0, 0} << kWheelRight << Rgb{239, 0, 16};
    QTest::newRow("red, left") << Rgb{255, 0, 0} << kWheelLeft << Rgb{239, 16, 0};
    // When fewer than 16 are left the step stops at the pure colour: 15 → 0 and 240 → 255, not
    // past it.
    QTest::newRow("red into blue ends at blue") << Rgb{15, 0, 240} << kWheelRight << Rgb{0, 0, 255};
    QTest::newRow("blue, right") << Rgb{0, 0, 255} << kWheelRight << Rgb{0, 16, 239};
    QTest::newRow("green, right") << Rgb{0, 255, 0} << kWheelRight << Rgb{16, 239, 0};
    QTest::newRow("green, left") << Rgb{0, 255, 0} << kWheelLeft << Rgb{0, 239, 16};
    QTest::newRow("blue, left") << Rgb{0, 0, 255} << kWheelLeft << Rgb{16, 0, 239};
    // A mix of two channels steps like its pure neighbours: left takes 16 from blue and gives it
    // to red.
    QTest::newRow("blue and red, left") << Rgb{100, 0, 100} << kWheelLeft << Rgb{116, 0, 84};
    QTest::newRow("green and red, right") << Rgb{100, 100, 0} << kWheelRight << Rgb{116, 84, 0};
    // Black is not on the wheel; a right step from it still adds 16 of green.
    QTest::newRow("black, right") << Rgb{0, 0, 0} << kWheelRight << Rgb{0, 16, 0};
}

void tst_Preview::rainbowStepMovesSixteenAlongTheWheel()
{
    QFETCH(Rgb, from);
    QFETCH(int, wheel);
    QFETCH(Rgb, to);
    QCOMPARE(rainbowStep(from, wheel), to);
}

void tst_Preview::rainbowWheelComesRoundInFortyEightSteps_data()
{
    QTest::addColumn<int>("wheel");
    QTest::addColumn<Rgb>("after16");
    QTest::addColumn<Rgb>("after32");
    QTest::newRow("right") << kWheelRight << Rgb{0, 0, 255} << Rgb{0, 255, 0};
    QTest::newRow("left") << kWheelLeft << Rgb{0, 255, 0} << Rgb{0, 0, 255};
}

void tst_Preview::rainbowWheelComesRoundInFortyEightSteps()
{
    QFETCH(int, wheel);
    QFETCH(Rgb, after16);
    QFETCH(Rgb, after32);
    // 255 / 16 needs 16 steps to pass one pure colour, so three colours make a full turn of 48
    // steps. Left and right reach green and blue in opposite orders.
    Rgb c{255, 0, 0};
    for (int step = 1; step <= 48; ++step) {
        c = rainbowStep(c, wheel);
        if (step == 16)
            QCOMPARE(c, after16);
        if (step == 32)
            QCOMPARE(c, after32);
    }
    // After 48 steps the colour is exactly red again, so rounding at each pure colour does not
    // drift the wheel.
    QCOMPARE(c, (Rgb{255, 0, 0}));
}

void tst_Preview::rainbowStartsFromEachKeysCentre_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("bands");
    QTest::addColumn<Rgb>("colour");
    // The wheel position is t = bands · (x − x0) / (x1 − x0): each band goes from one pure colour
    // to the next, red → green → blue → red.
    QTest::newRow("3 bands, t = 0") << 0 << 300 << 3 << Rgb{255, 0, 0};
    QTest::newRow("3 bands, t = 0.5") << 50 << 300 << 3 << Rgb{127, 127, 0};
    QTest::newRow("3 bands, t = 1") << 100 << 300 << 3 << Rgb{0, 255, 0};
    // At t = 1.2 the colour is 0.2 of the way from green to blue: 255 × 0.2 = 51 of blue and 204
    // of green.
    QTest::newRow("3 bands, t = 1.2") << 120 << 300 << 3 << Rgb{0, 204, 51};
    QTest::newRow("3 bands, t = 2") << 200 << 300 << 3 << Rgb{0, 0, 255};
    QTest::newRow("3 bands, t = 2.5") << 250 << 300 << 3 << Rgb{127, 0, 127};
    QTest::newRow("3 bands, t = 3") << 300 << 300 << 3 << Rgb{255, 0, 0};
    // With four bands the fourth runs from blue back through to red, so t = 2.5 is halfway green
    // to blue and t = 3.5 halfway blue to red.
    QTest::newRow("4 bands, t = 2.5") << 250 << 400 << 4 << Rgb{0, 127, 127};
    QTest::newRow("4 bands, t = 3") << 300 << 400 << 4 << Rgb{0, 255, 0};
    QTest::newRow("4 bands, t = 3.5") << 350 << 400 << 4 << Rgb{127, 127, 0};
    QTest::newRow("4 bands, t = 4") << 400 << 400 << 4 << Rgb{255, 0, 0};
    // x1 equal to x0 would divide by zero; such a span gives red for any x.
    QTest::newRow("one x for all keys") << 40 << 0 << 3 << Rgb{255, 0, 0};
}

void tst_Preview::rainbowStartsFromEachKeysCentre()
{
    QFETCH(int, x);
    QFETCH(int, x1);
    QFETCH(int, bands);
    QFETCH(Rgb, colour);
    QCOMPARE(rainbowColour(x, 0, x1, bands), colour);
}

void tst_Preview::rainbowWithAllKeysAtOneXStartsRed()
{
    // Both keys share the centre x 54.5, so the span of x is zero.
    Engine engine = engineWith({key(40, 0, 1, 0x04), key(40, 31, 2, 0x05)}, settingsWith(kRed));
    engine.play(10, 0);
    QCOMPARE(engine.lightAtMatrix(1), (KeyLight{{255, 0, 0}, 255}));
    QCOMPARE(engine.lightAtMatrix(2), (KeyLight{{255, 0, 0}, 255}));
    qint64 now = 0;
    runTicks(engine, now, 1);
    // After one tick each key moves one step along the wheel, as in the rainbowStep rows: red
    // right becomes {239, 0, 16}.
    QCOMPARE(engine.lightAtMatrix(2).colour, (Rgb{239, 0, 16}));
}

// ---------------------------------------------------------------------------

void tst_Preview::rowsRunEvenRisingOddFalling()
{
    const auto keys = threeRows();
    QList<QList<int>> matrices;
    // rowsOf returns, for each row, indices into the key list, so they are mapped to matrix
    // positions to compare with the drawn layout.
    for (const auto &row : rowsOf(keys)) {
        matrices.append(QList<int>{});
        for (int j : row)
            matrices.back() << keys[j].matrix;
    }
    // Rows are taken top to bottom; within a row even rows run left to right and odd rows right to
    // left, giving the snake order 10 11 12, 22 21 20, 30 31.
    QCOMPARE(matrices, (QList<QList<int>>{{10, 11, 12}, {22, 21, 20}, {30, 31}}));
}

void tst_Preview::aKeyLessThanHalfAKeyLowerStaysInTheRow()
{
    // Centre y 14, 28 (14 lower: not more than half of 29), 43 (15 lower: a new row).
    const std::vector<KeyPlace> keys{key(0, 0, 1, 0x04), key(31, 14, 2, 0x05), key(62, 29, 3, 0x06)};
    // A key joins the current row while its centre is not more than half a key height (14.5 for 29
    // px) below the row; 14 px stays, 15 px starts a new row.
    const auto rows = rowsOf(keys);
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0], (std::vector<int>{0, 1}));
    QCOMPARE(rows[1], (std::vector<int>{2}));
}

void tst_Preview::rowMarqueeLightsKeysRowByRowAndFades()
{
    Settings s = settingsWith(kLoop);
    Engine engine = engineWith(threeRows(), s);
    engine.play(2, 0);
    QVERIFY(litMatrices(engine).isEmpty());
    // The marquee walks the keys in the snake order from rowsOf and wraps from the last key back
    // to the first.
    const QList<int> order{10, 11, 12, 22, 21, 20, 30, 31, 10};
    // The LOOP slot moves on as each new row begins, including the wrap back to row 0, which takes
    // slot 3.
    const QList<int> loopSlot{0, 0, 0, 1, 1, 1, 2, 2, 3};
    qint64 now = 0;
    int previous = -1;
    for (int i = 0; i < order.size(); ++i) {
        runTicks(engine, now, 1);
        QCOMPARE(engine.lightAtMatrix(order[i]), (KeyLight{s.palette[loopSlot[i]], 255}));
        // The key lit a tick before has lost round(255 / 20).
        if (previous >= 0 && previous != order[i])
            QCOMPARE(engine.lightAtMatrix(previous).opacity, 255 - 13);
        previous = order[i];
    }
}

// ---------------------------------------------------------------------------

void tst_Preview::staticWithLoopStepsTheColourEachTick()
{
    // Static with LOOP at speed 4 ticks every 1500 ms and moves the LOOP index on each tick.
    Settings s = settingsWith(kLoop, 7, 4);
    Engine engine = engineWith(threeRows(), s);
    engine.play(0, 0);
    qint64 now = 0;
    for (int tick = 1; tick <= 8; ++tick) {
        runTicks(engine, now, 1);
        // The LOOP index runs 0 … 6 and wraps, so tick 7 shows slot 0 again.
        QCOMPARE(engine.loopIndex(), tick % 7);
        QCOMPARE(engine.lightAtMatrix(31), (KeyLight{s.palette[tick % 7], 255}));
    }
}

void tst_Preview::stillNeverChanges()
{
    Settings s = settingsWith(kLoop);
    Engine engine = engineWith(threeRows(), s);
    engine.play(0, 0);
    qint64 now = 0;
    // Three ticks leave the LOOP index at 3.
    runTicks(engine, now, 3);  // static with LOOP steps the shared index
    engine.play(4, now);       // still keeps it
    QCOMPARE(engine.lightAtMatrix(10), (KeyLight{s.palette[3], 255}));
    QCOMPARE(engine.advanceTo(now + 100'000), 0);
    QCOMPARE(engine.lightAtMatrix(10), (KeyLight{s.palette[3], 255}));
}

void tst_Preview::breathingRisesAndFalls()
{
    Settings s = settingsWith(kLoop, 7, 1);
    Engine engine = engineWith(threeRows(), s);
    engine.play(1, 0);
    QCOMPARE(engine.lightAtMatrix(20).opacity, 0);
    qint64 now = 0;
    // Pairs of tick count and opacity: the opacity is 5 times the counter up to 51 (255), then
    // falls by 5 a tick back to 5 at tick 101.
    const QList<QPair<int, int>> counterOpacity{{1, 5}, {50, 250}, {51, 255}, {52, 250}, {101, 5}};
    int counter = 0;
    for (const auto &[at, opacity] : counterOpacity) {
        runTicks(engine, now, at - counter);
        counter = at;
        QCOMPARE(engine.lightAtMatrix(20), (KeyLight{s.palette[0], opacity}));
    }
    // The counter wraps to 0: dark, and LOOP moves on.
    runTicks(engine, now, 1);
    // Tick 102 wraps the counter to 0; that tick shows the next LOOP slot at opacity 0.
    QCOMPARE(engine.lightAtMatrix(20), (KeyLight{s.palette[1], 0}));

    // At brightness 3 the peak is 51 × 5 × 3 / 7.
    s.brightness = 3;
    engine.setSettings(s);
    runTicks(engine, now, 51);
    // 51 more ticks bring the counter back to its peak; 51 × 5 × 3 / 7 = 765 / 7 = 109.28, shown
    // as 109.
    QCOMPARE(engine.lightAtMatrix(20).opacity, 109);
}

void tst_Preview::pressToLightLightsThePressedKeyAndFades()
{
    Settings s = settingsWith(kLoop, 7, 1);
    Engine engine = engineWith(threeRows(), s);
    engine.play(3, 0);
    QVERIFY(litMatrices(engine).isEmpty());
    // Code 0x05 is matrix 11 in threeRows. The press lights it at once, with no tick.
    QVERIFY(engine.keyDown(0x05, 0));
    QCOMPARE(litMatrices(engine), QList<int>{11});
    QCOMPARE(engine.lightAtMatrix(11), (KeyLight{s.palette[0], 255}));
    // Each press takes the current LOOP slot and moves the index on, so the next press shows slot
    // 1.
    QCOMPARE(engine.loopIndex(), 1);
    qint64 now = 0;
    runTicks(engine, now, 1);
    // At brightness 7 each tick takes round(255 / 30) = round(8.5) = 9 from a lit key.
    QCOMPARE(engine.lightAtMatrix(11).opacity, 255 - 9);  // round(255 / 30)
    QVERIFY(engine.keyDown(0x0B, now));
    QCOMPARE(engine.lightAtMatrix(31), (KeyLight{s.palette[1], 255}));

    // At brightness 3 a press lights at round(255 × 3 / 7) and fades by round(135 / 30).
    s.brightness = 3;
    engine.setSettings(s);
    // Playing again clears the earlier lit keys, so only the new press lights below.
    engine.play(3, now);
    QVERIFY(engine.keyDown(0x04, now));
    QCOMPARE(engine.lightAtMatrix(10).opacity, 109);
    runTicks(engine, now, 1);
    QCOMPARE(engine.lightAtMatrix(10).opacity, 109 - 5);
    // It fades out completely, then nothing moves.
    now += 100'000;
    // Each key fades by 5 a tick from 109, so 22 ticks darken it; 40 leave a margin. The 100 000
    // ms jump before the loop gives backlog that the catch-up cap limits.
    for (int i = 0; i < 40; ++i)
        engine.advanceTo(now += engine.interval());
    QVERIFY(litMatrices(engine).isEmpty());
    QVERIFY(!engine.isMoving());
}

void tst_Preview::loopByPressesRunsAcrossTheLongerSideOfTheRow()
{
    Settings s = settingsWith(kLoop, 7, 1);
    Engine engine = engineWith(spreadRow(5), s);
    // Loop by presses starts with every key lit in slot 0 and waits still until a press.
    engine.play(5, 0);
    QCOMPARE(engine.lightAtMatrix(0), (KeyLight{s.palette[0], 255}));
    QVERIFY(!engine.isMoving());
    // The second key of five: 2 keys to one end, 4 to the other, a run of 5 ticks.
    QVERIFY(engine.keyDown(0x05, 0));
    qint64 now = 0;
    runTicks(engine, now, 1);
    // The first tick of a run does not move the LOOP index; each later tick moves it by one.
    QCOMPARE(engine.loopIndex(), 0);  // not on its first tick
    runTicks(engine, now, 4);
    // A run lasts one tick more than the keys on the longer side of the pressed key, counting the
    // key itself: 4 + 1 = 5 ticks, of which 4 move the index.
    QCOMPARE(engine.loopIndex(), 4);
    // Every key shows the one loop colour.
    for (int m = 0; m < 5; ++m)
        QCOMPARE(engine.lightAtMatrix(m), (KeyLight{s.palette[4], 255}));
    QVERIFY(!engine.isMoving());
    QCOMPARE(engine.advanceTo(now + 1000), 0);
    QCOMPARE(engine.loopIndex(), 4);
}

void tst_Preview::furtherPressesEndWithTheFirstRun()
{
    Engine engine = engineWith(spreadRow(5), settingsWith(kLoop, 7, 1));
    engine.play(5, 0);
    // The middle of five keys has 3 on each side counting itself, a run of 4 ticks.
    QVERIFY(engine.keyDown(0x06, 0));  // the middle key: a run of 4 ticks
    qint64 now = 0;
    runTicks(engine, now, 2);
    QCOMPARE(engine.loopIndex(), 1);
    // The first key has 5 keys on its longer side, a run of 6 ticks, but it does not extend the
    // run already going.
    QVERIFY(engine.keyDown(0x04, now));  // an end key: a run of 6 ticks
    runTicks(engine, now, 2);
    // Two more ticks of the first run, one after the first tick of the second.
    QCOMPARE(engine.loopIndex(), 4);
    QVERIFY(!engine.isMoving());

    // Without LOOP the colour stays.
    Engine plain = engineWith(spreadRow(5), settingsWith(3, 7, 1));
    plain.play(5, 0);
    QVERIFY(plain.keyDown(0x06, 0));
    now = 0;
    runTicks(plain, now, 4);
    // Colour index 3 is blue in the default palette, and with no LOOP the runs never change it.
    QCOMPARE(plain.lightAtMatrix(2).colour, (Rgb{0, 0, 255}));
}

void tst_Preview::raindropsPickAmongAllDrawnKeys()
{
    QList<int> bounds;
    int pick = 0;
    // The random source is given in the constructor and is called with the number of drawn keys;
    // its result picks which key falls.
    Engine engine([&](int bound) { bounds << bound; return pick; });
    Settings s = settingsWith(kLoop, 7, 1);
    engine.setKeys(spreadRow(3));
    engine.setSettings(s);
    engine.play(8, 0);
    QVERIFY(litMatrices(engine).isEmpty());
    qint64 now = 0;
    pick = 2;  // the last key may fall too
    runTicks(engine, now, 1);
    // One call per tick with bound 3: every drawn key can be picked, the last one included.
    QCOMPARE(bounds, QList<int>{3});
    QCOMPARE(engine.lightAtMatrix(2), (KeyLight{s.palette[0], 255}));
    QCOMPARE(engine.loopIndex(), 1);
    pick = 0;
    runTicks(engine, now, 1);
    QCOMPARE(engine.lightAtMatrix(0), (KeyLight{s.palette[1], 255}));
    // Raindrops fade by round(255 / 60) = round(4.25) = 4 a tick.
    QCOMPARE(engine.lightAtMatrix(2).opacity, 255 - 4);  // round(255 / 60)

    // A random source that strays out of bounds still lights a drawn key.
    pick = 99;
    runTicks(engine, now, 1);
    // A pick of 99 is out of range for three keys; here it relights the last key at full opacity.
    QCOMPARE(engine.lightAtMatrix(2).opacity, 255);

    // One key alone still rains.
    Engine single([](int) { return 0; });
    single.setKeys({key(0, 0, 7, 0x04)});
    single.play(8, 0);
    // Settings were never set, so the defaults apply. Raindrops tick every 60 ms at that speed,
    // and the second interval ends at 60.
    QCOMPARE(single.advanceTo(30 + 30), 1);  // speed 4: 60 ms
    QCOMPARE(single.lightAtMatrix(7).opacity, 255);
}

void tst_Preview::ripplesGrowFifteenPixelsATick()
{
    // A key 100 px to the right of the pressed one.
    Settings s = settingsWith(1, 7, 1);
    Engine engine = engineWith({key(0, 0, 1, 0x04), key(100, 0, 2, 0x05)}, s);
    engine.play(9, 0);
    QVERIFY(engine.keyDown(0x04, 0));
    qint64 now = 0;
    // The ring grows 15 px each tick, so after one tick its radius is 15 and holds only the
    // pressed key.
    runTicks(engine, now, 1);  // radius 15: the pressed key itself
    QCOMPARE(engine.lightAtMatrix(1), (KeyLight{s.palette[1], 255}));
    QCOMPARE(engine.lightAtMatrix(2).opacity, 0);
    runTicks(engine, now, 5);  // radius 90
    QCOMPARE(engine.lightAtMatrix(2).opacity, 0);
    // Lit keys fade by round(255 / 10) = round(25.5) = 26 a tick, so five ticks leave 255 − 130 =
    // 125.
    QCOMPARE(engine.lightAtMatrix(1).opacity, 255 - 5 * 26);  // round(255 / 10) a tick
    runTicks(engine, now, 1);  // radius 105: the ring from 90 to 105 holds it
    // A key is lit when its distance from the press lies between the last radius and the new one:
    // 100 lies in the ring from 90 to 105.
    QCOMPARE(engine.lightAtMatrix(2), (KeyLight{s.palette[1], 255}));
    runTicks(engine, now, 1);  // radius 120: the ring has passed
    QCOMPARE(engine.lightAtMatrix(2).opacity, 255 - 26);
}

void tst_Preview::aFourthRippleRestartsTheFirstCircle()
{
    Engine engine = engineWith(spreadRow(4), settingsWith(kRed, 7, 1));
    engine.play(9, 0);
    // Four presses on one tick; the engine keeps three circles, so the fourth press takes the
    // place of the first.
    for (int code : {0x04, 0x05, 0x06, 0x07})
        QVERIFY(engine.keyDown(code, 0));
    qint64 now = 0;
    runTicks(engine, now, 1);
    // Three circles: the first now starts at the fourth key.
    QCOMPARE(litMatrices(engine), (QList<int>{1, 2, 3}));
}

void tst_Preview::ripplesEndPastSevenHundredPixels()
{
    Engine engine = engineWith({key(0, 0, 1, 0x04), key(690, 0, 2, 0x05)}, settingsWith(kLoop, 7, 1));
    engine.play(9, 0);
    QVERIFY(engine.keyDown(0x04, 0));
    qint64 now = 0;
    // 46 ticks × 15 px reach 690, the far key's distance.
    runTicks(engine, now, 46);  // radius 690: the far key lights
    QCOMPARE(engine.lightAtMatrix(2).opacity, 255);
    QCOMPARE(engine.loopIndex(), 2);  // once per key lit
    // Radius 705 is past 700, so the circle is dropped and no key further out can light.
    runTicks(engine, now, 1);  // radius 705: the circle ends
    // With no circle left the keys fade out and the preview rests.
    for (int i = 0; i < 20; ++i)
        engine.advanceTo(now += engine.interval());
    QVERIFY(litMatrices(engine).isEmpty());
    QVERIFY(!engine.isMoving());
    QCOMPARE(engine.loopIndex(), 2);
}

void tst_Preview::pictureKeysShowTheirOwnColour()
{
    Settings s = settingsWith(kRed, 5);
    // Each matrix position takes four values, so position p starts at 4 p: here position 5 starts
    // at 20.
    std::vector<int> picture(512, 0);
    // Position 5: mode, then red, green, blue at 20 … 23. Values at 15 … 17
    // (three per position) belong to positions 3 and 4.
    picture[20] = 0x10;
    picture[21] = 200;
    picture[22] = 100;
    picture[23] = 50;
    picture[15] = 1;
    picture[16] = 2;
    picture[17] = 3;
    picture[4] = 0;  // position 1 unpainted, with a colour left behind
    picture[5] = 90;
    s.pictures[2] = picture;
    // The first picture holds only the first value and red and green of position 0; the missing
    // blue counts as 0.
    s.pictures[0] = {0x17, 9, 9};  // a short list: what is missing is black
    Engine engine = engineWith({key(0, 0, 5, 0x04), key(31, 0, 0, 0x05), key(62, 0, 1, 0x06)}, s);
    // 0x35 shows pictures[2], 0x34 pictures[1] and 0x33 pictures[0]. Brightness 5 gives opacity
    // 195.
    engine.play(0x35, 0);
    QCOMPARE(engine.lightAtMatrix(5), (KeyLight{{200, 100, 50}, 195}));
    QCOMPARE(engine.lightAtMatrix(0).opacity, 0);
    QCOMPARE(engine.lightAtMatrix(1).opacity, 0);
    engine.play(0x33, 0);
    // Position 5 is past the end of the three-value list, so it is dark under this picture.
    QCOMPARE(engine.lightAtMatrix(0), (KeyLight{{9, 9, 0}, 195}));
    QCOMPARE(engine.lightAtMatrix(5).opacity, 0);
    // Out-of-range values are clamped.
    s.pictures[0] = {0x10, 300, -4, 128};
    engine.setSettings(s);
    // Each channel is clamped to 0 … 255: 300 → 255, −4 → 0.
    QCOMPARE(engine.lightAtMatrix(0).colour, (Rgb{255, 0, 128}));
}

void tst_Preview::noSelectionDrawsNothing()
{
    Engine engine = engineWith(threeRows(), settingsWith(kRed));
    engine.play(0, 0);
    // All eight drawn keys of threeRows are lit by static.
    QCOMPARE(litMatrices(engine).size(), 8);
    engine.play(-1, 0);
    QVERIFY(litMatrices(engine).isEmpty());
    // With no selection a press is refused and lights nothing.
    QVERIFY(!engine.keyDown(0x04, 0));
    QVERIFY(litMatrices(engine).isEmpty());
}

void tst_Preview::placeholdersAndUnknownCodesAreNeverLit()
{
    // Matrix 1 has no drawn key; the key at 9 sends nothing (code 0); a key
    // outside the matrix has a code but no position.
    Engine engine = engineWith({key(0, 0, 0, 0x04), key(31, 0, 2, 0x05), key(62, 0, 9, 0),
                                key(93, 0, 200, 0x08)},
                               settingsWith(kRed, 7, 1));
    engine.play(0, 0);
    // A position with no drawn key, and positions outside the matrix, give a default KeyLight.
    QCOMPARE(engine.lightAtMatrix(1), KeyLight{});
    QCOMPARE(engine.lightAtMatrix(-1), KeyLight{});
    QCOMPARE(engine.lightAtMatrix(128), KeyLight{});
    for (int effect : {3, 9}) {
        engine.play(effect, 0);
        // Code 0x08 belongs to a key with no matrix position, and the others match no drawn key,
        // so no press is taken by press-to-light or ripples.
        for (int code : {0x00, 0x08, 0x29, 0xE0, 0xF0, -3, 300})
            QVERIFY2(!engine.keyDown(code, 0), qPrintable(QString::number(code)));
        qint64 now = 0;
        engine.advanceTo(now += 1000);
        QVERIFY(litMatrices(engine).isEmpty());
        QVERIFY(!engine.isMoving());
    }
}

void tst_Preview::newBrightnessShowsAtOnceOnWholeDrawings()
{
    Settings s = settingsWith(kRed, 7);
    s.pictures[1].assign(512, 0);
    // Position 22 starts at value 4 × 22 = 88; its colour stays 0, so it is black but still
    // carries the brightness.
    s.pictures[1][4 * 22] = 0x10;  // position 22 painted black
    Engine engine = engineWith(threeRows(), s);
    for (int effect : {0, 4, 6, 0x34}) {
        s.brightness = 7;
        engine.setSettings(s);
        engine.play(effect, 0);
        s.brightness = 2;
        engine.setSettings(s);
        // Brightness 2 gives opacity 105, and each of static, marquee, rainbow and picture shows
        // it without waiting for a tick.
        QCOMPARE(engine.lightAtMatrix(22).opacity, 105);
    }
    // A new colour shows at once on a static drawing.
    s.colorIndex = 3;
    engine.setSettings(s);
    engine.play(0, 0);
    // Colour index 3 is blue; static shows it at once on play.
    QCOMPARE(engine.lightAtMatrix(22).colour, (Rgb{0, 0, 255}));
}

// ---------------------------------------------------------------------------

static QVariantMap keyMap(int x, int y, int matrix, int code, const QString &name, int width = 29,
                          int height = 29)
{
    // A key as the scene gives it: a variant map with keyX, keyY, keyWidth, keyHeight, keyType,
    // name, matrix and keyCode_Default.
    return {{"keyX", x}, {"keyY", y}, {"keyWidth", width}, {"keyHeight", height}, {"keyType", 1},
            {"name", name}, {"matrix", matrix}, {"keyCode_Default", code}};
}

void tst_Preview::itemRunsOnlyWhileShownAndMoving()
{
    LightingPreview item;
    qint64 clock = 0;
    bool ticking = false;
    // The item reads time only through this clock. While ticking is true each read adds 50 ms, so
    // the timer's polls move time on without a real wait.
    item.setClock([&clock, &ticking] { return ticking ? clock += 50 : clock; });
    item.setSpeedLV(1);
    item.setKeys({keyMap(0, 0, 0, 0x04, "A"), keyMap(31, 0, 1, 0x05, "B")});
    item.play(0);
    // isRunning is true only while the item is active and the engine is moving.
    QVERIFY(!item.isRunning());  // a static colour does not move
    item.play(6);
    QVERIFY(item.isRunning());
    item.setActive(false);
    QVERIFY(!item.isRunning());
    item.setActive(true);
    QVERIFY(item.isRunning());

    item.play(3);
    QVERIFY(!item.isRunning());
    item.setActive(false);
    // A press while inactive is dropped, not kept for later.
    item.detectKeyboard(true, 0x04);  // hidden: no reaction
    QCOMPARE(item.lightAt(0).value("opacity").toInt(), 0);
    item.setActive(true);
    // The first argument tells a press from a release; only presses light keys.
    item.detectKeyboard(false, 0x04);  // a release: no reaction
    QCOMPARE(item.lightAt(0).value("opacity").toInt(), 0);
    // drawn is emitted once for the press that lights the key.
    QSignalSpy drawn(&item, &LightingPreview::drawn);
    item.detectKeyboard(true, 0x04);
    QCOMPARE(item.lightAt(0).value("opacity").toInt(), 255);
    QCOMPARE(drawn.count(), 1);
    QVERIFY(item.isRunning());
    // The key fades with the clock and the timer stops when it is dark.
    ticking = true;
    // QTRY_VERIFY keeps processing events, so the item's timer runs ticks until the key is dark
    // and the engine stops moving.
    QTRY_VERIFY(!item.isRunning());
    QCOMPARE(item.lightAt(0).value("opacity").toInt(), 0);
}

void tst_Preview::itemTakesTheSceneLists()
{
    LightingPreview item;
    // A list entry that is not a map does not stop the real key at matrix 4 from being used.
    item.setKeys({keyMap(0, 0, 4, 0x04, "A"), QVariant(QStringLiteral("junk"))});
    // The palette as a profile file gives it: texts. A short list keeps the
    // default colours of the slots it does not hold in full.
    item.setPalette({"10", "20", "30", 40, 50, 60, 999, "x"});
    item.setColorIndex(1);
    item.setBrightnessLV(4);
    item.play(0);
    // Colour index 1 reads {40, 50, 60}; brightness 4 gives opacity 165.
    QCOMPARE(item.lightAt(4), (QVariantMap{{"red", 40}, {"green", 50}, {"blue", 60}, {"opacity", 165}}));
    item.setColorIndex(2);
    QCOMPARE(item.lightAt(4).value("red").toInt(), 255);
    QCOMPARE(item.lightAt(4).value("green").toInt(), 255);
    item.setColorIndex(0);
    QCOMPARE(item.lightAt(4).value("red").toInt(), 10);

    QVariantList picture;
    for (int i = 0; i < 512; ++i)
        picture << QString::number(i % 4 == 0 ? 16 : 1);
    picture[17] = "200";
    picture[18] = "100";
    picture[19] = "50";
    // The empty first list leaves pictures[0] empty; the second fills pictures[1], shown by effect
    // 0x34.
    item.setPictures({QVariantList{}, picture});
    item.play(0x34);
    QCOMPARE(item.lightAt(4), (QVariantMap{{"red", 200}, {"green", 100}, {"blue", 50}, {"opacity", 165}}));
    QCOMPARE(item.effectIndex(), 0x34);
}

void tst_Preview::labelsAreDrawnInStripsOfOneLine()
{
    // Rows of faces 10 px high, 31 px apart, a face two rows high between
    // the second and third rows, and a key without a face.
    const auto label = [](qreal x, qreal y, qreal height = 10) {
        KeyLabel l;
        l.face = QRectF(x, y, 20, height);
        return l;
    };
    std::vector<KeyLabel> labels{label(0, 62), label(0, 0), label(31, 1), label(0, 31),
                                 label(62, 31, 41), label(31, 30), KeyLabel{}, label(31, 63)};
    // bandsOf groups label indices into strips by their faces' vertical spans, top to bottom.
    const auto bands = bandsOf(labels);
    QCOMPARE(bands.size(), std::size_t(4));
    QCOMPARE(bands[0], (std::vector<int>{1, 2}));
    // Faces that overlap vertically share a strip; the expected lists order each strip by the top
    // of the face, so 5 (top 30) comes before 3 (top 31).
    QCOMPARE(bands[1], (std::vector<int>{5, 3}));
    // The 41 px high face spans 31 … 72 and gets a strip of its own between the second and third.
    QCOMPARE(bands[2], (std::vector<int>{4}));
    // Label 6 has an empty face and is in no strip.
    QCOMPARE(bands[3], (std::vector<int>{0, 7}));
}

void tst_Preview::capsAreDrawnFromTheSkinsPictures()
{
    QTemporaryDir red;
    QTemporaryDir blue;
    QImage cap(29, 29, QImage::Format_ARGB32);
    cap.fill(Qt::red);
    // Caps are read from the skin folder by file name; the red skin has only the k1 picture, the
    // blue skin k1 and k2.
    QVERIFY(cap.save(red.filePath("k1-0.png")));
    cap.fill(Qt::blue);
    QVERIFY(cap.save(blue.filePath("k1-0.png")));
    QVERIFY(cap.save(blue.filePath("k2-0.png")));

    KeyCaps caps;
    caps.setSize({120, 40});
    // A 1 u cap, a cap the red skin has no picture for, and a key without a cap.
    QVariantMap one = keyMap(0, 0, 0, 0x04, "A");
    QVariantMap wide = keyMap(40, 0, 1, 0x05, "B", 37);
    // keyType 2 looks for the k2 picture; keyType 0 draws no cap at all.
    wide["keyType"] = 2;
    QVariantMap none = keyMap(80, 0, 2, 0x06, "C");
    none["keyType"] = 0;
    caps.setKeys({one, wide, none});
    const auto render = [&caps] {
        QImage image(120, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        caps.paint(&painter);
        return image;
    };

    caps.setFolder(QUrl::fromLocalFile(red.path() + "/"));
    QImage shot = render();
    // The 1 u cap is drawn over its key's 29 px square. The wide key gets nothing under the red
    // skin, the capless key never, and y 35 lies below every cap.
    QCOMPARE(shot.pixel(14, 14), qRgb(255, 0, 0));
    QCOMPARE(shot.pixel(58, 14), qRgba(0, 0, 0, 0));
    QCOMPARE(shot.pixel(94, 14), qRgba(0, 0, 0, 0));
    QCOMPARE(shot.pixel(14, 35), qRgba(0, 0, 0, 0));

    // Another skin: its pictures, the wide one drawn to its cap's size.
    caps.setFolder(QUrl::fromLocalFile(blue.path() + "/"));
    shot = render();
    QCOMPARE(shot.pixel(14, 14), qRgb(0, 0, 255));
    // The k2 picture is 29 px wide yet fills the 37 px cap from x 40 to 76; x 78 is past it.
    QCOMPARE(shot.pixel(76, 14), qRgb(0, 0, 255));
    QCOMPARE(shot.pixel(78, 14), qRgba(0, 0, 0, 0));
}

namespace {
// Counts its paintings.
class CountedCaps : public KeyCaps
{
public:
    using KeyCaps::KeyCaps;
    int paintings = 0;
    // Each call adds one and then paints as KeyCaps does, so the count is the number of paint
    // calls.
    void paint(QPainter *painter) override
    {
        ++paintings;
        KeyCaps::paint(painter);
    }
};
} // namespace

// A page built but hidden holds no picture of its painted items; shown, they
// paint what was asked of them while hidden.
void tst_Preview::hiddenPaintedItemsPaintWhenShown()
{
    QTemporaryDir skin;
    QImage cap(29, 29, QImage::Format_ARGB32);
    cap.fill(Qt::red);
    QVERIFY(cap.save(skin.filePath("k1-0.png")));

    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(60, 40);
    // The page starts hidden, so the caps inside it are created, sized and given keys before ever
    // being visible.
    auto *page = new QQuickItem(window.contentItem());
    page->setVisible(false);
    auto *caps = new CountedCaps(page);
    caps->setSize({60, 40});
    caps->setFolder(QUrl::fromLocalFile(skin.path() + "/"));
    caps->setKeys({keyMap(0, 0, 0, 0x04, "A")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QImage shot = window.grabWindow();
    // While the page is hidden no paint call is made, and the window shows only its black
    // background.
    QCOMPARE(caps->paintings, 0);
    QCOMPARE(shot.pixel(14, 14), qRgb(0, 0, 0));

    page->setVisible(true);
    shot = window.grabWindow();
    // Showing the page causes exactly one paint with the settings given while hidden.
    QCOMPARE(caps->paintings, 1);
    QCOMPARE(shot.pixel(14, 14), qRgb(255, 0, 0));

    // Hidden and shown again with nothing changed: no new painting.
    page->setVisible(false);
    window.grabWindow();
    page->setVisible(true);
    shot = window.grabWindow();
    // A second show with nothing changed reuses the picture already painted.
    QCOMPARE(caps->paintings, 1);
    QCOMPARE(shot.pixel(14, 14), qRgb(255, 0, 0));
}

// The brightest pixel of a part of a picture.
static QRgb brightest(const QImage &image, int x0, int x1)
{
    // Brightness here is the sum of the three channels; starting from black means an all-black
    // region returns black, and ties keep the earlier pixel.
    QRgb best = qRgb(0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > qRed(best) + qGreen(best) + qBlue(best))
                best = p;
        }
    }
    return best;
}

// How many pixels of a part of a picture have a colour.
static int pixelsOf(const QImage &image, int x0, int x1, QRgb colour)
{
    // Counts exact matches only, alpha included, so a pixel one level off is not counted.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x)
            count += image.pixel(x, y) == colour;
    }
    return count;
}

void tst_Preview::itemDrawsEachLabelInItsKeysColour()
{
    QQuickWindow window;
    window.setColor(Qt::black);
    window.resize(120, 40);
    auto *item = new LightingPreview(window.contentItem());
    item->setSize({120, 40});
    // Black legends over black keys leave only the lit colour and its glow to find.
    item->setLegendColor(Qt::black);
    item->setKeys({keyMap(0, 0, 0, 0x04, "W"), keyMap(60, 0, 1, 0x05, "W")});
    QVariantList picture(512, 0);
    // Position 0's values start at 0 with red at 1; position 1's start at 4 with blue at 7.
    picture[0] = 0x10;  // position 0: red
    picture[1] = 255;
    picture[4] = 0x10;  // position 1: blue
    picture[7] = 255;
    // The list holds one picture, pictures[0], shown by effect 0x33.
    item->setPictures(QVariantList{QVariant(picture)});
    item->play(0x33);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QImage shot = window.grabWindow();
    QCOMPARE(brightest(shot, 0, 29), qRgb(255, 0, 0));
    QCOMPARE(brightest(shot, 60, 89), qRgb(0, 0, 255));
    QCOMPARE(brightest(shot, 29, 60), qRgb(0, 0, 0));  // nothing between the keys
    QCOMPARE(brightest(shot, 89, 120), qRgb(0, 0, 0));
    // The light glows faintly around the label: 255 × 0.28 of red.
    QVERIFY(pixelsOf(shot, 0, 29, qRgb(71, 0, 0)) > 10);
    QCOMPARE(pixelsOf(shot, 29, 60, qRgb(71, 0, 0)), 0);

    // Brightness 1: the label at 75 over a glow of 21.
    item->setBrightnessLV(1);
    shot = window.grabWindow();
    // Brightness 1 gives opacity 75, and its glow is 75 × 0.28 = 21. The test allows 2 levels of
    // rounding around its expected sum.
    QVERIFY2(qAbs(qRed(brightest(shot, 0, 29)) - (75 + 21 * 180 / 255)) <= 2,
             qPrintable(QString::number(qRed(brightest(shot, 0, 29)))));

    // Dark keys show their legends faintly.
    item->setLegendColor(QColor(0, 200, 0));
    item->play(-1);
    shot = window.grabWindow();
    // With no selection every key is dark, and the legend shows at three tenths of its colour: 200
    // × 0.3 = 60 of green.
    QCOMPARE(brightest(shot, 0, 29), qRgb(0, 60, 0));
    QCOMPARE(brightest(shot, 29, 60), qRgb(0, 0, 0));
}

// Runs the tests with a full application object, which the QQuickWindow tests need.
QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
