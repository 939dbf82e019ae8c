import QtQuick
import QtTest
import "qrc:/modules/qml/js/keydefine.js" as KeyDefine

// Rules of the key assignment page, called directly.
TestCase {
    name: "KeyDefineRules"

    // Slots of the listed macros: two bound to 5, one unbound, one to 2.
    readonly property var macroSlots: [5, -1, 5, 2]

    function test_whatTheMenusShowForACode_data() {
        return [
            { tag: "standard key A", code: 0x0004, keyName: "A",
              ui: { menuRow: 0, keyBoxCode: 4, keyBoxText: "A", mediaRow: -1, macroRow: -1 } },
            { tag: "standard key without a name", code: 0x00E8, keyName: undefined,
              ui: { menuRow: 0, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: -1, macroRow: -1 } },
            { tag: "no function", code: 0, keyName: undefined,
              ui: { menuRow: 0, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: -1, macroRow: -1 } },
            { tag: "calculator", code: 0x3192, keyName: "x",
              ui: { menuRow: 1, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: 9, macroRow: -1 } },
            { tag: "next track", code: 0x30B5, keyName: undefined,
              ui: { menuRow: 1, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: 0, macroRow: -1 } },
            { tag: "media usage not listed", code: 0x3001, keyName: undefined,
              ui: { menuRow: 1, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: -1, macroRow: -1 } },
            { tag: "macro slot 5: the last listed", code: 0x4105, keyName: undefined,
              ui: { menuRow: 2, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: -1, macroRow: 2 } },
            { tag: "macro slot 2", code: 0x4102, keyName: undefined,
              ui: { menuRow: 2, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: -1, macroRow: 3 } },
            { tag: "macro slot nobody has", code: 0x4107, keyName: undefined,
              ui: { menuRow: 2, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: -1, macroRow: -1 } },
            { tag: "kind 2: no row", code: 0x2005, keyName: "B",
              ui: { menuRow: -1, keyBoxCode: -1, keyBoxText: "【 KEYS 】", mediaRow: -1, macroRow: -1 } },
            { tag: "stored as text", code: "4", keyName: "A",
              ui: { menuRow: 0, keyBoxCode: 4, keyBoxText: "A", mediaRow: -1, macroRow: -1 } },
        ];
    }

    function test_whatTheMenusShowForACode(data) {
        compare(KeyDefine.uiForCode(data.code, data.keyName, macroSlots), data.ui);
    }

    // The consumer usages of the HID usage tables, in the menu's order.
    function test_mediaTableRows_data() {
        var usages = [0xB5, 0xB6, 0xB7, 0xCD, 0xE2, 0xE9, 0xEA, 0x183, 0x18A, 0x192, 0x194,
                      0x221, 0x223, 0x224, 0x225, 0x226, 0x227, 0x22A];
        return usages.map(function(u, r) { return { tag: "row " + r, row: r, code: 0x3000 | u }; });
    }

    function test_mediaTableRows(data) {
        compare(KeyDefine.mediaCodeOf(data.row), data.code);
        compare(KeyDefine.mediaRowOf(data.code), data.row);
        compare(KeyDefine.kindOf(data.code), KeyDefine.KIND_MEDIA);
    }

    function test_mediaTableHasEighteenRowsAndNothingBeyond() {
        compare(KeyDefine.mediaCodes.length, 18);
        compare(KeyDefine.mediaCodeOf(18), 0);
        compare(KeyDefine.mediaCodeOf(-1), 0);
    }

    function test_storedPairsReadAsCodes_data() {
        return [
            { tag: "texts from a profile", pair: ["146", "49"], code: 0x3192 },
            { tag: "numbers", pair: [4, 0], code: 0x0004 },
            { tag: "macro", pair: [5, 65], code: 0x4105 },
            { tag: "bytes kept to eight bits", pair: [0x104, 0x131], code: 0x3104 },
            { tag: "nothing stored", pair: [], code: 0 },
            { tag: "one value", pair: ["7"], code: 0 },
            { tag: "not numbers", pair: ["x", ""], code: 0 },
        ];
    }

    function test_storedPairsReadAsCodes(data) {
        compare(KeyDefine.codeFromStored(data.pair), data.code);
    }

    function test_macroSlotsFromConfigurations_data() {
        return [
            { tag: "slot 5", config: [5, 1], slot: 5 },
            { tag: "slot as text", config: ["12", "1"], slot: 12 },
            { tag: "slot 0", config: [0, 1], slot: 0 },
            { tag: "unbound", config: [-1, 1], slot: -1 },
            { tag: "no configuration", config: [], slot: -1 },
            { tag: "missing", config: undefined, slot: -1 },
            { tag: "beyond a byte", config: [256, 1], slot: -1 },
            { tag: "not a number", config: ["x", 1], slot: -1 },
        ];
    }

    function test_macroSlotsFromConfigurations(data) {
        compare(KeyDefine.macroSlotOf(data.config), data.slot);
    }

    function test_macroCodesRunOnceOnTheirSlot() {
        compare(KeyDefine.macroCode(5, KeyDefine.macroTypeOnce), 0x4105);
        compare(KeyDefine.macroCode(0, 1), 0x4100);
        compare(KeyDefine.macroCode(254, 3), 0x43FE);
        compare(KeyDefine.kindOf(0x4105), KeyDefine.KIND_MACRO);
    }

    function flatOf(codes) {
        return KeyDefine.flatMatrix(codes, codes.map(function() { return true; }));
    }

    function test_flatMatrixPutsLowByteFirst() {
        var codes = [];
        for (var m = 0; m < 128; ++m)
            codes.push(0);
        codes[3] = 0x3192;
        codes[127] = 0x4105;
        var list = flatOf(codes);
        compare(list.length, 256);
        compare(list[6], 0x92);
        compare(list[7], 0x31);
        compare(list[254], 0x05);
        compare(list[255], 0x41);
        compare(list.slice(0, 6), [0, 0, 0, 0, 0, 0]);
    }

    function test_flatMatrixSendsPlaceholdersAsZero() {
        var list = KeyDefine.flatMatrix([0x29, 0x3A, 0x04], [true, false, true]);
        compare(list.slice(0, 6), [0x29, 0, 0, 0, 0x04, 0]);
    }

    function test_flatMatrixAlwaysHoldsAllPositions_data() {
        return [
            { tag: "64 positions", positions: 64 },
            { tag: "none", positions: 0 },
            { tag: "more than the keyboard has", positions: 140 },
        ];
    }

    function test_flatMatrixAlwaysHoldsAllPositions(data) {
        var codes = [];
        for (var m = 0; m < data.positions; ++m)
            codes.push(0x0404);
        var list = flatOf(codes);
        compare(list.length, 256);
        var sent = Math.min(data.positions, 128);
        for (var i = 0; i < 256; ++i)
            compare(list[i], i < 2 * sent ? 4 : 0, "value " + i);
    }

    function test_dropsTakeOnlyPlainUsbCodes_data() {
        return [
            { tag: "A", code: 0x0004, droppable: true },
            { tag: "no code", code: 0, droppable: true },
            { tag: "high byte set", code: 0x0104, droppable: false },
            { tag: "media", code: 0x30E2, droppable: false },
        ];
    }

    function test_dropsTakeOnlyPlainUsbCodes(data) {
        compare(KeyDefine.isDroppable(data.code), data.droppable);
    }

    // [total_HW, total_FW, then x, y, keyType, name, matrix, keyCode per key]
    readonly property var hwDef: [4, 128,
        9, 0, 1, "Esc", 0, 41,
        40, 47, 5, "Backspace", 29, 42,
        676, 109, 9, "+", 87, 87,
        381, 171, 2, "Fn", 89, 0]

    function test_keyGeometryGivesPlaceAndSizeByKeyType() {
        var keys = KeyDefine.keyGeometry(hwDef);
        compare(keys.length, 4);
        compare(keys[0], { keyX: 9, keyY: 0, keyType: 1, name: "Esc", matrix: 0, keyCode_Default: 41,
                           keyWidth: 29, keyHeight: 29 });
        compare([keys[1].keyWidth, keys[1].keyHeight], [60, 29]);
        compare([keys[2].keyWidth, keys[2].keyHeight], [29, 60]);
        compare([keys[3].keyWidth, keys[3].keyHeight], [37, 29]);
    }

    function test_capSizes_data() {
        return [
            { tag: "1 u", type: 1, size: [29, 29] },
            { tag: "1.25 u", type: 2, size: [37, 29] },
            { tag: "1.5 u", type: 3, size: [45, 29] },
            { tag: "1.75 u", type: 4, size: [52, 29] },
            { tag: "2 u", type: 5, size: [60, 29] },
            { tag: "2.25 u", type: 6, size: [68, 29] },
            { tag: "2.75 u", type: 7, size: [83, 29] },
            { tag: "6.25 u", type: 8, size: [192, 29] },
            { tag: "2 u high", type: 9, size: [29, 60] },
            { tag: "no picture", type: 0, size: [0, 0] },
            { tag: "unknown type drawn 1 u", type: 23, size: [29, 29] },
        ];
    }

    function test_capSizes(data) {
        var s = KeyDefine.capSize(data.type);
        compare([s.width, s.height], data.size);
    }

    function test_shortOrMissingDefinitionsGiveWhatTheyHold() {
        compare(KeyDefine.keyGeometry([]).length, 0);
        compare(KeyDefine.keyGeometry([3, 128, 9, 0, 1, "Esc", 0, 41, 40, 0]).length, 1);
        compare(KeyDefine.totalFW([2]), 0);
        compare(KeyDefine.totalFW(["64", "64"]), 64);
    }

    function test_matrixDefaultsPlaceKeysByPosition() {
        var d = KeyDefine.matrixDefaults(KeyDefine.keyGeometry(hwDef), 32);
        compare(d.codes.length, 32);
        compare(d.codes[0], 41);
        compare(d.codes[29], 42);
        compare(d.hasKey[0], true);
        compare(d.hasKey[1], false);
        // Positions past the keyboard's are drawn but hold no code.
        compare(d.hasKey.indexOf(true, 30), -1);
    }

    function test_assignablePositions_data() {
        return [
            { tag: "Esc", matrix: 0, positions: 128, ok: true },
            { tag: "locked position", matrix: 89, positions: 128, ok: false },
            { tag: "beyond total_FW", matrix: 70, positions: 64, ok: false },
            { tag: "beyond the keyboard", matrix: 130, positions: 140, ok: false },
            { tag: "none", matrix: -1, positions: 128, ok: false },
        ];
    }

    function test_assignablePositions(data) {
        compare(KeyDefine.isAssignable(data.matrix, data.positions), data.ok);
    }

    function test_withCodeReturnsAChangedCopy() {
        var codes = [1, 2, 3];
        var changed = KeyDefine.withCode(codes, 1, 0x3192);
        compare(changed, [1, 0x3192, 3]);
        compare(codes, [1, 2, 3]);
        compare(KeyDefine.withCode(codes, 3, 9), [1, 2, 3]);
    }

    function test_macroNamesLoseTheirEnding() {
        compare(KeyDefine.macroNameOf("Macro. 001.bin"), "Macro. 001");
        compare(KeyDefine.macroNameOf(".bin"), "");
        compare(KeyDefine.macroNameOf("ab"), "");
    }
}
