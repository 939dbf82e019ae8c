// End to end: the colour page and the back-lighting page with the real scene
// and bridge, changing the lighting of the virtual keyboard.
#include "e2e_fixture.h"

#include <QtCore/QSettings>

using namespace e2e;

namespace {

using LedType = std::array<uint8_t, 7>;

void clickAt(myQQuickView *view, QQuickItem *item, qreal x, qreal y)
{
    // x and y are in the item's own coordinates and are mapped to the scene before the click.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, item->mapToScene(QPointF(x, y)).toPoint());
}

// A seven-step slider: the release at the right end of step k sets k.
void setSlider(myQQuickView *view, QQuickItem *slider, int step)
{
    // Each step is 20 pixels wide: step 5 clicks at x = 99, step 2 at x = 39, and step 7 at x =
    // 139.
    clickAt(view, slider, step * 20 - 1, slider->height() / 2);
}

// Only profile 0 is checked, the profile these tests start on.
LedType lighting() { return r5sim::state().profiles[0].ledType; }

QByteArray hex(const LedType &bytes)
{
    // Used as a failure message, so a mismatch prints all seven bytes.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())).toHex(' ');
}

// The profile file as the program wrote it, read afresh.
QVariant stored(const QString &key)
{
    // The relative path resolves against the current directory, which the test's DataFolder has
    // switched to its own copy.
    QSettings profile(QStringLiteral("modules/setting/p1.bin"), QSettings::IniFormat);
    return profile.value(key);
}

} // namespace

// Each test writes p1.bin, so every test gets a fresh data folder.
class LightingPagesTest : public FreshFolderTest
{
    Q_OBJECT

private slots:
    void init()
    {
        // The base resets the virtual keyboard first; setting the state before that call would be
        // wiped out.
        FreshFolderTest::init();
        r5sim::KeyboardState state = r5sim::defaultState();
        // Bytes 5 and 6 (0x21 and 0x13) are the ones the back-lighting test expects to change,
        // while the colour-page tests keep them.
        state.profiles[0].ledType = {1, 4, 2, 0, 0, 0x21, 0x13};
        r5sim::setState(state);
    }

