import QtQuick
import QtTest
import "qrc:/modules/qml/js/lighting.js" as Lighting

// Rules of the lighting pages, called directly.
TestCase {
    name: "LightingRules"

    // Effect rows and the types the keyboard knows them by.
    function test_effectTypeBothWays_data() {
        return [
            { tag: "STATIC", row: 0, type: 11 }, { tag: "BREATHING", row: 1, type: 10 },
            { tag: "WAVE", row: 2, type: 6 }, { tag: "INDUCTION DARKEN", row: 3, type: 3 },
            { tag: "MARQUEE", row: 4, type: 1 }, { tag: "RIPPLE", row: 5, type: 5 },
            { tag: "INDUCTION BRIGHTEN", row: 6, type: 0 }, { tag: "NEON", row: 7, type: 7 },
            { tag: "MARQUEE COLORFUL", row: 8, type: 4 }, { tag: "RAINING", row: 9, type: 9 },
            { tag: "MARQUEE CIRCLE", row: 10, type: 2 }, { tag: "SPOTLIGHT", row: 11, type: 8 },
        ];
    }

    function test_effectTypeBothWays(data) {
        compare(Lighting.typeOfEffectIndex(data.row), data.type);
        // Read back from a profile file, the type arrives as text.
        var s = Lighting.selectionOfType(String(data.type));
        compare([s.mode, s.effect, s.picture, s.keepEffect], [Lighting.MODE_EFFECTS, data.row, -1, false]);
    }

    function test_typeReadBackSelects_data() {
        return [
            { tag: "8 is SPOTLIGHT", type: "8", sel: [1, 11, -1, false] },
            { tag: "12 keeps the effect row", type: "12", sel: [1, -1, -1, true] },
            { tag: "0x33 is USER DEFINE 1", type: 0x33, sel: [0, -1, 0, false] },
            { tag: "0x35 is USER DEFINE 3", type: "53", sel: [0, -1, 2, false] },
            { tag: "0x37 is USER DEFINE 5", type: 0x37, sel: [0, -1, 4, false] },
            { tag: "0x38 selects nothing", type: 0x38, sel: [-1, -1, -1, false] },
            { tag: "0x40 selects nothing", type: 0x40, sel: [-1, -1, -1, false] },
            { tag: "13 selects nothing", type: 13, sel: [-1, -1, -1, false] },
            { tag: "empty text selects nothing", type: "", sel: [-1, -1, -1, false] },
            { tag: "not a number selects nothing", type: "x", sel: [-1, -1, -1, false] },
            { tag: "undefined selects nothing", type: undefined, sel: [-1, -1, -1, false] },
        ];
    }

    function test_typeReadBackSelects(data) {
        var s = Lighting.selectionOfType(data.type);
        compare([s.mode, s.effect, s.picture, s.keepEffect], data.sel);
    }

    function test_effectIndexOfTheLists_data() {
        return [
            { tag: "picture 2", mode: 0, effect: 4, picture: 1, index: 0x34, type: 0x34 },
            { tag: "painting without a picture", mode: 0, effect: 4, picture: -1, index: -1, type: -1 },
            { tag: "effect 11", mode: 1, effect: 11, picture: 3, index: 11, type: 8 },
            { tag: "effects without an effect", mode: 1, effect: -1, picture: 3, index: -1, type: -1 },
            { tag: "no mode", mode: -1, effect: 2, picture: 2, index: -1, type: -1 },
        ];
    }

    function test_effectIndexOfTheLists(data) {
        var index = Lighting.effectIndexOf(data.mode, data.effect, data.picture);
        compare(index, data.index);
        compare(Lighting.typeOfEffectIndex(index), data.type);
    }

    function test_brightness_data() {
        return [
            { tag: "slider 5 sends 45", slider: 5, sent: 45 },
            { tag: "slider 7 sends 63", slider: 7, sent: 63 },
            { tag: "slider 0 sends 0", slider: 0, sent: 0 },
            { tag: "slider 1 sends 9", slider: 1, sent: 9 },
        ];
    }

    function test_brightness(data) {
        compare(Lighting.brightnessToDevice(data.slider), data.sent);
        compare(Lighting.brightnessFromDevice(String(data.sent)), data.slider);
    }

    function test_brightnessReadBack_data() {
        return [
            { tag: "63 is 7", value: 63, slider: 7 },
            { tag: "45 is 5", value: "45", slider: 5 },
            { tag: "4 rounds to 0", value: 4, slider: 0 },
            { tag: "5 rounds to 1", value: 5, slider: 1 },
            { tag: "64 keeps the slider", value: 64, slider: null },
            { tag: "text keeps the slider", value: "bright", slider: null },
        ];
    }

    function test_brightnessReadBack(data) {
        compare(Lighting.brightnessFromDevice(data.value), data.slider);
    }

    function test_speed_data() {
        return [
            { tag: "slider 2 sends 6", slider: 2, sent: 6 },
            { tag: "slider 1 sends 7", slider: 1, sent: 7 },
            { tag: "slider 4 sends 4", slider: 4, sent: 4 },
            { tag: "slider 7 sends 1", slider: 7, sent: 1 },
        ];
    }

    function test_speed(data) {
        compare(Lighting.speedToDevice(data.slider), data.sent);
        compare(Lighting.speedFromDevice(data.sent), data.slider);
    }

    function test_speedReadBack_data() {
        return [
            { tag: "0 is 1", value: 0, slider: 1 }, { tag: "7 is 1", value: 7, slider: 1 },
            { tag: "9 is 1", value: "9", slider: 1 }, { tag: "6 is 2", value: "6", slider: 2 },
            { tag: "3 is 5", value: 3, slider: 5 }, { tag: "1 is 7", value: 1, slider: 7 },
        ];
    }

    function test_speedReadBack(data) {
        compare(Lighting.speedFromDevice(data.value), data.slider);
    }

    function test_direction_data() {
        return [
            { tag: "wheel left sends 1", wheel: Lighting.WHEEL_LEFT, sent: 1 },
            { tag: "wheel right sends 0", wheel: Lighting.WHEEL_RIGHT, sent: 0 },
        ];
    }

    function test_direction(data) {
        compare(Lighting.directionToDevice(data.wheel), data.sent);
        compare(Lighting.directionFromDevice(String(data.sent)), data.wheel);
    }

    function test_directionReadBackWrapsOddValues() {
        compare(Lighting.directionFromDevice(3), Lighting.WHEEL_LEFT);
        compare(Lighting.directionFromDevice(2), Lighting.WHEEL_RIGHT);
        compare(Lighting.directionToDevice(0), 0);
    }

    function test_backLightingBytes_data() {
        return [
            { tag: "WAVE-like: 2, 7, 4, LOOP, left", c: { effect: 2, brightness: 7, speed: 4, colour: 7, wheel: 2 },
              bl0: 0xE2, bl1: 0x7C },
            { tag: "the default file's bytes", c: { effect: 0, brightness: 7, speed: 4, colour: 7, wheel: 1 },
              bl0: 224, bl1: 60 },
            { tag: "all low", c: { effect: 0, brightness: 0, speed: 7, colour: 0, wheel: 1 }, bl0: 0, bl1: 1 },
            { tag: "slot 3, slowest, right", c: { effect: 3, brightness: 1, speed: 1, colour: 3, wheel: 1 },
              bl0: 0x23, bl1: 0x1F },
        ];
    }

    function test_backLightingBytes(data) {
        var bytes = Lighting.packBackLighting(data.c);
        compare([bytes.bl0, bytes.bl1], [data.bl0, data.bl1]);
        var back = Lighting.unpackBackLighting(String(data.bl0), String(data.bl1));
        compare(back, data.c);
    }

    function test_backLightingBytesIgnoreTheUnusedBits() {
        // bl1 bit 7 is not the direction; effect bits above 4 stay in bl0's mask.
        var c = Lighting.unpackBackLighting(0x1F, 0x80 | 0x40 | 0x02);
        compare(c.effect, 31);
        compare(c.wheel, 2);
        compare(c.speed, 6);
    }

    function test_storedLedType_data() {
        return [
            { tag: "texts from a profile", list: ["53", "63", "1", "0", "7", "224", "60"],
              out: [0x35, 63, 1, 0, 7, 224, 60] },
            { tag: "eight values: the first seven", list: [1, 2, 3, 0, 4, 5, 6, 9], out: [1, 2, 3, 0, 4, 5, 6] },
            { tag: "missing", list: undefined, out: null },
            { tag: "empty", list: [], out: null },
            { tag: "short", list: [6, 63, 4, 0, 7], out: null },
            { tag: "not a number", list: [6, 63, "x", 0, 7, 0, 0], out: null },
            { tag: "above a byte", list: [6, 63, 4, 0, 7, 256, 0], out: null },
        ];
    }

    function test_storedLedType(data) {
        compare(Lighting.ledTypeFromStored(data.list), data.out);
    }

    function test_paletteKeepsTwentyOneValues() {
        var p = Lighting.defaultPalette.slice();
        compare(p.length, 21);
        var loop = Lighting.withSlotColor(p, Lighting.LOOP, 1, 2, 3);
        compare(loop, p);
        var slot3 = Lighting.withSlotColor(p, 3, 10, "20", 300);
        compare(slot3.length, 21);
        compare(slot3.slice(9, 12), [10, 20, 255]);
        compare(Lighting.slotColor(slot3, 3), { r: 10, g: 20, b: 255 });
        compare(Lighting.slotColor(slot3, Lighting.LOOP), null);
    }

    function test_storedPalette() {
        compare(Lighting.paletteFromStored(["255", "0"]), null);
        compare(Lighting.paletteFromStored(undefined), null);
        var texts = Lighting.defaultPalette.map(String);
        compare(Lighting.paletteFromStored(texts), Lighting.defaultPalette);
    }

    function test_slotReadBack_data() {
        return [
            { tag: "LOOP", value: "7", slot: 7 }, { tag: "slot 0", value: 0, slot: 0 },
            { tag: "8 is none", value: 8, slot: null }, { tag: "text is none", value: "a", slot: null },
        ];
    }

    function test_slotReadBack(data) {
        compare(Lighting.slotFromDevice(data.value), data.slot);
    }

    // Four values per matrix position: mode byte, red, green, blue.
    function test_paintingStoresFourValuesPerKey_data() {
        return [
            { tag: "slot 3", slot: 3, m: 5, values: [0x10, 0, 0, 255] },
            { tag: "LOOP", slot: Lighting.LOOP, m: 0, values: [0x17, 0, 0, 255] },
            { tag: "erase", slot: Lighting.ERASE, m: 127, values: [0, 0, 0, 0] },
        ];
    }

    function test_paintingStoresFourValuesPerKey(data) {
        var before = Lighting.paintedPicture(Lighting.emptyPicture(), [data.m], 1, 9, 9, 9);
        var after = Lighting.paintedPicture(before, [data.m], data.slot, 0, 0, 255);
        compare(after.length, 512);
        compare(after.slice(4 * data.m, 4 * data.m + 4), data.values);
        compare(Lighting.pictureKey(after, data.m),
                { mode: data.values[0], r: data.values[1], g: data.values[2], b: data.values[3] });
        // Nothing else changed.
        var others = after.filter(function(v, i) { return Math.floor(i / 4) !== data.m && v !== 0; });
        compare(others, []);
        // The picture painted on is left as it was.
        compare(before.slice(4 * data.m, 4 * data.m + 4), [0x10, 9, 9, 9]);
    }

    function test_paintingOutsideTheMatrixChangesNothing() {
        var empty = Lighting.emptyPicture();
        var after = Lighting.paintedPicture(empty, [-1, 128, 300, 2.5, "3"], 0, 255, 0, 0);
        compare(after.length, 512);
        compare(after, empty);
    }

    function test_storedPicture() {
        compare(Lighting.pictureFromStored([1, 2, 3]), Lighting.emptyPicture());
        compare(Lighting.pictureFromStored(undefined).length, 512);
        var texts = Lighting.emptyPicture().map(String);
        texts[4] = "16";
        texts[5] = "200";
        var p = Lighting.pictureFromStored(texts);
        compare(p.slice(4, 6), [16, 200]);
        compare(typeof p[0], "number");
    }

    function test_colourPageControlEnabling_data() {
        return [
            { tag: "STATIC", index: 0, palette: true, brightness: true, direction: false, shown: true },
            { tag: "MARQUEE", index: 4, palette: false, brightness: true, direction: false, shown: true },
            { tag: "INDUCTION BRIGHTEN", index: 6, palette: false, brightness: true, direction: true, shown: true },
            { tag: "MARQUEE CIRCLE", index: 10, palette: false, brightness: true, direction: true, shown: true },
            { tag: "SPOTLIGHT", index: 11, palette: true, brightness: true, direction: false, shown: true },
            { tag: "picture 1", index: 0x33, palette: true, brightness: true, direction: false, shown: false },
            { tag: "nothing", index: -1, palette: false, brightness: false, direction: false, shown: true },
        ];
    }

    function test_colourPageControlEnabling(data) {
        compare(Lighting.paletteUsable(data.index), data.palette);
        compare(Lighting.brightnessUsable(data.index), data.brightness);
        compare(Lighting.directionUsable(data.index), data.direction);
        compare(Lighting.directionShown(data.index), data.shown);
    }

    function test_backLightingControlEnabling() {
        compare([0, 1, 2, 3].map(Lighting.backLightingColourUsable), [true, true, true, false]);
        compare([0, 1, 2, 3].map(Lighting.backLightingWheelUsable), [false, false, true, false]);
    }

    function test_rectangleDraggedAnyWayIsNormalised() {
        var r = Lighting.normalizedRect(50, 40, 10, 5);
        compare([r.x, r.y, r.width, r.height], [10, 5, 40, 35]);
        verify(Lighting.intersects(r, { x: 45, y: 0, width: 10, height: 10 }));
        verify(Lighting.intersects(r, { x: 50, y: 40, width: 5, height: 5 }));
        verify(!Lighting.intersects(r, { x: 51, y: 0, width: 10, height: 10 }));
    }

    function test_listLabelsAreTheirStrings() {
        compare(Lighting.modeStrings, [6, 7]);
        compare(Lighting.pictureStrings(), [8, 9, 10, 11, 12]);
        compare(Lighting.effectStrings(), [13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24]);
        compare(Lighting.backLightingEffectStrings(), [88, 89, 90, 91]);
    }
}
