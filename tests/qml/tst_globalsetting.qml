import QtQuick
import QtTest
import "qrc:/modules/qml/js/strings.js" as Strings

// The global settings panel in the whole scene, with the fake bridge: what it
// loads, what it publishes, what its controls call, what it stores.
Item {
    id: root
    width: 1000
    height: 600

    readonly property var storedSwatches: ["0", "255", "255", "255", "200", "150", "255", "180", "0",
        "200", "200", "100", "200", "170", "255", "255", "180", "180", "160", "190", "160"]

    readonly property var languageMap: ({ "ENGLISH": "031000", "CHINESE (Trad)": "025208",
                                          "CHINESE (Simp)": "025044", "GERMAN": "042000" })

    // Simplified Chinese, as far as these tests look.
    function chineseStrings() {
        var s = Strings.defaultStrings();
        var S = Strings.S;
        s[S.FONT_FAMILY] = "Noto Sans CJK SC";
        s[S.OPTIONS] = "选项";
        s[S.PAINTING] = "绘制";
        s[S.SKIN] = "皮肤"; s[S.SOUND] = "声音"; s[S.ANIMATED] = "动画";
        s[S.LANGUAGE] = "语言"; s[S.BACKGROUND] = "背景";
        s[S.ON] = "开"; s[S.OFF] = "关"; s[S.TEXT] = "文字"; s[S.TEXT_SIZE] = "大小";
        s[S.TEXT_COLOR] = "颜色"; s[S.TEXT_BRIGHTNESS] = "亮度";
        s[S.TEXT_NORMAL] = "正常"; s[S.TEXT_LARGER] = "较大";
        s[S.SKIN_1] = "皮肤 1"; s[S.SKIN_2] = "皮肤 2";
        s[S.KEY] = "按键"; s[S.MACRO] = "宏"; s[S.COLOR] = "颜色"; s[S.BACKLIGHTING] = "背光";
        s[S.ALL_RESET] = "全部重置"; s[S.ALL_SAVE] = "全部保存";
        return s;
    }

    function storedList(changes) {
        var list = ["1", "1", "1", "0", "2", "false", "", "0"].concat(storedSwatches)
                   .concat(["0", "7", "https://r5-studio.example/"]);
        for (var i in changes)
            list[i] = changes[i];
        return list;
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "GlobalSettings"
        when: windowShown

        property var component: null
        property var scene: null
        property var page: null

        function initTestCase() {
            component = Qt.createComponent("qrc:/modules/qml/main.qml");
            compare(component.status, Component.Ready, component.errorString());
        }

        function init() {
            ui_View.restoreDefaults();
            ui_View.answer("chkLanguages", root.languageMap);
            ui_View.answer("getGlobalStrings:025044", root.chineseStrings());
            scene = createTemporaryObject(component, root);
            verify(scene !== null);
            page = item("Page_Globalsetting");
            journal.clear();
        }

        function item(name, parent) {
            var found = findChild(parent || scene, name);
            verify(found !== null, "no " + name);
            return found;
        }

        // Loaded from `config`, opened quickly, the panel shown.
        function openPanel(config) {
            ui_View.apConfig = config;
            // Animations quick for the opening, whatever the stored choice.
            page._AnimationSpeed = 10;
            scene.initUI();
            page._AnimationSpeed = 10;
            scene.run();
            var area = item("fkPage");
            tryVerify(function() { return area.visible && !area.inSlide.running; });
            mouseClick(item("settingsButton"));
            tryCompare(page, "x", 0);
            journal.clear();
        }

        function boxText(selectorName) {
            return item("boxText", item(selectorName)).text;
        }

        function choose(selectorName, row) {
            var selector = item(selectorName);
            mouseClick(item("box", selector));
            tryCompare(selector, "isSelect", true);
            mouseClick(item("row" + row, selector));
            tryCompare(selector, "isSelect", false);
        }

        function journalled(prefix) {
            return journal.only([prefix]);
        }

        // The saved list from the journal, as its entry texts.
        function savedList() {
            var saved = journalled("saveApConfig(");
            compare(saved.length, 1);
            return saved[0].slice("saveApConfig([".length, -2).split(",");
        }

        function test_loadingAppliesTheStoredSettings() {
            var list = ["1", "2", "1", "0", "2", "false", "", "1"].concat(root.storedSwatches)
                       .concat(["3", "0", "https://other.example/"]);
            ui_View.apConfig = list;
            scene.initUI();
            compare(scene.skin_No, 2);
            compare(journalled("setEnableAudio"), ["setEnableAudio(false)"]);
            compare(scene.animation_speed, 800);
            compare(scene.isCustomBackground, false);
            compare(scene.globalSetting_size, 12);
            verify(Qt.colorEqual(scene.globalSetting_color, Qt.rgba(200 / 255, 200 / 255, 100 / 255, 45 / 255)),
                   String(scene.globalSetting_color));
            compare(page.swatchIndex, 3);
            compare(page._Url, "https://other.example/");
            compare(item("brightnessSlider").currentIndex, 0);
            compare([item("fieldR").text, item("fieldG").text, item("fieldB").text], ["200", "200", "100"]);
            compare(item("largerCheck").isSelect, true);
            compare(item("normalCheck").isSelect, false);
            compare(boxText("skinSelector"), "SKIN 2");
            compare(boxText("soundSelector"), "OFF");
            compare(boxText("animationSelector"), "ON");
            // Position 2 of the map's key order.
            compare(boxText("languageSelector"), "ENGLISH");
            compare(journalled("getGlobalStrings"), ["getGlobalStrings(031000)"]);
            // The background picture of the second skin.
            compare(String(item("background").source), "file:modules/img/skin2/background.png");
        }

        function test_loadingCallsTheBridgeInOrder() {
            ui_View.apConfig = storedList({});
            scene.initUI();
            var calls = journal.entries.slice(0, journal.entries.indexOf("loadHWDef()"));
            compare(calls, ["loadApConfig()", "getIsSkinShow()", "chkLanguages()",
                            "setEnableAudio(false)", "getGlobalStrings(031000)"]);
        }

        function test_noStoredSettingsKeepsTheDefaults() {
            scene.initUI();
            compare(journalled("setEnableAudio"), []);
            compare(journalled("getGlobalStrings"), []);
            compare(scene.skin_No, 1);
            compare(scene.globalSetting_size, 11);
            verify(Qt.colorEqual(scene.globalSetting_color, "#FF00FFFF"));
            compare(scene.animation_speed, 800);
            compare(scene.globalSetting_stringList, Strings.defaultStrings());
            // The selectors show what is in use; the languages are offered.
            compare(boxText("skinSelector"), "SKIN 1");
            compare(boxText("soundSelector"), "ON");
            compare(boxText("animationSelector"), "ON");
            compare(boxText("languageSelector"), "【 OPTIONS 】");
            compare(item("languageSelector").rowCount, 4);
        }

        function test_badStoredEntriesKeepTheDefaults_data() {
            return [
                { tag: "skin 7", changes: { 1: "7" }, skin: 1, boxes: { skinSelector: "SKIN 1" } },
                { tag: "sound 5", changes: { 2: "5" }, skin: 1, audio: [],
                  boxes: { soundSelector: "【 OPTIONS 】" } },
                { tag: "animation 3", changes: { 3: "3" }, skin: 1,
                  boxes: { animationSelector: "【 OPTIONS 】" } },
                { tag: "language 9 of four", changes: { 4: "9" }, skin: 1,
                  boxes: { languageSelector: "【 OPTIONS 】" } },
                { tag: "language 9 of none", changes: { 4: "9" }, languages: {}, skin: 1,
                  boxes: { languageSelector: "【 OPTIONS 】" } },
                { tag: "skin 2 without a second skin", changes: { 1: "2" }, skinShown: false, skin: 1 },
            ];
        }

        function test_badStoredEntriesKeepTheDefaults(data) {
            if (data.languages !== undefined)
                ui_View.answer("chkLanguages", data.languages);
            if (data.skinShown !== undefined)
                ui_View.answer("getIsSkinShow", data.skinShown);
            ui_View.apConfig = storedList(data.changes);
            scene.initUI();
            compare(scene.skin_No, data.skin);
            if (data.audio !== undefined)
                compare(journalled("setEnableAudio"), data.audio);
            compare(scene.globalSetting_stringList, Strings.defaultStrings());
            compare(scene.animation_speed, 800);
            compare(scene.globalSetting_size, 11);
            for (var name in data.boxes)
                compare(boxText(name), data.boxes[name], name);
            if (data.changes[4] !== undefined)
                compare(journalled("getGlobalStrings"), []);
        }

        function test_coloursOutOfRangeNeverGiveNaN() {
            ui_View.apConfig = storedList({ 8: "300", 9: "x", 29: "12", 30: "-2" });
            scene.initUI();
            compare(page.swatchIndex, 0);
            compare(page.level, 7);
            compare(page.swatches[0], [0, 255, 255]);
            verify(Qt.colorEqual(scene.globalSetting_color, "#FF00FFFF"), String(scene.globalSetting_color));
        }

        function test_withoutASecondSkinTheSelectorHidesAndTheColumnMovesUp() {
            ui_View.answer("getIsSkinShow", false);
            openPanel(storedList({ 1: "2" }));
            compare(scene.skin_No, 1);
            compare(item("skinSelector").visible, false);
            compare(item("soundSelector").mapToItem(page, 0, 0).y, 53 - 11);
            ui_View.answer("getIsSkinShow", true);
            page.initUI();
            compare(scene.skin_No, 2);
            compare(item("skinSelector").visible, true);
            compare(item("skinSelector").mapToItem(page, 0, 0).y, 22);
            compare(item("soundSelector").mapToItem(page, 0, 0).y, 53);
        }

        function test_choosingChineseRelabelsMenusAndPages() {
            openPanel(storedList({}));
            compare(item("fnItem").labels.slice(0, 3), ["KEY", "MACRO", "COLOR"]);
            choose("languageSelector", 0);
            compare(boxText("languageSelector"), "CHINESE (Simp)");
            compare(journalled("getGlobalStrings"), ["getGlobalStrings(025044)"]);
            compare(scene.globalSetting_fontFamily, "Noto Sans CJK SC");
            compare(item("fnItem").labels, ["按键", "宏", "颜色", "背光"]);
            compare(item("resetButton").text, "全部重置");
            compare(item("applyButton").text, "全部保存");
            compare(boxText("skinSelector"), "皮肤 1");
            compare(boxText("soundSelector"), "关");
            compare(item("backgroundSwitchText").text, "【 关 】");
            compare(item("largerCheck").chkStr, "较大");
            // The device pages are told as well.
            compare(findChild(item("modeList"), "row0").textX, "绘制");
            // And back.
            choose("languageSelector", 2);
            compare(item("fnItem").labels[0], "KEY");
            compare(boxText("soundSelector"), "OFF");
        }

        function test_languageFileWithFewerStringsKeepsTheRestReadable() {
            ui_View.answer("getGlobalStrings:042000", ["Arial", "OPTIONEN", "SCHLEIFE"]);
            openPanel(storedList({}));
            choose("languageSelector", 3);
            compare(scene.globalSetting_stringList.length, Strings.defaultStrings().length);
            compare(scene.globalSetting_stringList[1], "OPTIONEN");
            compare(item("fnItem").labels.slice(0, 3), ["KEY", "MACRO", "COLOR"]);
        }

        function test_selectorsApplyAtOnce() {
            openPanel(storedList({}));
            choose("soundSelector", 0);
            compare(journal.only(["setEnableAudio", "playMedia_Index(0)", "clearAllMedia"]),
                    ["setEnableAudio(true)", "playMedia_Index(0)"]);
            journal.clear();
            choose("soundSelector", 1);
            compare(journal.only(["setEnableAudio", "playMedia_Index(0)", "clearAllMedia"]),
                    ["setEnableAudio(false)", "clearAllMedia()"]);

            choose("animationSelector", 1);
            compare(scene.animation_speed, 10);
            choose("animationSelector", 0);
            compare(scene.animation_speed, 800);
            page._AnimationSpeed = 10;

            choose("skinSelector", 1);
            compare(scene.skin_No, 2);
            compare(String(item("background").source), "file:modules/img/skin2/background.png");
            // The function menu's icons follow through setSkin.
            compare(item("fnItem").iconSkin, 2);
        }

        function test_backgroundSwitch() {
            openPanel(storedList({}));
            var switchBox = item("backgroundSwitch");
            ui_View.answer("getCustomFilePath", "");
            mouseClick(switchBox);
            compare(journal.entries, ["getCustomFilePath()"]);
            compare(scene.isCustomBackground, false);
            compare(item("backgroundSwitchText").text, "【 OFF 】");

            ui_View.answer("getCustomFilePath", "/tmp/my #1?.png");
            mouseClick(switchBox);
            compare(scene.isCustomBackground, true);
            compare(page.customBackgroundUrl, "file:///tmp/my%20%231%3F.png");
            compare(String(scene.sourceCustomBackground), "file:///tmp/my %231%3F.png");
            compare(item("backgroundSwitchText").text, "【 ON 】");

            journal.clear();
            mouseClick(switchBox);
            compare(journal.entries, []);
            compare(scene.isCustomBackground, false);
            compare(String(scene.sourceCustomBackground), "");
            compare(String(item("background").source), "file:modules/img/skin1/background.png");
        }

        function test_customPictureThatFailsShowsTheSkinsBackground() {
            var list = storedList({ 5: "true", 6: "file:///nonexistent/picture.png" });
            ui_View.apConfig = list;
            scene.initUI();
            compare(scene.isCustomBackground, true);
            var background = item("background");
            tryVerify(function() { return String(background.source) === "file:modules/img/skin1/background.png"; });
            // A picture that loads is shown.
            scene.sourceCustomBackground = "image://test/1000x600/red";
            compare(String(background.source), "image://test/1000x600/red");
        }

        function test_olderStoredPicturePathStillLoads() {
            ui_View.apConfig = storedList({ 5: "true", 6: "file:/home/u/a#b.png" });
            scene.initUI();
            compare(String(scene.sourceCustomBackground), "file:///home/u/a%23b.png");
        }

        function test_textColourSources() {
            openPanel(storedList({}));
            // The strip at one eighth of its length: pure red.
            var strip = item("colorStrip");
            mouseClick(strip, (strip.width - 1) * 0.125, strip.height / 2);
            compare([item("fieldR").text, item("fieldG").text, item("fieldB").text], ["255", "0", "0"]);
            compare(page.swatches[0], [255, 0, 0]);
            verify(Qt.colorEqual(scene.globalSetting_color, "#FFFF0000"));

            // Brightness level 0.
            var slider = item("brightnessSlider");
            mouseClick(slider, 0, slider.height / 2);
            compare(page.level, 0);
            verify(Qt.colorEqual(scene.globalSetting_color, Qt.rgba(1, 0, 0, 45 / 255)));

            // A swatch: its colour, at the same brightness; the first keeps red.
            mouseClick(item("swatch2"));
            compare(page.swatchIndex, 2);
            compare([item("fieldR").text, item("fieldG").text, item("fieldB").text], ["255", "180", "0"]);
            verify(Qt.colorEqual(scene.globalSetting_color, Qt.rgba(1, 180 / 255, 0, 45 / 255)));
            compare(page.swatches[0], [255, 0, 0]);

            // A field, confirmed with Enter.
            var field = item("fieldB");
            mouseClick(field);
            keyClick(Qt.Key_End);
            keyClick(Qt.Key_Backspace);
            keyClick("9");
            keyClick(Qt.Key_Return);
            compare(page.paletteB, 9);
            compare(page.swatches[2], [255, 180, 9]);
            verify(Qt.colorEqual(scene.globalSetting_color, Qt.rgba(1, 180 / 255, 9 / 255, 45 / 255)));
        }

        function test_fieldAcceptsOnlyWholeNumbersUpTo255() {
            openPanel(storedList({}));
            var field = item("fieldR");
            mouseClick(field);
            keyClick(Qt.Key_A, Qt.ControlModifier);
            keyClick(Qt.Key_Backspace);
            keyClick("9");
            keyClick("9");
            keyClick("9");
            compare(field.text, "99");
            keyClick(Qt.Key_Backspace);
            keyClick("5");
            keyClick("6");
            compare(field.text, "95");
            keyClick(Qt.Key_A, Qt.ControlModifier);
            keyClick("2");
            keyClick("5");
            keyClick("6");
            keyClick("5");
            compare(field.text, "255");
            // Left empty: the channel keeps its value.
            keyClick(Qt.Key_A, Qt.ControlModifier);
            keyClick(Qt.Key_Backspace);
            mouseClick(item("swatch1"));
            compare(page.swatches[0], [0, 255, 255]);
            compare(page.swatchIndex, 1);
            compare(item("fieldR").text, "255");
        }

        function test_applyStoresThe32EntryListAndClosesThePanel() {
            openPanel(storedList({}));
            choose("skinSelector", 1);
            choose("languageSelector", 1);
            ui_View.answer("getCustomFilePath", "/tmp/bg#2.png");
            mouseClick(item("backgroundSwitch"));
            mouseClick(item("largerCheck"));
            mouseClick(item("swatch4"));
            var slider = item("brightnessSlider");
            mouseClick(slider, slider.width * 3 / 7 - 2, slider.height / 2);
            journal.clear();
            mouseClick(item("settingsApplyButton"));
            var saved = savedList();
            compare(saved.length, 32);
            compare(saved, ["1", "2", "1", "0", "1", "true", "file:///tmp/bg%232.png", "1"]
                           .concat(root.storedSwatches).concat(["4", "3", "https://r5-studio.example/"]));
            compare(item("upItem").isGlobalSettingSelect, false);
            tryCompare(item("fkGlobalsetting"), "visible", false);
        }

        function test_applyTakesAFieldStillBeingEdited() {
            openPanel(storedList({}));
            var field = item("fieldG");
            mouseClick(field);
            keyClick(Qt.Key_A, Qt.ControlModifier);
            keyClick("1");
            keyClick("2");
            journal.clear();
            mouseClick(item("settingsApplyButton"));
            var saved = savedList();
            compare(saved.slice(8, 11), ["0", "12", "255"]);
            compare(page.paletteG, 12);
            verify(!field.input.activeFocus);
        }

        function test_resetSilencesRestoresReloadsThenPlays() {
            openPanel(storedList({ 2: "0" }));
            ui_View.apConfig = storedList({ 2: "1", 7: "1" });
            mouseClick(item("settingsResetButton"));
            var calls = journal.entries.filter(function(e) {
                return e.indexOf("playMedia_Index(4)") !== 0;
            });
            compare(calls.slice(0, 5), ["setEnableAudio(false)", "clearAllMedia()", "resetApconfig()",
                                        "loadApConfig()", "getIsSkinShow()"]);
            compare(calls[calls.length - 1], "playMedia_Index(0)");
            compare(scene.globalSetting_size, 12);
            compare(boxText("soundSelector"), "OFF");
            // The panel stays open.
            compare(item("upItem").isGlobalSettingSelect, true);
        }

        function test_pageNeverTalksToTheKeyboard() {
            openPanel(storedList({}));
            choose("soundSelector", 0);
            choose("skinSelector", 1);
            choose("languageSelector", 0);
            mouseClick(item("swatch5"));
            mouseClick(item("settingsApplyButton"));
            compare(journal.only(["ui_", "sync"]), []);
        }
    }
}