    void waveWithItsControlsReachesTheKeyboard()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 2, "Page_Color"));
        QQuickItem *page = findItem(view, "Page_Color");

        // The mode list's row 1, then effect row 6, make the wheel usable; the wheel choice is
        // meant to survive the switch to row 2.
        QVERIFY(pick(view, findItem(view, "modeList"), 1));
        // The wheel is usable with INDUCTION BRIGHTEN; WAVE keeps its choice.
        QVERIFY(pick(view, findItem(view, "effectList"), 6));
        click(view, findItem(view, "wheelLeft"));
        QVERIFY(pick(view, findItem(view, "effectList"), 2));
        QCOMPARE(page->property("effectIndex").toInt(), 2);
        setSlider(view, findItem(view, "colorBrightnessSlider"), 5);
        setSlider(view, findItem(view, "colorSpeedSlider"), 2);
        click(view, findItem(view, "colorSlot4"));

        click(view, findItem(view, "colorApplyButton"));
        const LedType expected{6, 45, 6, 1, 4, 0x21, 0x13};
        // The expected value keeps bytes 5 and 6 from init, so the colour page leaves the
        // back-lighting bytes alone.
        QTRY_VERIFY2(lighting() == expected, hex(lighting()).constData());
        // The profile stores the same seven bytes as decimal strings, for example 0x21 → "33" and
        // 0x13 → "19".
        QCOMPARE(stored("color/ledType").toStringList(),
                 (QStringList{"6", "45", "6", "1", "4", "33", "19"}));
        // The palette went along: slot 4 of the keyboard's own colours, read
        // back at start, on the 0 ... 63 scale.
        QCOMPARE(r5sim::state().profiles[0].colors, r5sim::defaultState().profiles[0].colors);
        // An effect stores all five pictures and sends none.
        for (int k = 0; k < 5; ++k)
            QCOMPARE(stored(QStringLiteral("userPicture/%1").arg(k)).toList().size(), 512);
        // Each picture is expected to match the factory default, because choosing an effect sends
        // no picture.
        QCOMPARE(r5sim::state().profiles[0].pictures, r5sim::defaultState().profiles[0].pictures);
        QVERIFY(viewTakesInput(view));
    }

    void paintedPicture2IsSentAndTheOthersStored()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 2, "Page_Color"));

        // Mode row 0 with picture row 1 selects picture 2, which is index 1 in pictures.
        QVERIFY(pick(view, findItem(view, "modeList"), 0));
        QVERIFY(pick(view, findItem(view, "pictureList"), 1));
        click(view, findItem(view, "colorSlot0"));
        // A rectangle dragged over the first key (Esc, matrix 0).
        QQuickItem *esc = findItem(view, "colorKey0");
        QVERIFY(esc);
        // The corners are inset by 3 pixels so the press and the release both land inside the key.
        const QPoint from = esc->mapToScene(QPointF(3, 3)).toPoint();
        const QPoint to = esc->mapToScene(QPointF(esc->width() - 3, esc->height() - 3)).toPoint();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(esc->property("isSelect").toBool(), true);

        click(view, findItem(view, "colorApplyButton"));
        // Byte 0 reaching 0x34 shows the apply has reached the keyboard; the pictures are read
        // only after that.
        QTRY_COMPARE(int(lighting()[0]), 0x34);
        const auto pictures = r5sim::state().profiles[0].pictures;
        // Picture 2: mode byte 0x10 and slot 0's red, read from the keyboard
        // at start (63 × 4 = 252), back to 63 at position 0; the others untouched.
        QCOMPARE(int(pictures[1][0][0]), 0x10);
        // The stored value 252 is sent on the 0 ... 63 scale, so it arrives as 63.
        QCOMPARE(int(pictures[1][1][0]), 63);
        QCOMPARE(int(pictures[1][2][0]), 0);
        QCOMPARE(int(pictures[1][0][1]), 0);
        for (int k : {0, 2, 3, 4})
            QCOMPARE(pictures[k], r5sim::defaultState().profiles[0].pictures[k]);
        const QStringList second = stored("userPicture/1").toStringList();
        QCOMPARE(second.size(), 512);
        // The file keeps 252, not 63: the first four values are the mode byte 16 (0x10), red,
        // green and blue of position 0.
        QCOMPARE(second.mid(0, 4), (QStringList{"16", "252", "0", "0"}));
        for (int k : {0, 2, 3, 4})
            QCOMPARE(stored(QStringLiteral("userPicture/%1").arg(k)).toList().size(), 512);
        QVERIFY(viewTakesInput(view));
    }

    void backLightingChangesOnlyItsTwoBytes()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 3, "Page_BackLighting"));

        // Effect row 2, brightness step 7, speed step 4, the loop slot and the wheel's left arrow
        // are set together; all of them end up in bytes 5 and 6.
        QVERIFY(pick(view, findItem(view, "backLightingEffectList"), 2));
        setSlider(view, findItem(view, "backLightingBrightnessSlider"), 7);
        setSlider(view, findItem(view, "backLightingSpeedSlider"), 4);
        click(view, findItem(view, "backLightingSlotLoop"));
        QQuickItem *wheel = findItem(view, "backLightingWheel");
        click(view, within(wheel, "wheelLeft"));

        click(view, findItem(view, "backLightingApplyButton"));
        // The first five bytes are exactly init's, so the back-lighting page has changed nothing
        // else.
        const LedType expected{1, 4, 2, 0, 0, 0xE2, 0x7C};
        QTRY_VERIFY2(lighting() == expected, hex(lighting()).constData());
        QVERIFY(viewTakesInput(view));
    }

    void resetThenApplySendsTheDefaultProfile()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 2, "Page_Color"));

        click(view, findItem(view, "colorResetButton"));
        // The reset takes the busy lock; a click while the view is disabled would be lost, so
        // every step waits for input again.
        QVERIFY(viewTakesInput(view));
        // Nothing was sent yet.
        QCOMPARE(lighting(), (LedType{1, 4, 2, 0, 0, 0x21, 0x13}));
        click(view, findItem(view, "colorApplyButton"));
        QVERIFY(viewTakesInput(view));
        QVERIFY(showPage(view, 3, "Page_BackLighting"));
        click(view, findItem(view, "backLightingResetButton"));
        QVERIFY(viewTakesInput(view));
        click(view, findItem(view, "backLightingApplyButton"));

        // pD.bin: WAVE, 63, 4, right, LOOP, E0 3C, and its seven colours.
        const LedType expected{6, 63, 4, 0, 7, 0xE0, 0x3C};
        // Both applies together send the full default, including bytes 5 and 6 from the
        // back-lighting page.
        QTRY_VERIFY2(lighting() == expected, hex(lighting()).constData());
        // The colours are seven red, green and blue triples on the 0 ... 63 scale.
        const std::array<uint8_t, 21> colours{63, 0, 0, 0, 63, 0, 63, 63, 0, 0, 0, 63,
                                              0, 63, 63, 63, 0, 63, 63, 63, 63};
        QCOMPARE(r5sim::state().profiles[0].colors, colours);
        // Reset stores every picture as 512 zeros.
        const QStringList zeros(512, QStringLiteral("0"));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(stored(QStringLiteral("userPicture/%1").arg(k)).toStringList(), zeros);
        QVERIFY(viewTakesInput(view));
    }

    void lightingReportFromTheKeyboardRereadsBothPages()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 2, "Page_Color"));
        QQuickItem *page = findItem(view, "Page_Color");
        // Init's first byte, 1, shows up as effect index 4.
        QCOMPARE(page->property("effectIndex").toInt(), 4); // MARQUEE, type 1

        r5sim::changeLightingOnKeyboard({0x35, 63, 1, 0, 7, 0xE2, 0x7C});
        // The keyboard's report reaches both pages without any click; the colour page takes 0x35
        // as its effect index.
        QTRY_COMPARE(page->property("effectIndex").toInt(), 0x35);
        QCOMPARE(findItem(view, "modeList")->property("defaultIndex").toInt(), 0);
        QCOMPARE(findItem(view, "pictureList")->property("defaultIndex").toInt(), 2);
        QCOMPARE(findItem(view, "colorSpeedSlider")->property("currentIndex").toInt(), 7);
        QCOMPARE(page->property("selectedSlot").toInt(), 7);
        QCOMPARE(findItem(view, "backLightingEffectList")->property("defaultIndex").toInt(), 2);
        QCOMPARE(findItem(view, "backLightingWheel")->property("currentIndex").toInt(), 2);
        // The report is also written to the profile in decimal: 0x35 → "53", 0xE2 → "226" and 0x7C
        // → "124".
        QCOMPARE(stored("color/ledType").toStringList(),
                 (QStringList{"53", "63", "1", "0", "7", "226", "124"}));
    }
};

QTEST_MAIN(LightingPagesTest)
#include "tst_e2e_lighting.moc"
