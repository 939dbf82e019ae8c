// End to end: the colour page's live preview with the real scene and bridge
// and the virtual keyboard: what the keyboard reports starts the preview, key
// presses light keys, and the preview never talks to the keyboard.
#include "e2e_fixture.h"
#include "lighting_preview.h"

using namespace e2e;

namespace {

// Matrix positions of the shipped hardware definition.
constexpr int kMatrixA = 49;
constexpr int kMatrixS = 50;

LightingPreview *previewOf(myQQuickView *view)
{
    return qobject_cast<LightingPreview *>(findItem(view, "eft_Ctrl"));
}

int opacityAt(LightingPreview *preview, int matrix)
{
    return preview->lightAt(matrix).value("opacity").toInt();
}

using LedType = std::array<uint8_t, 7>;

// The program, started with this lighting mode on the keyboard, showing the
// colour page; its preview, or null when that failed.
LightingPreview *openColourPage(Widget &window, const LedType &ledType)
{
    r5sim::KeyboardState state = r5sim::state();
    state.profiles[0].ledType = ledType;
    r5sim::setState(state);
    startProgram(window);
    if (QTest::currentTestFailed() || !showPage(window.view(), 2, "Page_Color"))
        return nullptr;
    return previewOf(window.view());
}

// The calls that reached the keyboard's command interface.
std::vector<r5sim::TranscriptEntry> commands()
{
    return r5sim::transcriptFor(r5sim::kCommandPath);
}

} // namespace

class PreviewTest : public FreshFolderTest
{
    Q_OBJECT

private slots:
    void lightingReportOfType0StartsTheRainbow()
    {
        Widget window;
        LightingPreview *preview = openColourPage(window, {1, 63, 4, 0, 2, 0x21, 0x13});  // MARQUEE
        QVERIFY(preview);
        myQQuickView *view = window.view();
        QCOMPARE(preview->effectIndex(), 4);
        QVERIFY(!preview->isRunning());

        // INDUCTION BRIGHTEN, set on the keyboard itself, at its fastest.
        r5sim::changeLightingOnKeyboard({0, 63, 1, 0, 7, 0x21, 0x13});
        QTRY_COMPARE(preview->effectIndex(), 6);
        QVERIFY(preview->isRunning());
        QCOMPARE(preview->speedLV(), 1);
        const QVariantMap first = preview->lightAt(kMatrixA);
        QCOMPARE(first.value("opacity").toInt(), 255);
        QTRY_VERIFY(preview->lightAt(kMatrixA) != first);

        // Another page hides the colour page: the preview stops.
        QVERIFY(showPage(view, 0, "Page_Keydefine"));
        QTRY_VERIFY(!preview->isRunning());
    }

    void pressToLightLightsThePressedKey()
    {
        Widget window;
        LightingPreview *preview = openColourPage(window, {3, 63, 4, 0, 2, 0x21, 0x13});  // INDUCTION DARKEN
        QVERIFY(preview);
        myQQuickView *view = window.view();
        QCOMPARE(preview->effectIndex(), 3);
        QCOMPARE(opacityAt(preview, kMatrixA), 0);

        // As the input capture delivers it.
        view->sendKeyboardEvent(true, 0x04);
        QTRY_COMPARE(opacityAt(preview, kMatrixA), 255);
        QCOMPARE(opacityAt(preview, kMatrixS), 0);
        view->sendKeyboardEvent(false, 0x04);
        // It fades out by itself.
        QTRY_COMPARE(opacityAt(preview, kMatrixA), 0);
        QTRY_VERIFY(!preview->isRunning());
    }

    void noCommandReachesTheKeyboardWhileThePreviewPlays()
    {
        Widget window;
        LightingPreview *preview = openColourPage(window, {0, 63, 1, 0, 7, 0x21, 0x13});  // the rainbow, fastest
        QVERIFY(preview);
        myQQuickView *view = window.view();
        QTRY_VERIFY(preview->isRunning());
        QVERIFY(viewTakesInput(view));

        // Start-up read the keyboard through that interface.
        QVERIFY(!commands().empty());
        r5sim::clearTranscript();
        QSignalSpy drawn(preview, &LightingPreview::drawn);
        QTRY_VERIFY(drawn.count() >= 10);
        for (int code : {0x04, 0x16, 0x07, 0x09}) {
            view->sendKeyboardEvent(true, code);
            view->sendKeyboardEvent(false, code);
        }
        QTRY_VERIFY(drawn.count() >= 20);
        QVERIFY(preview->isRunning());
        QCOMPARE(commands().size(), std::size_t(0));
    }

private:
    static bool viewTakesInput(myQQuickView *view)
    {
        return QTest::qWaitFor([&] { return view->isEnabled(); }, 5000);
    }
};

QTEST_MAIN(PreviewTest)
#include "tst_e2e_preview.moc"
