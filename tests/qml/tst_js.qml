import QtQuick
import QtTest
import "qrc:/modules/qml/js/shell.js" as Shell
import "qrc:/modules/qml/js/controls.js" as Controls
import "qrc:/modules/qml/js/keycodes.js" as KeyCodes
import "qrc:/modules/qml/js/strings.js" as Strings

// The scene's pure libraries, called directly.
TestCase {
    name: "Libraries"

    function test_pictureAddresses_data() {
        return [
            { tag: "top level", skin: 1, dir: "", file: "background.png",
              url: "file:modules/img/skin1/background.png" },
            { tag: "in a directory", skin: 2, dir: "list_fn", file: "fnMacro_1.png",
              url: "file:modules/img/skin2/list_fn/fnMacro_1.png" },
        ];
    }

    function test_pictureAddresses(data) {
        compare(Shell.picture(data.skin, data.dir, data.file), data.url);
    }

    function test_profileLabelsHaveTwoDigitsFromOne_data() {
        return [
            { tag: "first", index: 0, label: "P01" },
            { tag: "ninth", index: 8, label: "P09" },
            { tag: "tenth", index: 9, label: "P10" },
        ];
    }

    function test_profileLabelsHaveTwoDigitsFromOne(data) {
        compare(Shell.profileLabel(data.index), data.label);
    }

    function test_contextMenuOpensLeftOfPointerAndOneRowLowerPerProfile() {
        var p1 = Shell.contextMenuPos(1, 30, 12, 45);
        var p3 = Shell.contextMenuPos(3, 30, 12, 45);
        compare(p1.x, 30 - 45);
        compare(p1.y, 26 + 12 + 85);
        compare(p3.x, p1.x);
        compare(p3.y - p1.y, 52);
        compare(Shell.contextMenuPos(0, 0, 0, 45).y, 85);
    }

    function test_contextEntriesFitTheWidestLabel_data() {
        return [
            { tag: "short labels keep 45 x 20", widths: [20, 22, 29, 28.5], line: 13, width: 45, height: 20 },
            { tag: "CANCEL at a larger size", widths: [28, 27, 36, 42.2], line: 14, width: 59, height: 20 },
            { tag: "German labels", widths: [34, 70, 96, 60], line: 13, width: 112, height: 20 },
            { tag: "tall font", widths: [30], line: 19, width: 46, height: 23 },
            { tag: "no labels", widths: [], line: 0, width: 45, height: 20 },
            { tag: "unreadable width", widths: [NaN, undefined, 10], line: NaN, width: 45, height: 20 },
        ];
    }

    function test_contextEntriesFitTheWidestLabel(data) {
        var size = Shell.contextEntrySize(data.widths, data.line);
        compare(size.width, data.width);
        compare(size.height, data.height);
    }

    function test_coloursWithAnOpacity_data() {
        return [
            { tag: "opaque", hex: "#161B22", alpha: 1, out: "#FF161B22" },
            { tag: "high opacity", hex: "#161B22", alpha: 0.96, out: "#F5161B22" },
            { tag: "faint", hex: "#00E5FF", alpha: 0.05, out: "#0D00E5FF" },
            { tag: "clear", hex: "#00E5FF", alpha: 0, out: "#0000E5FF" },
            { tag: "out of range is clamped", hex: "#FFB000", alpha: 3, out: "#FFFFB000" },
        ];
    }

    function test_coloursWithAnOpacity(data) {
        compare(Shell.withAlpha(data.hex, data.alpha), data.out);
    }

    function test_skinColoursFallBackToTheFirstSkin_data() {
        return [
            { tag: "skin 1", skin: 1, accent: "#00E5FF", panel: "#161B22" },
            { tag: "skin 2", skin: 2, accent: "#FFB000", panel: "#1B1612" },
            { tag: "skin 3 has none of its own", skin: 3, accent: "#00E5FF", panel: "#161B22" },
            { tag: "no skin", skin: undefined, accent: "#00E5FF", panel: "#161B22" },
        ];
    }

    function test_skinColoursFallBackToTheFirstSkin(data) {
        var c = Shell.colours(data.skin);
        compare(c.accent, data.accent);
        compare(c.panel, data.panel);
        verify(c.line.length === 7);
    }

    function test_keyboardStatusLines_data() {
        return [
            { tag: "connected", access: "connected", name: "R5 Gaming Keyboard", fw: "1.02", visible: true,
              kind: "connected", text: "R5 Gaming Keyboard  ·  FW 1.02", detail: "" },
            { tag: "connected, no version read", access: "connected", name: "R5 Gaming Keyboard", fw: "", visible: true,
              kind: "connected", text: "R5 Gaming Keyboard", detail: "" },
            { tag: "connected, no name", access: "connected", name: "", fw: "1.02", visible: true,
              kind: "connected", text: "FW 1.02", detail: "" },
            { tag: "absent", access: "absent", name: "R5 Gaming Keyboard", fw: "1.02", visible: true,
              kind: "absent", text: "NONE", detail: "" },
            { tag: "not permitted", access: "notPermitted", name: "", fw: "", visible: true,
              kind: "notPermitted", text: "DENIED", detail: "FIX" },
            { tag: "a bridge without the state", access: undefined, name: "", fw: "", visible: false,
              kind: "", text: "", detail: "" },
            { tag: "an unknown state", access: "unplugged", name: "x", fw: "1", visible: false,
              kind: "", text: "", detail: "" },
        ];
    }

    function test_keyboardStatusLines(data) {
        var labels = { firmware: "FW", none: "NONE", notPermitted: "DENIED", fix: "FIX" };
        var status = Shell.keyboardStatus(data.access, data.name, data.fw, labels);
        compare(status.visible, data.visible);
        compare(status.kind, data.kind);
        compare(status.text, data.text);
        compare(status.detail, data.detail);
    }

    // index, out slide's index and the two slides' states -> action
    function test_pageSwitchDecisions_data() {
        return [
            { tag: "out slide runs: finish it", outRun: true, inRun: false, index: 2, outIndex: 1, action: "finishOut" },
            { tag: "out runs even while in runs", outRun: true, inRun: true, index: -1, outIndex: 1, action: "finishOut" },
            { tag: "in slide runs: finish it", outRun: false, inRun: true, index: 3, outIndex: 0, action: "finishIn" },
            { tag: "deselect slides out", outRun: false, inRun: false, index: -1, outIndex: 2, action: "slideOut" },
            { tag: "nothing shown: slide in", outRun: false, inRun: false, index: 0, outIndex: -1, action: "slideIn" },
            { tag: "another page: slide out first", outRun: false, inRun: false, index: 3, outIndex: 1, action: "slideOut" },
        ];
    }

    function test_pageSwitchDecisions(data) {
        compare(Shell.pageShowAction(data.outRun, data.inRun, data.index, data.outIndex), data.action);
    }

    function test_openAndCloseDecisions_data() {
        return [
            { tag: "show, idle", op: "show", opening: false, closing: false, action: "open" },
            { tag: "show while opening", op: "show", opening: true, closing: false, action: "finishOpen" },
            { tag: "show while closing", op: "show", opening: false, closing: true, action: "finishCloseThenOpen" },
            { tag: "close, idle", op: "close", opening: false, closing: false, action: "close" },
            { tag: "close while opening", op: "close", opening: true, closing: false, action: "finishOpenThenClose" },
            { tag: "close while closing", op: "close", opening: false, closing: true, action: "finishClose" },
        ];
    }

    function test_openAndCloseDecisions(data) {
        var f = data.op === "show" ? Shell.showAction : Shell.closeAction;
        compare(f(data.opening, data.closing), data.action);
    }

    function test_sliderIndexFromReleasePosition_data() {
        return [
            { tag: "far left", x: 0, min: 0, index: 0 },
            { tag: "left of the control", x: -30, min: 0, index: 0 },
            { tag: "exactly one step", x: 20, min: 0, index: 1 },
            { tag: "just past one step", x: 21, min: 0, index: 2 },
            { tag: "middle", x: 70, min: 0, index: 4 },
            { tag: "far right", x: 140, min: 0, index: 7 },
            { tag: "right of the control", x: 300, min: 0, index: 7 },
            { tag: "min 1 at far left", x: 0, min: 1, index: 1 },
            { tag: "min 1 past it", x: 41, min: 1, index: 3 },
        ];
    }

    function test_sliderIndexFromReleasePosition(data) {
        compare(Controls.sliderIndexAt(data.x, data.min), data.index);
    }

    function test_sliderSegmentsLitUpToIndex() {
        var lit = [];
        for (var k = 1; k <= 7; ++k)
            lit.push(Controls.segmentLit(k, 3));
        compare(lit, [true, true, true, false, false, false, false]);
    }

    function test_optionsTextUsesStringOne() {
        compare(Controls.optionsText(Strings.defaultStrings()), "【 OPTIONS 】");
        compare(Controls.optionsText(["Arial", "OPCIONES"]), "【 OPCIONES 】");
        compare(Controls.optionsText([]), "【  】");
    }

    function test_validIndex_data() {
        return [
            { tag: "none", index: -1, count: 3, valid: false },
            { tag: "first", index: 0, count: 3, valid: true },
            { tag: "last", index: 2, count: 3, valid: true },
            { tag: "past the end", index: 3, count: 3, valid: false },
            { tag: "empty list", index: 0, count: 0, valid: false },
        ];
    }

    function test_validIndex(data) {
        compare(Controls.isValidIndex(data.index, data.count), data.valid);
    }

    function test_dropdownSlideTimeGrowsWithRows() {
        compare(Controls.dropdownSlideDuration(800, 0), 80);
        compare(Controls.dropdownSlideDuration(800, 4), 240);
        compare(Controls.dropdownSlideDuration(10, 2), 2);
    }

    // contentY, dy, bar top, bar height, list height, max contentY -> contentY
    function test_scrollBarDrag_data() {
        return [
            { tag: "down inside", c: 10, dy: 5, barY: 10, barH: 50, h: 199, max: 100, out: 15 },
            { tag: "up inside", c: 10, dy: -4, barY: 10, barH: 50, h: 199, max: 100, out: 6 },
            { tag: "down with bar at the bottom", c: 100, dy: 5, barY: 150, barH: 50, h: 199, max: 100, out: 100 },
            { tag: "up with bar above the top", c: 0, dy: -5, barY: -1, barH: 50, h: 199, max: 100, out: 0 },
            { tag: "never past the end", c: 98, dy: 9, barY: 140, barH: 50, h: 199, max: 100, out: 100 },
            { tag: "never above the start", c: 2, dy: -9, barY: 1, barH: 50, h: 199, max: 100, out: 0 },
        ];
    }

    function test_scrollBarDrag(data) {
        compare(Controls.scrollBarDrag(data.c, data.dy, data.barY, data.barH, data.h, data.max), data.out);
    }

    function test_keyNamesPairOverTheShorterListAndLaterPairsWin() {
        var maps = KeyCodes.buildCodeMaps(["A", "B", "C"], [4, 5]);
        compare(KeyCodes.lookup(maps.code2str, 4), "A");
        compare(KeyCodes.lookup(maps.str2code, "B"), 5);
        compare(KeyCodes.lookup(maps.str2code, "C"), undefined);

        var dup = KeyCodes.buildCodeMaps(["Enter", "Return", "Enter"], ["40", "40", "88"]);
        compare(KeyCodes.lookup(dup.code2str, 40), "Return");
        compare(KeyCodes.lookup(dup.str2code, "Enter"), 88);
    }

    function test_missingKeysAreUndefinedEvenForObjectNames() {
        var maps = KeyCodes.buildCodeMaps(["A"], [4]);
        compare(KeyCodes.lookup(maps.str2code, "toString"), undefined);
        compare(KeyCodes.lookup(maps.str2code, "constructor"), undefined);
        compare(KeyCodes.lookup(maps.code2str, 99), undefined);
        compare(KeyCodes.lookup(maps.code2str, undefined), undefined);
    }

    function test_matrixMapsFromTheHardwareDefinition() {
        var hw = [2, 128, 10, 20, 1, "Esc", 0, 41, 40, 20, 1, "F1", 1, 58];
        var maps = KeyCodes.buildMatrixMaps(hw);
        compare(KeyCodes.lookup(maps.code2matrix, 41), 0);
        compare(KeyCodes.lookup(maps.code2matrix, 58), 1);
        compare(KeyCodes.lookup(maps.matrix2code, 1), 58);
        compare(KeyCodes.lookup(maps.matrix2code, 2), undefined);
        // A definition shorter than its count stops at the last whole key.
        var cut = KeyCodes.buildMatrixMaps([2, 128, 10, 20, 1, "Esc", 0, 41, 40]);
        compare(KeyCodes.lookup(cut.code2matrix, 41), 0);
        compare(KeyCodes.lookup(cut.matrix2code, 1), undefined);
    }

    function test_mouseButtonNames() {
        var maps = KeyCodes.buildMouseMaps();
        var names = [];
        for (var code = 0xF0; code <= 0xF4; ++code)
            names.push(maps.code2str[code]);
        compare(names, ["MS-L", "MS-R", "MS-M", "MS-B4", "MS-B5"]);
        compare(maps.str2code["MS-B5"], 0xF4);
        compare(maps.code2str[0xF5], undefined);
    }

    function test_logByteGivesLowestSetBit_data() {
        return [
            { tag: "none", b: 0, pos: 0 },
            { tag: "bit 0", b: 1, pos: 1 },
            { tag: "bit 7", b: 0x80, pos: 8 },
            { tag: "lowest of several", b: 0x0C, pos: 3 },
            { tag: "only the low byte counts", b: 0x100, pos: 0 },
        ];
    }

    function test_logByteGivesLowestSetBit(data) {
        compare(KeyCodes.logByte(data.b), data.pos);
    }

    function test_defaultStrings() {
        var s = Strings.defaultStrings();
        compare(s.length, 123);
        compare(s[0], "Arial");
        compare(s[1], "OPTIONS");
        compare(s[74], "KEY");
        compare(s[86], "SENSOR");
        compare(s[112], "RENAME");
        compare(s[113], "ALL RESET");
        compare(s[114], "ALL SAVE");
        compare(s[Strings.S.RECORD_DELAYS], "RECORD DELAYS");
        compare(s[117], "NO KEYBOARD CONNECTED");
        compare(s[Strings.S.MACRO_CHOOSE_HINT], "CHOOSE A MACRO FROM THE LIST");
        compare(s[122], "TICK GAMING MODE TO CHANGE KEYS");
        // Each call gives its own copy.
        s[1] = "changed";
        compare(Strings.defaultStrings()[1], "OPTIONS");
    }

    // Every string has exactly one name, and the names mean the texts the
    // pages show (index numbers from the default list's order).
    function test_everyStringHasOneName() {
        var seen = [];
        for (var name in Strings.S) {
            var i = Strings.S[name];
            verify(i >= 0 && i < Strings.defaults.length, name + " = " + i);
            verify(seen[i] === undefined, name + " repeats index " + i + " of " + seen[i]);
            seen[i] = name;
        }
        for (var k = 0; k < Strings.defaults.length; ++k)
            verify(seen[k] !== undefined, "string " + k + " has no name");
    }

    function test_namesMeanTheirTexts_data() {
        return [
            { tag: "OPTIONS", name: "OPTIONS", text: "OPTIONS" },
            { tag: "KEY", name: "KEY", text: "KEY" },
            { tag: "LOAD", name: "LOAD", text: "LOAD" },
            { tag: "CANCEL", name: "CANCEL", text: "CANCEL" },
            { tag: "RENAME", name: "RENAME", text: "RENAME" },
            { tag: "ALL_SAVE", name: "ALL_SAVE", text: "ALL SAVE" },
            { tag: "TEXT_BRIGHTNESS", name: "TEXT_BRIGHTNESS", text: "BRIGHTNESS" },
            { tag: "MACRO_ENTRY", name: "MACRO_ENTRY", text: "MACRO" },
            { tag: "SKIN_2", name: "SKIN_2", text: "SKIN 2" },
        ];
    }

    function test_namesMeanTheirTexts(data) {
        compare(Strings.defaults[Strings.S[data.name]], data.text);
    }
}
