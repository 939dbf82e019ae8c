import QtQuick
import QtTest
import "qrc:/modules/qml/R5"
import "qrc:/modules/qml/js/lighting.js" as Lighting

// The colour page and the back-lighting page on their own, with the fake
// bridge: synchronisation, painting, the colour editor, control enabling,
// Apply and Reset.
SceneGlobals {
    id: mainIten
    width: 800
    height: 520

    property var protectCalls: []
    function setProtectUI(ms) { protectCalls = protectCalls.concat([ms]); }

    property url sourceFnColorBackground: "image://test/759x442/#161B22"
    property url sourceFnCommonBackground: "image://test/759x396/#161B22"
    property url sourceFram2btn: "image://test/64x30/#2A323D"
    property url sourceReset0: "image://test/30x24/#202020"
    property url sourceReset1: "image://test/30x24/#00E5FF"
    property url sourceApply0: "image://test/30x24/#202020"
    property url sourceApply1: "image://test/30x24/#00E5FF"
    property url sourcePalette: "image://test/256x20/#202830"
    property url sourcePaletteIndex: "image://test/23x23/#00E5FF"
    property url sourceInputValue: "image://test/40x21/#202830"

    // Esc, A, B in a row, and a key on a matrix position the keyboard does
    // not have (130).
    readonly property var hwDef: [4, 128,
        9, 0, 1, "Esc", 0, 41,
        40, 47, 1, "A", 4, 4,
        71, 47, 1, "B", 5, 5,
        102, 47, 1, "X", 130, 0]

    readonly property var defaultPalette: Lighting.defaultPalette.map(String)

    Component {
        id: colorComponent
        Page_Color {}
    }

    Component {
        id: backComponent
        Page_BackLighting {}
    }

    // Stands in for the other page where one page needs the other's values.
    QtObject {
        id: otherPage
        property var lighting: null
        property var bytes: ({ bl0: 0x41, bl1: 0x0A })
        function currentLighting() { return lighting; }
        function currentBytes() { return bytes; }
    }

    TestCase {
        id: colorTest
        name: "ColourPage"
        when: windowShown

        property var page: null

        function init() {
            ui_View.restoreDefaults();
            mainIten.protectCalls = [];
            otherPage.lighting = null;
        }

        function start(ledType) {
            ui_View.answer("ui_B0H_GetColor", mainIten.defaultPalette);
            ui_View.answer("ui_88H_GetLEDType", ledType === undefined
                           ? ["6", "63", "4", "0", "7", "224", "60"] : ledType);
            page = createTemporaryObject(colorComponent, mainIten, { backLighting: otherPage });
            verify(page !== null);
            page.initUI(true, mainIten.hwDef);
            journal.clear();
            return page;
        }

        function item(name) {
            var found = findChild(page, name);
            verify(found !== null, "no " + name);
            return found;
        }

        function key(matrix) { return page.model.keyAt(matrix); }

        // What the preview shows on a key: red, green, blue, opacity.
        function lightOf(matrix) {
            var l = key(matrix).light();
            return [l.red, l.green, l.blue, l.opacity];
        }

        // Drags the painting rectangle from one key's centre to another's.
        function paintFromTo(k0, k1) {
            var area = item("paintArea");
            var a = k0.mapToItem(area, k0.width / 2, k0.height / 2);
            var b = k1.mapToItem(area, k1.width / 2, k1.height / 2);
            mousePress(area, a.x, a.y);
            mouseMove(area, (a.x + b.x) / 2, (a.y + b.y) / 2);
            mouseMove(area, b.x, b.y);
            mouseRelease(area, b.x, b.y);
        }

        function selectPicture(k) {
            page.chooseModeRow(Lighting.MODE_PAINTING);
            findChild(page, "pictureList").setCurIndex(k);
        }

        function selectEffect(row) {
            page.chooseModeRow(Lighting.MODE_EFFECTS);
            findChild(page, "effectList").setCurIndex(row);
        }

        // The journalled list argument of a call, as numbers.
        function listOf(entry) {
            var open = entry.indexOf("[");
            return entry.substring(open + 1, entry.lastIndexOf("]")).split(",").map(Number);
        }

        function test_profileOnUserDefine3OpensPaintingMode() {
            start(["53", "63", "1", "0", "7", "224", "60"]);
            compare(item("modeList").getCurIndex(), Lighting.MODE_PAINTING);
            compare(item("pictureList").getCurIndex(), 2);
            compare(page.effectIndex, 0x35);
            compare(item("colorBrightnessSlider").currentIndex, 7);
            compare(item("colorSpeedSlider").currentIndex, 7);
            compare(page.selectedSlot, Lighting.LOOP);
            compare(item("pictureList").visible, true);
            compare(item("effectList").visible, false);
        }

        function test_readBackSetsEffectSlidersWheelAndSlot() {
            start(["8", "45", "6", "1", "3", "0", "0"]);
            compare(item("modeList").getCurIndex(), Lighting.MODE_EFFECTS);
            compare(item("effectList").getCurIndex(), 11);
            compare(item("colorBrightnessSlider").currentIndex, 5);
            compare(item("colorSpeedSlider").currentIndex, 2);
            compare(item("colorWheel").currentIndex, Lighting.WHEEL_LEFT);
            compare(page.selectedSlot, 3);
            // The slot's colour is in the editor.
            compare([item("colorFieldR").text, item("colorFieldG").text, item("colorFieldB").text], ["0", "0", "255"]);
        }

        function test_synchronisationReadsColoursPicturesAndMode() {
            start();
            page.initUI();
            compare(journal.entries.slice(0, 7), [
                "ui_B0H_GetColor()", "ui_92H_GetUserPicture(0)", "ui_92H_GetUserPicture(1)",
                "ui_92H_GetUserPicture(2)", "ui_92H_GetUserPicture(3)", "ui_92H_GetUserPicture(4)",
                "ui_88H_GetLEDType()"]);
        }

        function test_invalidStoredModeKeepsTheControls() {
            start(["8", "45", "6", "1", "3", "0", "0"]);
            ui_View.answer("ui_88H_GetLEDType", ["99", "x"]);
            page.initUI();
            compare(item("effectList").getCurIndex(), 11);
            compare(item("colorBrightnessSlider").currentIndex, 5);
        }

        function test_paintingWithLoopGivesMode0x17() {
            start();
            selectPicture(1);
            page.selectSlot(Lighting.LOOP);
            page.takeEditorColour(10, 20, 30);
            paintFromTo(key(4), key(5));
            var p = page.pictures[1];
            compare(p.length, 512);
            compare(p.slice(16, 20), [0x17, 10, 20, 30]);
            compare(p.slice(20, 24), [0x17, 10, 20, 30]);
            compare(p.slice(0, 4), [0, 0, 0, 0]);
            // LOOP took no colour into the palette.
            compare(page.palette, Lighting.defaultPalette);
            compare(page.palette.length, 21);
            // The other pictures are untouched.
            compare(page.pictures[0], Lighting.emptyPicture());
            compare(key(4).isSelect, true);
            compare(key(0).isSelect, false);
        }

        function test_paintingWithSlot3GivesMode0x10AndItsColour() {
            start();
            selectPicture(0);
            mouseClick(item("colorSlot3"));
            compare(page.selectedSlot, 3);
            paintFromTo(key(0), key(0));
            compare(page.pictures[0].slice(0, 4), [0x10, 0, 0, 255]);
            // The drawing shows the painted key in its colour; unpainted keys stay unlit.
            compare(lightOf(0), [0, 0, 255, 255]);
            compare(lightOf(4)[3], 0);
        }

        function test_paintingADraggedUpRectangleCoversTheKeysBetween() {
            start();
            selectPicture(4);
            page.selectSlot(0);
            // From B up-left to Esc: every key the rectangle touches.
            paintFromTo(key(5), key(0));
            var painted = [0, 4, 5].map(function(m) { return page.pictures[4][4 * m]; });
            compare(painted, [0x10, 0x10, 0x10]);
        }

        function test_pictureStaysFiveHundredTwelveValues() {
            start();
            selectPicture(2);
            page.selectSlot(1);
            // X sits on matrix position 130, outside the keyboard's matrix.
            var x = page.model.getKey.length;
            compare(x, 128);
            paintFromTo(key(5), findChild(page.model, "colorKey130"));
            compare(page.pictures[2].length, 512);
            compare(page.pictures[2].slice(20, 24), [0x10, 0, 255, 0]);
            // B alone is painted.
            compare(page.pictures[2].filter(function(v, i) { return i % 4 === 0 && v !== 0; }), [0x10]);
        }

        function test_eraseUnpaintsAKey() {
            start();
            selectPicture(0);
            page.selectSlot(2);
            paintFromTo(key(0), key(4));
            compare(page.pictures[0][16], 0x10);
            mouseClick(item("colorSlotErase"));
            compare(page.erasing, true);
            paintFromTo(key(4), key(4));
            compare(page.pictures[0].slice(16, 20), [0, 0, 0, 0]);
            compare(page.pictures[0].slice(0, 4), [0x10, 255, 255, 0]);
            // Choosing a slot ends erasing.
            mouseClick(item("colorSlot1"));
            compare(page.erasing, false);
        }

        function test_noPaintingWithoutAPicture() {
            start();
            page.chooseModeRow(Lighting.MODE_PAINTING);
            compare(page.effectIndex, -1);
            compare(item("paintArea").enabled, false);
            selectEffect(0);
            compare(item("paintArea").enabled, false);
            selectPicture(0);
            compare(item("paintArea").enabled, true);
        }

        function test_choosingAModeClearsBothLists() {
            start(["53", "63", "1", "0", "7", "224", "60"]);
            var modes = item("modeList");
            mouseClick(findChild(modes, "box"));
            tryVerify(function() { return modes.isSelect; });
            mouseClick(findChild(modes, "row" + Lighting.MODE_EFFECTS));
            tryVerify(function() { return !modes.isSelect; });
            compare(item("pictureList").getCurIndex(), -1);
            compare(item("effectList").getCurIndex(), -1);
            compare(page.effectIndex, -1);
        }

        function test_controlEnablingFollowsTheEffect_data() {
            return [
                { tag: "STATIC", select: function() { selectEffect(0); },
                  palette: true, brightness: true, wheelShown: true, wheel: false },
                { tag: "INDUCTION BRIGHTEN", select: function() { selectEffect(6); },
                  palette: false, brightness: true, wheelShown: true, wheel: true },
                { tag: "USER DEFINE 2", select: function() { selectPicture(1); },
                  palette: true, brightness: true, wheelShown: false, wheel: false },
                { tag: "nothing", select: function() { page.chooseModeRow(-1); },
                  palette: false, brightness: false, wheelShown: true, wheel: false },
            ];
        }

        function test_controlEnablingFollowsTheEffect(data) {
            start();
            data.select();
            compare(item("paletteArea").enabled, data.palette);
            compare(item("colorBrightnessSlider").parent.enabled, data.brightness);
            compare(item("colorApplyButton").parent.enabled, data.brightness);
            compare(item("colorSpeedSlider").parent.enabled, true);
            compare(item("colorWheel").parent.visible, data.wheelShown);
            compare(item("colorWheel").parent.enabled, data.wheel);
        }

        function test_stripPicksIntoTheSelectedSlotNotLoop() {
            start();
            page.selectSlot(2);
            var strip = item("colorPageStrip");
            mouseClick(strip, (strip.width - 1) * 0.5, strip.height / 2);
            compare([item("colorFieldR").text, item("colorFieldG").text, item("colorFieldB").text], ["0", "255", "255"]);
            compare(page.palette.slice(6, 9), [0, 255, 255]);
            mouseClick(strip, 0, strip.height / 2);
            compare(page.palette.slice(6, 9), [0, 0, 0]);
            page.selectSlot(Lighting.LOOP);
            mouseClick(strip, (strip.width - 1) * 0.125, strip.height / 2);
            compare([page.editorR, page.editorG, page.editorB], [255, 0, 0]);
            compare(page.palette.length, 21);
            compare(page.palette.slice(6, 9), [0, 0, 0]);
        }

        function test_leavingAFieldWithLoopStoresNoSlot() {
            start();
            selectEffect(0);
            page.selectSlot(Lighting.LOOP);
            var field = item("colorFieldG");
            mouseClick(field);
            keyClick(Qt.Key_End);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            keyClick("7");
            mouseClick(item("colorSlot0"));
            compare(page.palette, Lighting.defaultPalette);
            compare(page.palette.length, 21);
            // With a slot selected, the field's value goes into it.
            mouseClick(item("colorFieldB"));
            keyClick(Qt.Key_End);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            keyClick("9");
            keyClick(Qt.Key_Return);
            compare(page.palette.slice(0, 3), [255, 0, 9]);
        }

        function test_applyingWaveSendsTheConvertedValues() {
            start(["6", "63", "4", "0", "7", "17", "34"]);
            selectEffect(2);
            mouseClick(item("colorBrightnessSlider"), 5 * 20 - 1, 10);
            compare(item("colorBrightnessSlider").currentIndex, 5);
            mouseClick(item("colorSpeedSlider"), 2 * 20 - 1, 10);
            compare(item("colorSpeedSlider").currentIndex, 2);
            page.selectSlot(4);
            journal.clear();
            mouseClick(item("colorApplyButton"));
            compare(mainIten.protectCalls, [1600]);
            var calls = journal.only(["ui_30H", "ui_12H", "ui_08H"]);
            compare(calls.length, 7);
            compare(listOf(calls[0]), Lighting.defaultPalette);
            for (var k = 0; k < 5; ++k)
                verify(calls[1 + k].indexOf("ui_12H_SetUserPicture(" + k + ",255,[") === 0, calls[1 + k]);
            // The wheel is left alone by WAVE, so it stays right (0).
            compare(calls[6], "ui_08H_SetLEDType(6,45,6,0,4,17,34)");
        }

        function test_applyingSpotlightSendsType8() {
            start();
            selectEffect(11);
            page.applyAll();
            compare(journal.only(["ui_08H"]), ["ui_08H_SetLEDType(8,63,4,0,7,224,60)"]);
        }

        function test_applyingPicture2SendsItAndStoresTheOthers() {
            start();
            selectPicture(1);
            page.selectSlot(0);
            paintFromTo(key(0), key(0));
            journal.clear();
            page.applyAll();
            var pics = journal.only(["ui_12H"]);
            compare(pics.map(function(e) { return e.substring(0, e.indexOf("[")); }), [
                "ui_12H_SetUserPicture(0,255,", "ui_12H_SetUserPicture(1,0,", "ui_12H_SetUserPicture(2,255,",
                "ui_12H_SetUserPicture(3,255,", "ui_12H_SetUserPicture(4,255,"]);
            var sent = listOf(pics[1]);
            compare(sent.length, 512);
            compare(sent.slice(0, 4), [0x10, 255, 0, 0]);
            compare(journal.only(["ui_08H"]), ["ui_08H_SetLEDType(52,63,4,0,0,224,60)"]);
        }

        function test_applyWithNothingSelectedSendsThePaletteOnly() {
            start();
            page.chooseModeRow(-1);
            page.applyAll();
            compare(journal.only(["ui_30H", "ui_12H", "ui_08H"]).map(function(e) { return e.substring(0, 6); }),
                    ["ui_30H"]);
        }

        function test_applyWithoutAStoredModeTakesTheBackLightingPage() {
            start([]);
            selectEffect(0);
            page.applyAll();
            compare(journal.only(["ui_08H"]), ["ui_08H_SetLEDType(11,63,4,0,6,65,10)"]);
        }

        function test_applyWithoutAnyBackLightingBytesSendsNoMode() {
            start([]);
            page.backLighting = null;
            selectEffect(0);
            page.applyAll();
            compare(journal.only(["ui_08H"]), []);
            compare(journal.only(["ui_30H"]).length, 1);
        }

        function test_resetTakesTheDefaultsIntoThePageOnly() {
            start(["8", "45", "6", "1", "3", "0", "0"]);
            selectPicture(0);
            page.selectSlot(0);
            paintFromTo(key(0), key(0));
            page.selectSlot(1);
            page.takeEditorColour(1, 2, 3);
            ui_View.answer("loadDefaultProfile:color/color", mainIten.defaultPalette);
            ui_View.answer("loadDefaultProfile:color/ledType", ["53", "63", "4", "0", "7", "224", "60"]);
            journal.clear();
            mouseClick(item("colorResetButton"));
            compare(mainIten.protectCalls, [800]);
            // Nothing reaches the keyboard until Apply.
            compare(journal.only(["ui_"]), []);
            compare(journal.only(["loadDefaultProfile"]),
                    ["loadDefaultProfile(color/color)", "loadDefaultProfile(color/ledType)"]);
            compare(page.palette, Lighting.defaultPalette);
            page.pictures.forEach(function(p) { compare(p, Lighting.emptyPicture()); });
            compare(page.effectIndex, 0x35);
            compare(page.selectedSlot, Lighting.LOOP);
            compare(item("colorSpeedSlider").currentIndex, 4);
        }

        function test_resetFromADefaultProfileWithoutTheKeysKeepsTheValues() {
            start(["8", "45", "6", "1", "3", "0", "0"]);
            page.selectSlot(1);
            page.takeEditorColour(1, 2, 3);
            page.reset();
            compare(page.palette.slice(3, 6), [1, 2, 3]);
            compare(page.palette.length, 21);
            compare(page.effectIndex, 11);
            compare(item("colorBrightnessSlider").currentIndex, 5);
            compare(page.selectedSlot, 1);
        }

        function test_translationRelabelsTheThreeLists() {
            start();
            var strings = mainIten.globalSetting_stringList.slice();
            mainIten.globalSetting_stringList = strings.map(function(s, i) { return "#" + i; });
            page.translateStrings();
            compare(findChild(item("modeList"), "row1").textX, "#7");
            compare(findChild(item("effectList"), "row11").textX, "#24");
            compare(findChild(item("pictureList"), "row0").textX, "#8");
            mainIten.globalSetting_stringList = strings;
        }

        function test_previewShowsTheEffectInThePagesColourAndBrightness() {
            start();
            selectEffect(0);
            page.selectSlot(1);
            page.playEffect(true);
            compare(page.previewPlaying, true);
            compare(lightOf(0), [0, 255, 0, 255]);
            mouseClick(item("colorBrightnessSlider"), 1, 10);
            compare(lightOf(4)[3], 75);
            page.chooseModeRow(-1);
            compare(page.preview.effectIndex, -1);
            compare(lightOf(4)[3], 0);
        }

        function test_previewTakesThePagesValues() {
            start();
            selectEffect(6);
            mouseClick(item("colorSpeedSlider"), 7 * 20 - 1, 10);
            mouseClick(item("wheelLeft"));
            page.selectSlot(Lighting.LOOP);
            var preview = page.preview;
            compare(preview.effectIndex, 6);
            compare(preview.speedLV, 1);
            compare(preview.directLV, Lighting.WHEEL_LEFT);
            compare(preview.colorIndex, Lighting.LOOP);
            compare(preview.brightnessLV, 7);
            compare(preview.palette, page.palette);
            compare(preview.keys.length, 4);
        }

        function test_previewRunsOnlyWhileThePageShows() {
            start();
            selectEffect(6);
            page.playEffect(true);
            compare(page.preview.running, true);
            // The rainbow moves on by itself.
            var first = lightOf(0);
            tryVerify(function() { return String(lightOf(0)) !== String(first); });
            page.playEffect(false);
            compare(page.preview.running, false);
            // A static colour does not move; with LOOP it steps.
            selectEffect(0);
            page.selectSlot(Lighting.LOOP);
            page.playEffect(true);
            compare(page.preview.running, true);
            page.selectSlot(1);
            compare(page.preview.running, false);
        }

        function test_pressToLightLightsThePressedKey() {
            start();
            selectEffect(3);
            page.selectSlot(2);
            page.playEffect(true);
            compare(lightOf(4)[3], 0);
            page.detectKeyboard(false, 4);
            compare(lightOf(4)[3], 0);
            page.detectKeyboard(true, 4);
            compare(lightOf(4), [255, 255, 0, 255]);
            compare(lightOf(5)[3], 0);
            // X sends no key code and has no matrix position: nothing lights.
            page.detectKeyboard(true, 0);
            compare(lightOf(0)[3], 0);
            compare(page.preview.lightAt(130).opacity, 0);
            // It fades by itself.
            tryVerify(function() { return lightOf(4)[3] === 0; }, 10000);
        }
    }

    TestCase {
        id: backTest
        name: "BackLightingPage"
        when: windowShown

        property var page: null

        function init() {
            ui_View.restoreDefaults();
            otherPage.lighting = null;
        }

        function start(ledType) {
            ui_View.answer("ui_B0H_GetColor", mainIten.defaultPalette);
            ui_View.answer("ui_88H_GetLEDType", ledType === undefined
                           ? ["6", "63", "4", "0", "7", "224", "60"] : ledType);
            page = createTemporaryObject(backComponent, mainIten, { colorPage: otherPage });
            verify(page !== null);
            page.initUI();
            journal.clear();
            return page;
        }

        function item(name) {
            var found = findChild(page, name);
            verify(found !== null, "no " + name);
            return found;
        }

        function test_bytesSetTheControls() {
            start(["6", "63", "4", "0", "7", String(0xE2), String(0x7C)]);
            compare(item("backLightingEffectList").getCurIndex(), 2);
            compare(item("backLightingBrightnessSlider").currentIndex, 7);
            compare(item("backLightingSpeedSlider").currentIndex, 4);
            compare(page.colourSlot, Lighting.LOOP);
            compare(item("backLightingWheel").currentIndex, Lighting.WHEEL_LEFT);
            // The display shows the profile's palette.
            compare(page.palette, Lighting.defaultPalette);
        }

        function test_applyPacksTheBytesAndKeepsTheFirstFive() {
            start(["53", "45", "6", "1", "3", "0", "0"]);
            item("backLightingEffectList").setCurIndex(2);
            mouseClick(item("backLightingBrightnessSlider"), 139, 10);
            mouseClick(item("backLightingSpeedSlider"), 4 * 20 - 1, 10);
            mouseClick(item("backLightingSlotLoop"));
            mouseClick(item("wheelLeft"));
            journal.clear();
            mouseClick(item("backLightingApplyButton"));
            compare(journal.only(["ui_08H"]), ["ui_08H_SetLEDType(53,45,6,1,3,226,124)"]);
        }

        function test_applyWithoutAStoredModeTakesTheColourPage() {
            start([]);
            otherPage.lighting = [6, 63, 4, 0, 7];
            page.pageApply();
            compare(journal.only(["ui_08H"]), ["ui_08H_SetLEDType(6,63,4,0,7,224,60)"]);
            otherPage.lighting = null;
            journal.clear();
            page.pageApply();
            compare(journal.only(["ui_08H"]), []);
        }

        function test_resetTakesTheDefaultBytesAndSendsNothing() {
            start(["6", "63", "4", "0", "7", String(0xE2), String(0x7C)]);
            ui_View.answer("loadDefaultProfile:color/ledType", ["6", "63", "4", "0", "7", "35", "31"]);
            page.pageReset();
            compare(item("backLightingEffectList").getCurIndex(), 3);
            compare(item("backLightingBrightnessSlider").currentIndex, 1);
            compare(item("backLightingSpeedSlider").currentIndex, 1);
            compare(page.colourSlot, 3);
            compare(item("backLightingWheel").currentIndex, Lighting.WHEEL_RIGHT);
            compare(journal.only(["ui_08H", "ui_30H"]), []);
            // A default file without the key keeps the controls.
            ui_View.answer("loadDefaultProfile:color/ledType", undefined);
            page.pageReset();
            compare(page.colourSlot, 3);
        }

        function test_controlEnablingFollowsTheEffect_data() {
            return [
                { tag: "effect 0", effect: 0, colour: true, wheel: false },
                { tag: "effect 2", effect: 2, colour: true, wheel: true },
                { tag: "effect 3", effect: 3, colour: false, wheel: false },
            ];
        }

        function test_controlEnablingFollowsTheEffect(data) {
            start();
            item("backLightingEffectList").setCurIndex(data.effect);
            compare(item("backLightingSlot0").parent.parent.enabled, data.colour);
            compare(item("backLightingWheel").parent.enabled, data.wheel);
            compare(item("backLightingSpeedSlider").parent.enabled, true);
        }

        function test_becomingVisibleRereadsTheColours() {
            start();
            page.visible = false;
            ui_View.answer("ui_B0H_GetColor", Lighting.emptyPicture().slice(0, 21));
            page.visible = true;
            compare(journal.only(["ui_B0H"]), ["ui_B0H_GetColor()"]);
            compare(page.palette, Lighting.emptyPicture().slice(0, 21));
        }
    }
}
