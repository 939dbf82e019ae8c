import QtQuick
import QtTest
import "qrc:/modules/qml/js/macro.js" as Macro

// The macro page's rules, called directly.
TestCase {
    name: "MacroRules"

    function test_commandsAreTenCharacters() {
        compare(Macro.DOWN, "    [Down]");
        compare(Macro.UP, "      [Up]");
        compare(Macro.DELAY, "   [Delay]");
    }

    function test_splitAndJoinLines_data() {
        return [
            { tag: "press", line: "A    [Down]", value: "A", cmd: "    [Down]" },
            { tag: "release", line: "Space      [Up]", value: "Space", cmd: "      [Up]" },
            { tag: "delay", line: "1000   [Delay]", value: "1000", cmd: "   [Delay]" },
            { tag: "mouse", line: "MS-B4    [Down]", value: "MS-B4", cmd: "    [Down]" },
            { tag: "value with spaces", line: "Num Lock      [Up]", value: "Num Lock", cmd: "      [Up]" },
            { tag: "exactly ten", line: "0123456789", value: "", cmd: "0123456789" },
            { tag: "shorter than ten", line: "[Up]", value: "", cmd: "[Up]" },
            { tag: "empty", line: "", value: "", cmd: "" },
        ];
    }

    function test_splitAndJoinLines(data) {
        var parts = Macro.splitLine(data.line);
        compare(parts.textX, data.value);
        compare(parts.textR, data.cmd);
        compare(Macro.joinLine(parts.textX, parts.textR), data.line);
    }

    function test_keyLinesArePressThenRelease() {
        compare(Macro.keyLines("A"), ["A    [Down]", "A      [Up]"]);
        compare(Macro.delayLine(250), "250   [Delay]");
    }

    function test_macroNamesDropTheFileEnding() {
        compare(Macro.macroNames(["Macro. 001.bin", "a.b.bin"]), ["Macro. 001", "a.b"]);
        compare(Macro.macroNames([]), []);
        compare(Macro.macroNames(undefined), []);
    }

    function test_renameFailedWhileTheOldFileIsThere_data() {
        return [
            { tag: "renamed", names: ["b.bin", "new.bin"], old: "a", failed: false },
            { tag: "refused", names: ["a.bin", "b.bin"], old: "a", failed: true },
            { tag: "not a prefix match", names: ["ab.bin"], old: "a", failed: false },
            { tag: "library empty", names: [], old: "a", failed: false },
        ];
    }

    function test_renameFailedWhileTheOldFileIsThere(data) {
        compare(Macro.renameFailed(data.names, data.old), data.failed);
    }

    function test_insertionPoint_data() {
        return [
            { tag: "nothing selected: end", current: -1, count: 5, inserted: 2, at: 5, after: -1 },
            { tag: "third of five", current: 2, count: 5, inserted: 2, at: 2, after: 4 },
            { tag: "first line", current: 0, count: 3, inserted: 1, at: 0, after: 1 },
            { tag: "last line", current: 4, count: 5, inserted: 1, at: 4, after: 5 },
            { tag: "empty list", current: -1, count: 0, inserted: 1, at: 0, after: -1 },
            { tag: "stale selection past the end", current: 7, count: 5, inserted: 2, at: 5, after: -1 },
        ];
    }

    function test_insertionPoint(data) {
        compare(Macro.insertionIndex(data.current, data.count), data.at);
        compare(Macro.selectionAfterInsert(data.current, data.count, data.inserted), data.after);
    }

    function test_selectionAfterRemoval_data() {
        return [
            { tag: "middle: the next line moves up", removed: 2, countAfter: 4, selected: 2 },
            { tag: "first", removed: 0, countAfter: 2, selected: 0 },
            { tag: "last: none", removed: 4, countAfter: 4, selected: -1 },
            { tag: "only line: none", removed: 0, countAfter: 0, selected: -1 },
        ];
    }

    function test_selectionAfterRemoval(data) {
        compare(Macro.selectionAfterRemove(data.removed, data.countAfter), data.selected);
    }

    function test_delayFieldConfirms_data() {
        return [
            { tag: "5 is raised to 10", text: "5", value: 10 },
            { tag: "250 stays", text: "250", value: 250 },
            { tag: "empty gives 10", text: "", value: 10 },
            { tag: "zero gives 10", text: "0", value: 10 },
            { tag: "10 stays", text: "10", value: 10 },
            { tag: "largest", text: "65535", value: 65535 },
            { tag: "leading zeros", text: "00250", value: 250 },
            { tag: "not a number", text: "x", value: 10 },
        ];
    }

    function test_delayFieldConfirms(data) {
        compare(Macro.confirmedDelay(data.text), data.value);
    }

    function test_delayFieldAcceptsWhatCanBeTyped_data() {
        return [
            { tag: "empty", text: "", ok: true },
            { tag: "one digit", text: "5", ok: true },
            { tag: "four digits", text: "9999", ok: true },
            { tag: "65535", text: "65535", ok: true },
            { tag: "65536", text: "65536", ok: false },
            { tag: "65540", text: "65540", ok: false },
            { tag: "65600", text: "65600", ok: false },
            { tag: "66000", text: "66000", ok: false },
            { tag: "70000", text: "70000", ok: false },
            { tag: "59999", text: "59999", ok: true },
            { tag: "six digits", text: "100000", ok: false },
            { tag: "minus", text: "-1", ok: false },
            { tag: "letters", text: "1e3", ok: false },
            { tag: "space", text: " 10", ok: false },
        ];
    }

    function test_delayFieldAcceptsWhatCanBeTyped(data) {
        compare(Macro.acceptsDelayText(data.text), data.ok);
    }

    function test_recordedDelays_data() {
        return [
            { tag: "rounded down", gap: 123, parts: [120] },
            { tag: "rounded up", gap: 125, parts: [130] },
            { tag: "at least 10", gap: 2, parts: [10] },
            { tag: "zero gives 10", gap: 0, parts: [10] },
            { tag: "one line up to 65530", gap: 65530, parts: [65530] },
            { tag: "70 000 ms: two lines", gap: 70000, parts: [65530, 4470] },
            { tag: "just over one line", gap: 65540, parts: [65530, 10] },
            { tag: "three lines", gap: 140000, parts: [65530, 65530, 8940] },
        ];
    }

    function test_recordedDelays(data) {
        var parts = Macro.recordedDelays(data.gap);
        compare(parts, data.parts);
        for (var i = 0; i < parts.length; ++i)
            verify(parts[i] >= 10 && parts[i] <= 65535, String(parts[i]));
    }

    function test_recordedLines_data() {
        return [
            { tag: "first event: no delay", name: "A", down: true, gap: -1, delays: true,
              lines: ["A    [Down]"] },
            { tag: "delays off", name: "A", down: false, gap: 500, delays: false,
              lines: ["A      [Up]"] },
            { tag: "delay before the key", name: "B", down: true, gap: 84, delays: true,
              lines: ["80   [Delay]", "B    [Down]"] },
            { tag: "long gap", name: "B", down: false, gap: 70000, delays: true,
              lines: ["65530   [Delay]", "4470   [Delay]", "B      [Up]"] },
            { tag: "unnamed key", name: undefined, down: true, gap: 100, delays: true, lines: [] },
        ];
    }

    function test_recordedLines(data) {
        compare(Macro.recordedLines(data.name, data.down, data.gap, data.delays), data.lines);
    }

    function test_keyFieldText_data() {
        return [
            { tag: "empty", code: 0, name: "", text: "KEY【 PRESS ANY 】" },
            { tag: "a key", code: 4, name: "A", text: "KEY 【 A 】" },
            { tag: "a code without a name", code: 4, name: "", text: "KEY【 PRESS ANY 】" },
        ];
    }

    function test_keyFieldText(data) {
        compare(Macro.keyFieldText(data.code, data.name), data.text);
    }

    function test_mouseEntriesFromF0() {
        compare(Macro.mouseCode(0), 0xF0);
        compare(Macro.mouseCode(4), 0xF4);
    }

    function test_storedChoiceReadsAsBool_data() {
        return [
            { tag: "bool true", value: true, on: true },
            { tag: "bool false", value: false, on: false },
            { tag: "text true", value: "true", on: true },
            { tag: "text false", value: "false", on: false },
            { tag: "one", value: "1", on: true },
            { tag: "missing", value: undefined, on: false },
            { tag: "junk", value: "yes please", on: false },
        ];
    }

    function test_storedChoiceReadsAsBool(data) {
        compare(Macro.isTrue(data.value), data.on);
    }
}
