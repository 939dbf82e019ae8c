import QtQuick
import QtTest
import "qrc:/modules/qml/R5"
import "qrc:/modules/qml/js/keydefine.js" as KeyDefine

// The key assignment page on its own, with the fake bridge: selecting keys,
// the key box, drag and drop, the menus, Reset and Apply, gaming mode.
SceneGlobals {
    id: mainIten
    width: 800
    height: 480

    property var protectCalls: []
    function setProtectUI(ms) { protectCalls = protectCalls.concat([ms]); }

    property url sourceFnKeydefineBackground: "image://test/759x442/#161B22"
    property url sourceFram2btn: "image://test/64x30/#2A323D"
    property url sourceReset0: "image://test/30x24/#202020"
    property url sourceReset1: "image://test/30x24/#00E5FF"
    property url sourceApply0: "image://test/30x24/#202020"
    property url sourceApply1: "image://test/30x24/#00E5FF"

    // Esc, A, a key whose default code has a high byte, B, and the locked
    // key; total_FW 128.
    readonly property var hwDef: [5, 128,
        9, 0, 1, "Esc", 0, 41,
        40, 47, 1, "A", 1, 4,
        71, 47, 1, "Odd", 2, 0x0104,
        102, 47, 1, "B", 3, 5,
        381, 171, 2, "Fn", 89, 0]

    KeyCodeString {
        id: names
    }

    Component {
        id: pageComponent
        Page_Keydefine { keyCodeString: names }
    }

    TestCase {
        id: pageTest
        name: "KeyAssignmentPage"
        when: windowShown

        property var page: null

        function initTestCase() {
            names.initUI(mainIten.hwDef, ["A", "B", "Esc"], [4, 5, 41]);
        }

        function init() {
            ui_View.restoreDefaults();
            mainIten.protectCalls = [];
        }

        function start(options) {
            options = options || {};
            ui_View.answer("ui_82H_GetKeyboardMode", options.gaming === false ? 0 : 1);
            page = createTemporaryObject(pageComponent, mainIten);
            verify(page !== null);
            page.initUI(true, options.hwDef || mainIten.hwDef);
            journal.clear();
            return page;
        }

        function item(name) {
            var found = findChild(page, name);
            verify(found !== null, "no " + name);
            return found;
        }

        function key(matrix) { return page.model.keyAt(matrix); }
        function keyBox() { return item("menu2_0"); }
        function menu1() { return item("menu1"); }

        function pick(list, row) {
            mouseClick(findChild(list, "box"));
            var entry = findChild(list, "row" + row);
            tryVerify(function() { return list.isSelect; });
            mouseClick(entry);
            tryVerify(function() { return !list.isSelect; });
        }

        // Presses a key, drags its picture to the key box's centre, releases.
        function dragToKeyBox(k) {
            var box = keyBox();
            var target = box.mapToItem(page, box.width / 2, box.height / 2);
            var start = k.mapToItem(page, k.width / 2, k.height / 2);
            mousePress(page, start.x, start.y);
            mouseMove(page, start.x + 10, start.y - 10, -1, Qt.LeftButton);
            mouseMove(page, target.x, target.y, -1, Qt.LeftButton);
            var over = box.isIn;
            var dragged = page.isDragging;
            mouseRelease(page, target.x, target.y);
            return { over: over, dragged: dragged };
        }

        function test_keysComeFromTheDefinitionWithPlaceholdersBetween() {
            start();
            compare(page.model.getKey.length, 128);
            compare(key(0).name, "Esc");
            compare([key(0).x, key(0).y, key(0).width, key(0).height], [9, 0, 29, 29]);
            compare(key(89).enabled, false);
            compare(key(4).matrix, -1);
            compare(key(4).keyType, 0);
        }

        function test_aKeyWithoutPictureStaysClickable() {
            ignoreWarning(/k23-0\.png/);
            ignoreWarning(/k23-1\.png/);
            start({ hwDef: [1, 128, 10, 20, 23, "New", 7, 5] });
            var k = key(7);
            compare([k.width, k.height], [29, 29]);
            mouseClick(k);
            compare(page.model.curKeyMatrix, 7);
        }

        function test_loadingReadsEveryPositionAndTheKeyboardMode() {
            ui_View.answer("getKeydefine:1", ["146", "49"]);
            ui_View.answer("getMacroIniNames", ["M.bin"]);
            ui_View.answer("ui_82H_GetKeyboardMode", 1);
            page = createTemporaryObject(pageComponent, mainIten);
            journal.clear();
            page.initUI(true, mainIten.hwDef);
            var expected = ["getMacroIniNames()"];
            for (var m = 0; m < 128; ++m)
                expected.push("getKeydefine(" + m + ")");
            expected.push("ui_82H_GetKeyboardMode()");
            compare(journal.entries, expected);
            compare(page.model.codeAt(1), 0x3192);
            // Nothing stored: no function, which differs from Esc's default.
            compare(page.model.codeAt(0), 0);
            compare(key(0).isDefault, false);
            compare(page.gamingMode.isSelect, true);
            compare(menu1().defaultIndex, 0);
            compare(keyBox().keycodeUSB, -1);
        }

        function test_clickingAKeySelectsItAndShowsItsFunction() {
            ui_View.answer("getKeydefine:1", [146, 49]);
            start();
            mouseClick(key(1));
            compare(page.model.curKeyMatrix, 1);
            compare(key(1).isSelect, true);
            compare(key(0).isSelect, false);
            compare(menu1().defaultIndex, 1);
            compare(item("menu2_1").defaultIndex, 9);
            compare(item("menu2_1").visible, true);
            compare(keyBox().visible, false);
        }

        function test_storedMacroShowsTheLastListedMacroOfItsSlot() {
            ui_View.answer("getKeydefine:1", [5, 65]);
            ui_View.answer("getMacroIniNames", ["One.bin", "Two.bin", "Three.bin"]);
            ui_View.answer("loadMacroIniConfig:One", [5, 1]);
            ui_View.answer("loadMacroIniConfig:Two", [5, 1]);
            ui_View.answer("loadMacroIniConfig:Three", [-1, 1]);
            start();
            mouseClick(key(1));
            compare(menu1().defaultIndex, 2);
            compare(item("menu2_2").getCurIndex(), 1);
        }

        function test_lockedKeyCanNeitherBeSelectedNorDragged() {
            start();
            mouseClick(key(1));
            mouseClick(key(89));
            compare(page.model.curKeyMatrix, 1);
            compare(key(89).isSelect, false);
            mouseClick(key(0));
            var result = dragToKeyBox(key(89));
            compare(result.dragged, false);
            compare(result.over, false);
            compare(page.model.codeAt(0), 0);
            compare(page.model.dragingKey === key(89), false);
        }

        function test_dropOnTheKeyBox_data() {
            return [
                { tag: "plain USB code assigns", matrix: 1, code: 4, boxText: "A" },
                { tag: "high byte set changes nothing", matrix: 2, code: 0, boxText: "【 KEYS 】" },
            ];
        }

        function test_dropOnTheKeyBox(data) {
            start();
            mouseClick(key(0));
            var result = dragToKeyBox(key(data.matrix));
            compare(result.dragged, true);
            compare(result.over, true);
            // The dragged key stays unselected; the selected key takes the code.
            compare(page.model.curKeyMatrix, 0);
            compare(page.model.codeAt(0), data.code);
            compare(page.model.codeAt(data.matrix), 0);
            compare(findChild(keyBox(), "keyText").text, data.boxText);
            compare(keyBox().isIn, false);
            compare(page.isDragging, false);
            compare(journal.entries, []);
        }

        function test_dragImageDimsOverTheKeyBox() {
            start();
            mouseClick(key(0));
            var k = key(1);
            var box = keyBox();
            var p = k.mapToItem(page, 5, 5);
            mousePress(page, p.x, p.y);
            mouseMove(page, p.x + 20, p.y + 20, -1, Qt.LeftButton);
            var image = item("dragImage");
            compare(image.visible, true);
            compare(image.opacity, 1.0);
            compare([image.x, image.y], [p.x + 20 - 5, p.y + 20 - 5]);
            compare(page.model.z, 1);
            var c = box.mapToItem(page, 3, 3);
            mouseMove(page, c.x, c.y, -1, Qt.LeftButton);
            compare(image.opacity, 0.5);
            compare(box.isIn, true);
            mouseMove(page, c.x, c.y + 40, -1, Qt.LeftButton);
            compare(box.isIn, false);
            mouseRelease(page, c.x, c.y + 40);
            compare(page.model.z, 0);
            compare(image.visible, false);
            compare(page.model.codeAt(0), 0);
        }

        function test_dropWhileGamingModeIsOffIsRefused() {
            start({ gaming: false });
            mouseClick(key(0));
            var result = dragToKeyBox(key(1));
            compare(result.over, false);
            compare(page.model.codeAt(0), 0);
        }

        function test_clickingTheKeyBoxClearsTheSelectedKey() {
            ui_View.answer("getKeydefine:1", [4, 0]);
            start();
            mouseClick(key(1));
            compare(keyBox().keycodeUSB, 4);
            mouseMove(keyBox(), 5, 5);
            compare(findChild(keyBox(), "keyText").text, "╳");
            mouseClick(keyBox());
            compare(page.model.codeAt(1), 0);
            compare(keyBox().keycodeUSB, -1);
            mouseMove(page, 5, 400);
            compare(findChild(keyBox(), "keyText").text, "【 KEYS 】");
        }

        function test_choosingTheFirstMenuClearsTheSecondButNoCode() {
            ui_View.answer("getKeydefine:1", [4, 0]);
            start();
            mouseClick(key(1));
            pick(menu1(), 1);
            compare(item("menu2_1").visible, true);
            compare(item("menu2_1").defaultIndex, -1);
            pick(menu1(), 0);
            compare(keyBox().keycodeUSB, -1);
            compare(page.model.codeAt(1), 4);
        }

        function test_mediaRowGivesItsCode() {
            start();
            mouseClick(key(0));
            pick(menu1(), 1);
            pick(item("menu2_1"), 9);
            compare(page.model.codeAt(0), 0x3192);
            compare(key(0).isDefault, false);
        }

        function test_choosingAMacroUploadsItAndBindsTheKey() {
            ui_View.answer("getMacroIniNames", ["Boss.bin", "Loose.bin"]);
            ui_View.answer("loadMacroIniConfig:Boss", [5, 1]);
            ui_View.answer("loadMacroIniConfig:Loose", [-1, 1]);
            start();
            mouseClick(key(0));
            page.chooseMacro(1);
            compare(journal.entries, ["loadMacroIniConfig(Loose)"]);
            compare(page.model.codeAt(0), 0);
            journal.clear();
            page.chooseMacro(0);
            compare(journal.entries, ["loadMacroIniConfig(Boss)", "setMacroIniConfig(Boss,[5,1])",
                                      "ui_10H_SetMacroKey(5,Boss)"]);
            compare(page.model.codeAt(0), 0x4105);
        }

        function test_macroListReloadsWhenOpened() {
            ui_View.answer("getMacroIniNames", ["Boss.bin"]);
            start();
            pick(menu1(), 2);
            ui_View.answer("getMacroIniNames", ["Boss.bin", "New.bin"]);
            journal.clear();
            var list = item("menu2_2");
            mouseClick(findChild(list, "box"));
            compare(journal.entries[0], "getMacroIniNames()");
            compare(list.mdItems.count, 2);
            compare(list.mdItems.get(1).textX, "New");
        }

        function flatWith(changes) {
            var list = [];
            for (var m = 0; m < 128; ++m) {
                var code = [0, 1, 2, 3].indexOf(m) >= 0 ? [41, 4, 0x0104, 5][m] : 0;
                if (changes[m] !== undefined)
                    code = changes[m];
                list.push(code & 0xFF, code >> 8);
            }
            return "ui_0C0DH_SetKeyMatrix([" + list.join(",") + "])";
        }

        function test_applyLocksTheViewAndSendsTheWholeMatrix() {
            ui_View.answer("getKeydefine:0", [41, 0]);
            ui_View.answer("getKeydefine:1", [4, 0]);
            ui_View.answer("getKeydefine:2", [4, 1]);
            ui_View.answer("getKeydefine:3", [5, 0]);
            // A placeholder position with something stored still sends 0, 0.
            ui_View.answer("getKeydefine:4", [9, 9]);
            start();
            mouseClick(key(0));
            pick(menu1(), 1);
            pick(item("menu2_1"), 9);
            journal.clear();
            mouseClick(item("applyKeysButton"));
            compare(mainIten.protectCalls, [800]);
            compare(journal.only(["ui_0C0DH"]), [flatWith({ 0: 0x3192 })]);
        }

        function test_applyInTheMacroMenuChoosesTheMacroAgain() {
            ui_View.answer("getMacroIniNames", ["Boss.bin"]);
            ui_View.answer("loadMacroIniConfig:Boss", [5, 1]);
            start();
            mouseClick(key(1));
            page.chooseMacro(0);
            pick(menu1(), 2);
            item("menu2_2").setCurIndex(0);
            journal.clear();
            page.apply();
            compare(journal.only(["ui_10H", "ui_0C0DH"]), ["ui_10H_SetMacroKey(5,Boss)",
                                                          flatWith({ 0: 0, 1: 0x4105, 2: 0, 3: 0 })]);
        }

        function test_resetRestoresTheSelectedKeyAndResetAllEveryKey() {
            start();
            mouseClick(key(1));
            compare(page.model.codeAt(1), 0);
            mouseClick(item("resetKeyButton"));
            compare(page.model.codeAt(1), 4);
            compare(keyBox().keycodeUSB, 4);
            compare(page.model.codeAt(0), 0);
            page.resetAll();
            compare([0, 1, 2, 3, 89].map(page.model.codeAt), [41, 4, 0x0104, 5, 0]);
            compare(journal.only(["ui_0C0DH", "getKeydefine"]), []);
            journal.clear();
            page.applyAll();
            compare(journal.entries, [flatWith({})]);
        }

        function test_gamingModeSwitchesTheKeyboardAndTheMenu() {
            start({ gaming: false });
            var menu = item("functionMenu");
            compare(menu.enabled, false);
            compare(menu.opacity, 0.2);
            mouseClick(page.gamingMode);
            compare(journal.only(["ui_02H"]), ["ui_02H_SetKeyboardMode(1)"]);
            compare(menu.enabled, true);
            compare(menu.opacity, 1.0);
            journal.clear();
            mouseClick(page.gamingMode);
            compare(journal.only(["ui_02H"]), ["ui_02H_SetKeyboardMode(0)"]);
            compare(menu.enabled, false);
        }

        // While gaming mode is off a line beside its box says why the menus
        // are dimmed; it clears the box's label.
        function test_gamingModeHintShowsWhileItIsOff() {
            start({ gaming: false });
            var hint = item("gamingModeHint");
            compare(hint.visible, true);
            compare(hint.text, "TICK GAMING MODE TO CHANGE KEYS");
            verify(hint.x >= page.gamingMode.x + page.gamingMode.width);
            mouseClick(page.gamingMode);
            compare(hint.visible, false);
            mouseClick(page.gamingMode);
            compare(hint.visible, true);
        }

        function test_changedKeysShowTheirFrameHalfLit() {
            ui_View.answer("getKeydefine:1", [4, 0]);
            start();
            // As a pointer does: over the key, then a click.
            mouseMove(key(0));
            mouseClick(key(0));
            mouseMove(page, 5, 400);
            var frame = findChild(key(0), "frame");
            compare(frame.visible, true);
            compare(frame.opacity, 1.0);
            compare(findChild(key(1), "frame").visible, false);
            mouseClick(key(3));
            compare(frame.visible, true);
            compare(frame.opacity, 0.5);
        }

        function test_translationRelabelsTheMenus() {
            start();
            var strings = mainIten.globalSetting_stringList.slice();
            var saved = mainIten.globalSetting_stringList;
            for (var i = 0; i < strings.length; ++i)
                strings[i] = "#" + i;
            mainIten.globalSetting_stringList = strings;
            page.translateStrings();
            compare(menu1().mdItems.get(1).textX, "#48");
            compare(item("menu2_1").mdItems.get(17).textX, "#73");
            compare(page.gamingMode.chkStr, "#79");
            mainIten.globalSetting_stringList = saved;
        }

        function test_aDelegateThatCannotLoadLeavesNoKeys() {
            page = createTemporaryObject(pageComponent, mainIten);
            page.model.keyComponentUrl = Qt.resolvedUrl("NoSuchKey.qml");
            ignoreWarning(new RegExp("^Error loading component:"));
            page.initUI(true, mainIten.hwDef);
            compare(page.model.getKey.length, 0);
            journal.clear();
            page.applyAll();
            compare(journal.entries, []);
        }

        function test_keysThatCannotBeMadeAreLeftOut() {
            page = createTemporaryObject(pageComponent, mainIten);
            page.model.keyComponentUrl = Qt.resolvedUrl("BrokenKey.qml");
            for (var k = 0; k < 5; ++k)
                ignoreWarning(new RegExp("^Error creating key: " + k + "$"));
            page.initUI(true, mainIten.hwDef);
            compare(page.model.getKey.length, 128);
            compare(page.model.keyAt(0).matrix, -1);
            compare(page.model.hasKey.indexOf(true), -1);
            journal.clear();
            page.applyAll();
            compare(journal.entries, []);
        }
    }
}
