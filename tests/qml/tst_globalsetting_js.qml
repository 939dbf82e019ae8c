import QtQuick
import QtTest
import "qrc:/modules/qml/js/globalsetting.js" as GS
import "qrc:/modules/qml/js/strings.js" as Strings

// Rules of the global settings page, called directly.
TestCase {
    name: "GlobalSettingRules"

    // The shipped default swatches as the file stores them (texts).
    readonly property var storedSwatches: ["0", "255", "255", "255", "200", "150", "255", "180", "0",
        "200", "200", "100", "200", "170", "255", "255", "180", "180", "160", "190", "160"]

    // A stored list, as loadApConfig returns it: every entry a text.
    function storedList(changes) {
        var list = ["1", "1", "1", "0", "2", "false", "", "0"].concat(storedSwatches)
                   .concat(["0", "7", "https://r5-studio.example/"]);
        for (var i in changes)
            list[i] = changes[i];
        return list;
    }

    function test_brightnessLevelsGiveAlpha() {
        var alphas = [];
        for (var level = 0; level <= 7; ++level)
            alphas.push(GS.levelAlpha(level));
        compare(alphas, [45, 75, 105, 135, 165, 195, 225, 255]);
    }

    function test_loadingAStoredList() {
        var list = ["1", "2", "1", "0", "2", "false", "", "1"].concat(storedSwatches).concat(["3", "0"]);
        var s = GS.parseSettings(list, true, 4);
        compare(s.skin, 2);
        compare(s.sound, 1);
        compare(GS.animationSpeed(s.animation, 123), 800);
        compare(s.language, 2);
        compare(s.customBackground, false);
        compare(s.backgroundUrl, "");
        compare(GS.textSize(s.textSize, 11), 12);
        compare(s.swatch, 3);
        compare(s.swatches[3], [200, 200, 100]);
        compare(s.swatches[0], [0, 255, 255]);
        compare(GS.levelAlpha(s.level), 45);
        // An older list without the web address keeps the page's own.
        compare(s.url, null);
    }

    function test_noStoredListGivesNothingToApply() {
        compare(GS.parseSettings([], true, 4), null);
        compare(GS.parseSettings(undefined, true, 4), null);
    }

    // One entry changed from a sound list; what the page then uses.
    function test_entriesOutOfRangeKeepTheDefaults_data() {
        return [
            { tag: "skin 7", changes: { 1: "7" }, field: "skin", value: 1 },
            { tag: "skin 0", changes: { 1: "0" }, field: "skin", value: 1 },
            { tag: "skin word", changes: { 1: "two" }, field: "skin", value: 1 },
            { tag: "skin 2 without a second skin", changes: { 1: "2" }, shown: false, field: "skin", value: 1 },
            { tag: "skin 2 shown", changes: { 1: "2" }, field: "skin", value: 2 },
            { tag: "sound 5 names no entry", changes: { 2: "5" }, field: "sound", value: -1 },
            { tag: "sound empty", changes: { 2: "" }, field: "sound", value: -1 },
            { tag: "sound on", changes: { 2: "0" }, field: "sound", value: 0 },
            { tag: "animation 2", changes: { 3: "2" }, field: "animation", value: -1 },
            { tag: "animation fraction", changes: { 3: "0.5" }, field: "animation", value: -1 },
            { tag: "language 9 of four", changes: { 4: "9" }, field: "language", value: -1 },
            { tag: "language 9 of none", changes: { 4: "9" }, languages: 0, field: "language", value: -1 },
            { tag: "language 0 of none", changes: { 4: "0" }, languages: 0, field: "language", value: -1 },
            { tag: "language 3 of four", changes: { 4: "3" }, field: "language", value: 3 },
            { tag: "language negative", changes: { 4: "-1" }, field: "language", value: -1 },
            { tag: "text size 4", changes: { 7: "4" }, field: "textSize", value: -1 },
            { tag: "swatch 9", changes: { 29: "9" }, field: "swatch", value: 0 },
            { tag: "swatch -1", changes: { 29: "-1" }, field: "swatch", value: 0 },
            { tag: "swatch 6", changes: { 29: "6" }, field: "swatch", value: 6 },
            { tag: "level 8", changes: { 30: "8" }, field: "level", value: 7 },
            { tag: "level word", changes: { 30: "bright" }, field: "level", value: 7 },
            { tag: "level 0", changes: { 30: "0" }, field: "level", value: 0 },
        ];
    }

    function test_entriesOutOfRangeKeepTheDefaults(data) {
        var shown = data.shown === undefined ? true : data.shown;
        var languages = data.languages === undefined ? 4 : data.languages;
        var s = GS.parseSettings(storedList(data.changes), shown, languages);
        compare(s[data.field], data.value);
    }

    function test_swatchesOutOfRangeTakeTheirDefaultColour_data() {
        return [
            { tag: "channel 256", changes: { 11: "256" }, swatch: 1, rgb: [255, 200, 150] },
            { tag: "channel negative", changes: { 14: "-3" }, swatch: 2, rgb: [255, 180, 0] },
            { tag: "channel word", changes: { 28: "x" }, swatch: 6, rgb: [160, 190, 160] },
            { tag: "channel missing", changes: { 8: undefined }, swatch: 0, rgb: [0, 255, 255] },
            { tag: "a valid colour", changes: { 11: "1", 12: "2", 13: "3" }, swatch: 1, rgb: [1, 2, 3] },
        ];
    }

    function test_swatchesOutOfRangeTakeTheirDefaultColour(data) {
        var s = GS.parseSettings(storedList(data.changes), true, 4);
        compare(s.swatches[data.swatch], data.rgb);
        for (var i = 0; i < 7; ++i) {
            for (var k = 0; k < 3; ++k)
                verify(s.swatches[i][k] >= 0 && s.swatches[i][k] <= 255, "swatch " + i);
        }
    }

    function test_shortListLeavesTheRestAtDefaults() {
        var s = GS.parseSettings(["1", "2", "0"], true, 4);
        compare(s.skin, 2);
        compare(s.sound, 0);
        compare(s.animation, -1);
        compare(s.language, -1);
        compare(s.customBackground, false);
        compare(s.textSize, -1);
        compare(s.swatches, GS.defaultSwatches());
        compare(s.swatch, 0);
        compare(s.level, 7);
        compare(s.url, null);
    }

    function test_customBackgroundIsReadExplicitly_data() {
        return [
            { tag: "text false", inUse: "false", picture: "file:///p/a.png", custom: false },
            { tag: "text true", inUse: "true", picture: "file:///p/a.png", custom: true },
            { tag: "boolean true", inUse: true, picture: "file:///p/a.png", custom: true },
            { tag: "upper case", inUse: "TRUE", picture: "file:///p/a.png", custom: true },
            { tag: "one is no truth value", inUse: "1", picture: "file:///p/a.png", custom: false },
            { tag: "in use without picture", inUse: "true", picture: "", custom: false },
        ];
    }

    function test_customBackgroundIsReadExplicitly(data) {
        var s = GS.parseSettings(storedList({ 5: data.inUse, 6: data.picture }), true, 4);
        compare(s.customBackground, data.custom);
    }

    function test_storedPictureBecomesAUrl_data() {
        return [
            { tag: "file URL as saved", stored: "file:///home/u/a%23b.png", url: "file:///home/u/a%23b.png" },
            { tag: "older file: + raw path", stored: "file:/home/u/my pics/a#1?.png",
              url: "file:///home/u/my%20pics/a%231%3F.png" },
            { tag: "bare path", stored: "/home/u/b.png", url: "file:///home/u/b.png" },
            { tag: "empty", stored: "", url: "" },
            { tag: "missing", stored: undefined, url: "" },
            { tag: "not a file", stored: "https://example.org/x.png", url: "" },
            { tag: "relative text", stored: "pictures/x.png", url: "" },
        ];
    }

    function test_storedPictureBecomesAUrl(data) {
        compare(GS.backgroundUrl(data.stored), data.url);
    }

    function test_pathBecomesAFileUrlThatKeepsItsName_data() {
        return [
            { tag: "plain", path: "/home/u/bg.png", url: "file:///home/u/bg.png" },
            { tag: "hash and question mark", path: "/tmp/a#b?c.png", url: "file:///tmp/a%23b%3Fc.png" },
            { tag: "space and percent", path: "/tmp/my 100%.png", url: "file:///tmp/my%20100%25.png" },
            { tag: "non-ASCII", path: "/tmp/背景.png", url: "file:///tmp/%E8%83%8C%E6%99%AF.png" },
            { tag: "empty", path: "", url: "" },
        ];
    }

    function test_pathBecomesAFileUrlThatKeepsItsName(data) {
        var url = GS.fileUrl(data.path);
        compare(url, data.url);
        if (data.path !== "") {
            // What the scene and the file system make of it.
            var parsed = Qt.resolvedUrl(url);
            compare(decodeURIComponent(String(parsed).substring("file://".length)), data.path);
        }
    }

    function state(changes) {
        var s = {
            skin: 2, sound: 1, animation: 0, language: 3, customBackground: true,
            backgroundUrl: "file:///tmp/a%23b.png", textSize: 12, swatches: GS.defaultSwatches(),
            swatch: 4, level: 5, url: "https://r5-studio.example/"
        };
        for (var k in changes)
            s[k] = changes[k];
        return s;
    }

    function test_savedListHas32EntriesVersionFirst() {
        var list = GS.settingsList(state({}));
        compare(list.length, 32);
        compare(list[0], 1);
        compare(list[1], 2);
        compare(list[2], 1);
        compare(list[3], 0);
        compare(list[4], 3);
        compare(typeof list[5], "boolean");
        compare(list[5], true);
        compare(list[6], "file:///tmp/a%23b.png");
        compare(list[7], 1);
        compare(list.slice(8, 29), [0, 255, 255, 255, 200, 150, 255, 180, 0, 200, 200, 100,
                                    200, 170, 255, 255, 180, 180, 160, 190, 160]);
        compare(list[29], 4);
        compare(list[30], 5);
        compare(list[31], "https://r5-studio.example/");
    }

    function test_savedListWithoutPictureStoresNone() {
        var list = GS.settingsList(state({ customBackground: false }));
        compare(list[5], false);
        compare(list[6], "");
        compare(GS.settingsList(state({ textSize: 11 }))[7], 0);
    }

    // Saved, stored as texts, loaded again: the same settings.
    function test_savedListLoadsBackUnchanged() {
        var s = state({ swatches: [[1, 2, 3], [4, 5, 6], [7, 8, 9], [10, 11, 12], [13, 14, 15],
                                   [16, 17, 18], [255, 0, 128]] });
        var texts = GS.settingsList(s).map(function(v) { return String(v); });
        var back = GS.parseSettings(texts, true, 4);
        compare(back.skin, s.skin);
        compare(back.sound, s.sound);
        compare(back.animation, s.animation);
        compare(back.language, s.language);
        compare(back.customBackground, true);
        compare(back.backgroundUrl, s.backgroundUrl);
        compare(GS.textSize(back.textSize, 0), 12);
        compare(back.swatches, s.swatches);
        compare(back.swatch, s.swatch);
        compare(back.level, s.level);
        compare(back.url, s.url);
    }

    function test_languagesKeepTheMapsKeyOrder() {
        var map = { "GERMAN": "042000", "ENGLISH": "031000", "CHINESE (Trad)": "025208",
                    "CHINESE (Simp)": "025044" };
        var entries = GS.languageEntries(map);
        compare(entries.map(function(e) { return e.name; }),
                ["CHINESE (Simp)", "CHINESE (Trad)", "ENGLISH", "GERMAN"]);
        compare(entries[0].code, "025044");
        compare(entries[3].code, "042000");
    }

    // Code-unit order as the bridge's map keeps it: no locale rules, and no
    // number-like names moved first.
    function test_languageOrderIsCodeUnitOrder() {
        var entries = GS.languageEntries({ "ÅLAND": "a", "ZULU": "z", "9": "n", "10": "t" });
        compare(entries.map(function(e) { return e.name; }), ["10", "9", "ZULU", "ÅLAND"]);
        compare(GS.languageEntries({}), []);
        compare(GS.languageEntries(undefined), []);
    }

    function test_languageFileStringsOverTheDefaults() {
        var defaults = Strings.defaultStrings();
        var full = defaults.map(function(s, i) { return "L" + i; });
        compare(GS.mergeStrings(defaults, full), full);

        // An older file: the strings appended since keep their defaults.
        var shorter = GS.mergeStrings(defaults, ["Noto Sans", "OPTIONEN", "SCHLEIFE"]);
        compare(shorter.length, defaults.length);
        compare(shorter[0], "Noto Sans");
        compare(shorter[1], "OPTIONEN");
        compare(shorter[3], defaults[3]);
        compare(shorter[defaults.length - 1], defaults[defaults.length - 1]);

        // A file that could not be read: one empty text.
        compare(GS.mergeStrings(defaults, [""]), defaults);
        compare(GS.mergeStrings(defaults, []), defaults);
        // The defaults themselves stay untouched.
        compare(Strings.defaultStrings()[1], "OPTIONS");
    }

    function test_colourSources_data() {
        return [
            { tag: "strip", source: "strip", fields: true, store: true, color: true },
            { tag: "fields", source: "fields", fields: false, store: true, color: true },
            { tag: "swatch", source: "swatch", fields: true, store: false, color: true },
            { tag: "other", source: "load", fields: true, store: true, color: false },
        ];
    }

    function test_colourSources(data) {
        var e = GS.colorSourceEffects(data.source);
        compare([e.setFields, e.storeInSwatch, e.setColor], [data.fields, data.store, data.color]);
    }

    function test_onlyASwatchStoresAColour() {
        compare([-1, 0, 6, 7].map(GS.canStoreInSwatch), [false, true, true, false]);
    }

    function test_choiceConversions() {
        compare([0, 1, 2, -1].map(function(c) { return GS.animationSpeed(c, 55); }), [800, 10, 55, 55]);
        compare([0, 1, 2, -1].map(function(c) { return GS.textSize(c, 11); }), [11, 12, 11, 11]);
        compare([11, 12, 13].map(GS.textSizeChoice), [0, 1, 0]);
        compare(["3", 3, " 3 ", "3.0", 3.5, "", null, true].map(GS.intValue).map(String),
                ["3", "3", "3", "NaN", "NaN", "NaN", "NaN", "NaN"]);
    }
}
