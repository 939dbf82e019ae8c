import QtQuick
import QtTest

// The scene as the program loads it (from the resources), with the fakes of
// ui_View and ui_Ctl. `journal` holds their calls in order.
Item {
    id: root
    width: 1000
    height: 600

    // The key page loads the macro names, every matrix position of the
    // current profile and the keyboard's mode.
    readonly property var keyPageLoad: {
        var calls = ["getMacroIniNames()"];
        for (var m = 0; m < 128; ++m)
            calls.push("getKeydefine(" + m + ")");
        calls.push("ui_82H_GetKeyboardMode()");
        return calls;
    }
    // The lighting pages read the palette, the five pictures and the
    // lighting mode; the back-lighting page its palette and the mode.
    readonly property var lightingLoad: [
        "ui_B0H_GetColor()", "ui_92H_GetUserPicture(0)", "ui_92H_GetUserPicture(1)",
        "ui_92H_GetUserPicture(2)", "ui_92H_GetUserPicture(3)", "ui_92H_GetUserPicture(4)",
        "ui_88H_GetLEDType()", "ui_B0H_GetColor()", "ui_88H_GetLEDType()",
    ]
    readonly property var pageReload: keyPageLoad.concat(["syncLed()"]).concat(lightingLoad)

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: sceneTest
        name: "Scene"
        when: windowShown

        property var component: null
        property var scene: null

        function initTestCase() {
            component = Qt.createComponent("qrc:/modules/qml/main.qml");
            compare(component.status, Component.Ready, component.errorString());
        }

        function init() {
            ui_View.restoreDefaults();
            scene = createTemporaryObject(component, root);
            verify(scene !== null);
            journal.clear();
        }

        function item(name) {
            var found = findChild(scene, name);
            verify(found !== null, "no " + name);
            return found;
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, root, { target: target, signalName: signalName });
        }

        // Initialised and opened quickly, with the page area in place; then
        // animations take `speed`.
        function start(speed) {
            scene.animation_speed = 10;
            scene.initUI();
            scene.run();
            var page = item("fkPage");
            tryVerify(function() { return page.visible && !page.inSlide.running; });
            scene.animation_speed = speed;
            journal.clear();
        }

        function fnButton(i) { return item("fnButton" + i); }
        function profileButton(i) { return item("profileButton" + i); }

        function withoutSounds(entries) {
            return entries.filter(function(e) { return e.indexOf("playMedia_Index") !== 0; });
        }

        function test_resourcesHoldEverySceneFileOfTheSourceTree() {
            verify(sceneSourceFiles.indexOf("main.qml") >= 0);
            compare(sceneResourceFiles, sceneSourceFiles);
        }

        function test_everySceneFileLoadsFromTheResources_data() {
            return sceneResourceFiles.filter(function(f) { return /\.qml$/.test(f); })
                                     .map(function(f) { return { tag: f, file: f }; });
        }

        function test_everySceneFileLoadsFromTheResources(data) {
            var c = Qt.createComponent("qrc:/modules/qml/" + data.file);
            compare(c.status, Component.Ready, c.errorString());
        }

        function test_sceneIsBuiltHiddenWithDefaultLook() {
            compare(scene.visible, false);
            compare(scene.width, 1000);
            compare(scene.height, 600);
            compare(scene.globalSetting_size, 11);
            verify(Qt.colorEqual(scene.globalSetting_color, "#FF00FFFF"));
            verify(Qt.colorEqual(scene.globalSetting_color_enable, "#FFAAAAAA"));
            verify(Qt.colorEqual(scene.globalSetting_color_disable, "#80FFFFFF"));
            compare(scene.animation_speed, 800);
            compare(scene.globalSetting_stringList.length, 123);
            compare(scene.globalSetting_stringList[113], "ALL RESET");
            compare(scene.globalSetting_fontFamily, "Arial");
            compare(scene.skin_No, 1);
            compare(scene.isCustomBackground, false);
            compare(String(scene.sourceCustomBackground), "");
            verify(/^https:\/\//.test(scene.globalSetting_url));
            compare(item("envItem").opacity, 0);
            compare(item("envDecorationItem").opacity, 0);
            compare(item("upItem").y, -600);
            compare(item("downItem").y, 600);
            compare(item("logoWeb_img").y, 270);
            compare(item("fnItem").visible, false);
            compare(item("pfItem").visible, false);
            compare(item("fkPage").visible, false);
            compare(item("fkGlobalsetting").visible, false);
            compare(item("fnItem").currentIndex, -1);
        }

        // The scene's picture properties, found by their value: every one is
        // a file of the current skin's folder.
        function skinPictureProperties() {
            var names = [];
            for (var key in scene) {
                if (key.indexOf("source") === 0
                        && String(scene[key]).indexOf("file:modules/img/skin") === 0)
                    names.push(key);
            }
            return names;
        }

        function test_picturesFollowTheSkin() {
            var names = skinPictureProperties();
            verify(names.length > 40, names.length + " picture properties");
            var paths = {};
            for (var i = 0; i < names.length; ++i) {
                var url = String(scene[names[i]]);
                verify(/^file:modules\/img\/skin1\/\w/.test(url), names[i] + ": " + url);
                paths[names[i]] = url.substring("file:modules/img/skin1/".length);
            }
            item("Page_Globalsetting").skin_No = 2;
            for (var j = 0; j < names.length; ++j)
                compare(String(scene[names[j]]), "file:modules/img/skin2/" + paths[names[j]], names[j]);
        }

        function test_backgroundIsTheUsersPictureWhenChosen() {
            var background = item("background");
            compare(String(background.source), "file:modules/img/skin1/background.png");
            scene.sourceCustomBackground = "image://test/1000x600/red";
            item("Page_Globalsetting").isCustomBackground = true;
            compare(String(background.source), "image://test/1000x600/red");
            item("Page_Globalsetting").isCustomBackground = false;
            compare(String(background.source), "file:modules/img/skin1/background.png");
        }

        function test_initUICallsBridgeAndPagesInOrder() {
            scene.initUI();
            compare(journal.entries, [
                "loadApConfig()", "getIsSkinShow()", "chkLanguages()",
                "loadHWDef()", "loadUsbStr()", "loadUsbCode()", "getMaxProfile()",
                "ui_A1H_GetCurrentProfile()",
            ].concat(root.keyPageLoad).concat([
                "getMacroIniNames()", "loadStudioSetting(macro/recordDelays,false)",
                "syncLed()",
            ]).concat(root.lightingLoad).concat(["ui_80H_GetFWVersion()"]));
            compare(item("Page_Color").model.keyCount, 2);
        }

        function test_initUIFollowsTheStoredSoundChoice_data() {
            return [
                { tag: "sound on", config: ["1", "1", "0"], expected: ["setEnableAudio(true)"] },
                { tag: "sound off", config: ["1", "1", "1"], expected: ["setEnableAudio(false)"] },
                { tag: "no configuration", config: [], expected: [] },
            ];
        }

        function test_initUIFollowsTheStoredSoundChoice(data) {
            ui_View.apConfig = data.config;
            scene.initUI();
            compare(journal.only(["setEnableAudio"]), data.expected);
        }

        function test_initUIBuildsProfileButtonsAndKeyNames() {
            ui_View.maxProfile = 10;
            ui_View.currentProfile = 9;
            scene.initUI();
            var pf = item("pfItem");
            compare(pf.currentIndex, 9);
            compare(profileButton(0).label, "P01");
            compare(profileButton(9).label, "P10");
            compare(findChild(scene, "profileButton10"), null);
            var names = item("main_R5").keyCodeString;
            compare(names.keycodeTostr(41), "Esc");
            compare(names.strTokeycode("F1"), 58);
            compare(names.keycodeTomatrix(58), 1);
            compare(names.matrixTokeycode(0), 41);
            compare(names.keycodeTostr(99), undefined);
            compare(names.mousecodeTostr(0xF2), "MS-M");
        }

        function test_noProfilesLeavesTheProfileMenuEmpty() {
            ui_View.maxProfile = 0;
            scene.initUI();
            compare(findChild(scene, "profileButton0"), null);
        }

        function test_runPlaysTheOpeningAndTheDeviceAnimation() {
            scene.animation_speed = 10;
            scene.initUI();
            journal.clear();
            scene.run();
            tryCompare(scene, "visible", true);
            compare(journal.entries[0], "playMedia_Index(1)");
            var page = item("fkPage");
            tryVerify(function() { return page.visible && !page.inSlide.running; });
            compare(item("logoWeb_img").opacity, 1);
            compare(item("logoWeb_img").y, 4);
            compare(item("envItem").opacity, 1);
            compare(item("envDecorationItem").opacity, 1);
            tryCompare(item("upItem"), "y", 0);
            tryCompare(item("downItem"), "y", 600 - item("downItem").height);
            compare(item("fnItem").visible, true);
            compare(item("pfItem").visible, true);
            compare(item("fnItem").x, 8);
            compare(item("pfItem").x, 1000 - item("pfItem").width - 8);
            // No function is chosen at start: the page area slides in empty.
            compare(page.curID, -1);
            compare(item("pageHost").x, 0);
            verify(!item("Page_Keydefine").visible && !item("Page_Macro").visible
                   && !item("Page_Color").visible && !item("Page_BackLighting").visible);
        }

        function test_pageSlidesOutBeforeTheNextSlidesIn() {
            start(800);
            var page = item("fkPage");
            mouseClick(fnButton(1));
            compare(journal.entries, ["playMedia_Index(2)"]);
            compare(page.curID, 1);
            verify(page.inSlide.running);
            tryVerify(function() { return !page.inSlide.running; });
            compare(item("Page_Macro").visible, true);

            mouseClick(fnButton(3));
            verify(page.outSlide.running);
            compare(page.curID, 1);
            tryCompare(page, "curID", 3);
            verify(page.inSlide.running);
            compare(item("Page_Macro").visible, false);
            compare(item("Page_BackLighting").visible, true);
            tryVerify(function() { return !page.inSlide.running; });
            compare(item("pageHost").x, 0);
        }

        function test_clickDuringTheInSlideFinishesIt() {
            start(2000);
            var page = item("fkPage");
            mouseClick(fnButton(0));
            verify(page.inSlide.running);
            mouseClick(fnButton(2));
            verify(!page.inSlide.running && !page.outSlide.running);
            compare(page.curID, 2);
            compare(item("pageHost").x, 0);
            compare(item("fnItem").currentIndex, 2);
            // The page now showing slides out before the next comes in.
            mouseClick(fnButton(1));
            verify(page.outSlide.running);
            compare(page.curID, 2);
            tryCompare(page, "curID", 1);
        }

        function test_clickDuringTheOutSlideFinishesItAndGoesOn() {
            start(2000);
            var page = item("fkPage");
            mouseClick(fnButton(1));
            tryVerify(function() { return !page.inSlide.running; });
            mouseClick(fnButton(3));
            verify(page.outSlide.running);
            mouseClick(fnButton(2));
            verify(!page.outSlide.running);
            compare(page.curID, 2);
            verify(page.inSlide.running);
            tryVerify(function() { return !page.inSlide.running; });
            compare(item("Page_Color").visible, true);
        }

        function test_clickDuringTheFirstSlideInThenSwitchingSlidesOut() {
            // A quick opening; the device animation and the first slide slow.
            var fn = item("fnItem");
            fn.visibleChanged.connect(function() { if (fn.visible) scene.animation_speed = 800; });
            scene.animation_speed = 10;
            scene.initUI();
            scene.run();
            var page = item("fkPage");
            tryVerify(function() { return page.visible; }, 3000);
            verify(page.inSlide.running);
            mouseClick(fnButton(1));
            compare(page.curID, 1);
            verify(!page.inSlide.running);
            mouseClick(fnButton(2));
            verify(page.outSlide.running);
            compare(page.curID, 1);
        }

        function test_selectedFunctionClickedTwiceHidesThenShowsThePage() {
            start(10);
            var page = item("fkPage");
            mouseClick(fnButton(0));
            tryVerify(function() { return !page.inSlide.running; });
            compare(page.curID, 0);
            mouseClick(fnButton(0));
            compare(item("fnItem").currentIndex, -1);
            tryCompare(page, "curID", -1);
            verify(!page.inSlide.running);
            compare(item("Page_Keydefine").visible, false);
            mouseClick(fnButton(0));
            compare(page.curID, 0);
            compare(item("fnItem").currentIndex, 0);
            tryVerify(function() { return !page.inSlide.running; });
            compare(item("Page_Keydefine").visible, true);
        }

        function test_colourAndBackLightingPagesFollowTheirVisibility() {
            scene.initUI();
            start(10);
            var page = item("fkPage");
            var colourPage = item("Page_Color");
            compare(colourPage.previewPlaying, false);
            mouseClick(fnButton(2));
            compare(colourPage.previewPlaying, true);
            journal.clear();
            mouseClick(fnButton(3));
            tryCompare(page, "curID", 3);
            // The back-lighting page rereads its colours; the preview stops.
            compare(journal.only(["ui_B0H"]), ["ui_B0H_GetColor()"]);
            compare(colourPage.previewPlaying, false);
        }

        function test_profileClickSwitchesThenPagesReload() {
            start(10);
            var changed = spy(item("pfItem"), "indexChanged_btn");
            mouseClick(profileButton(2));
            compare(item("pfItem").currentIndex, 2);
            compare(changed.count, 1);
            compare(journal.entries, ["ui_21H_SetCurrentProfile(2)"].concat(root.pageReload));
            journal.clear();
            mouseClick(profileButton(2));
            compare(journal.entries, []);
            compare(changed.count, 1);
        }

        function test_profileContextMenuOpensAtThePointer() {
            start(10);
            var menu = item("contextMenu");
            mouseClick(profileButton(0), 30, 12, Qt.RightButton);
            verify(menu.visible);
            var first = menu.y;
            var corner = menu.mapToItem(profileButton(0), menu.width, 0);
            compare(corner.x, 30);
            compare(corner.y, 12);
            tryCompare(menu, "opacity", 1);

            mouseClick(profileButton(2), 30, 12, Qt.RightButton);
            compare(menu.y - first, 52);
            compare(item("pfItem").currentIndex, 1);
            compare(journal.entries, []);
        }

        function test_profileContextMenuEntries_data() {
            var reload = ["ui_21H_SetCurrentProfile(1)"].concat(root.pageReload);
            return [
                { tag: "LOAD another", profile: 0, entry: 0, calls: ["loadProfile(0)"] },
                { tag: "LOAD the current", profile: 1, entry: 0, calls: ["loadProfile(1)"].concat(reload) },
                { tag: "SAVE", profile: 1, entry: 1, calls: ["saveProfile(1)"] },
                { tag: "RESET another", profile: 2, entry: 2, calls: ["resetProfile(2)"] },
                { tag: "RESET the current", profile: 1, entry: 2, calls: ["resetProfile(1)"].concat(reload) },
                { tag: "CANCEL", profile: 1, entry: 3, calls: [] },
            ];
        }

        function test_profileContextMenuEntries(data) {
            start(10);
            var menu = item("contextMenu");
            mouseClick(profileButton(data.profile), 30, 12, Qt.RightButton);
            tryCompare(menu, "opacity", 1);
            mouseClick(item("contextEntry" + data.entry));
            compare(journal.entries, data.calls);
            tryCompare(menu, "visible", false);
            compare(item("pfItem").currentIndex, 1);
        }

        function test_clickingElsewhereClosesTheContextMenu() {
            start(10);
            var menu = item("contextMenu");
            mouseClick(profileButton(0), 30, 12, Qt.RightButton);
            tryCompare(menu, "opacity", 1);
            mouseClick(scene, 500, 300);
            tryCompare(menu, "visible", false);
            compare(journal.entries, []);
            compare(item("pfItem").currentIndex, 1);
        }

        // A click on either bar closes the menu as CANCEL would: the bar's
        // button does nothing, and the profile stays.
        function test_clickingABarClosesTheContextMenu_data() {
            return [
                { tag: "lower bar: ALL SAVE", target: "applyButton" },
                { tag: "upper bar: settings", target: "settingsButton" },
                { tag: "upper bar: close", target: "closeButton" },
            ];
        }

        function test_clickingABarClosesTheContextMenu(data) {
            start(10);
            var menu = item("contextMenu");
            mouseClick(profileButton(2), 30, 12, Qt.RightButton);
            tryCompare(menu, "opacity", 1);
            mouseClick(item(data.target));
            tryCompare(menu, "visible", false);
            compare(journal.entries, []);
            compare(item("upItem").isGlobalSettingSelect, false);
            compare(scene.height, 600);
            compare(item("pfItem").currentIndex, 1);
            // Once closed, the bars take clicks again.
            mouseClick(item("applyButton"));
            compare(journal.only(["setEnabled"]), ["setEnabled(false)"]);
        }

        function test_openingTheSettingsPanelClosesTheContextMenu() {
            start(10);
            var menu = item("contextMenu");
            mouseClick(profileButton(0), 30, 12, Qt.RightButton);
            tryCompare(menu, "opacity", 1);
            item("upItem").isGlobalSettingSelect = true;
            tryCompare(menu, "visible", false);
            compare(item("main_R5").z, 0);
            compare(journal.entries, []);
        }

        // Wide labels (German, the larger text size) widen every entry alike;
        // the backing holds them all, opaque enough to hide the buttons below.
        function test_contextEntriesFitTheirLabels_data() {
            return [
                { tag: "English", labels: ["LOAD", "SAVE", "RESET", "CANCEL"], size: 11, minWidth: 45 },
                { tag: "English, larger", labels: ["LOAD", "SAVE", "RESET", "CANCEL"], size: 12, minWidth: 45 },
                { tag: "German, larger", labels: ["LADEN", "SPEICHERN", "ZURÜCKSETZEN", "ABBRECHEN"], size: 12, minWidth: 100 },
            ];
        }

        function test_contextEntriesFitTheirLabels(data) {
            start(10);
            var strings = scene.globalSetting_stringList.slice();
            strings[84] = data.labels[0];
            strings[85] = data.labels[1];
            strings[77] = data.labels[2];
            strings[78] = data.labels[3];
            item("Page_Globalsetting")._StringList = strings;
            item("Page_Globalsetting")._Size = data.size;
            scene.translateStrings("xx");
            var menu = item("contextMenu");
            mouseClick(profileButton(2), 30, 12, Qt.RightButton);
            tryCompare(menu, "opacity", 1);
            var corner = menu.mapToItem(profileButton(2), menu.width, 0);
            compare(corner.x, 30);
            compare(corner.y, 12);
            verify(menu.width >= data.minWidth, menu.width);
            for (var i = 0; i < 4; ++i) {
                var entry = item("contextEntry" + i);
                var label = entry.children[0];
                compare(label.text, data.labels[i]);
                compare(entry.width, menu.width);
                verify(entry.height >= 20);
                verify(label.implicitWidth + 8 <= entry.width, data.labels[i] + " " + label.implicitWidth);
                verify(label.implicitHeight <= entry.height);
            }
            var backing = item("contextMenuBacking");
            verify(backing.visible);
            verify(backing.width >= menu.width && backing.height >= menu.height);
            verify(backing.color.a >= 0.98, backing.color);
            verify(backing.z < menu.z && backing.z > profileButton(2).z);
        }

        function test_contextMenuLabels() {
            start(10);
            var labels = [0, 1, 2, 3].map(function(i) { return item("contextEntry" + i).children[0].text; });
            compare(labels, ["LOAD", "SAVE", "RESET", "CANCEL"]);
        }

        function test_busyProtectionDisablesTheViewUntilTheTimerEnds() {
            start(10);
            var busy = item("protectUIItem");
            scene.setProtectUI(300);
            verify(busy.visible);
            compare(journal.entries, ["setEnabled(false)"]);
            var label = busy.children[0];
            tryVerify(function() { return label.opacity < 0.9; });
            tryCompare(busy, "visible", false);
            compare(journal.entries, ["setEnabled(false)", "setEnabled(true)"]);
        }

        function test_busyForZeroEndsOnTheNextTimerTurn() {
            start(10);
            var busy = item("protectUIItem");
            scene.setProtectUI(0);
            verify(busy.visible);
            tryCompare(busy, "visible", false);
            compare(journal.entries, ["setEnabled(false)", "setEnabled(true)"]);
        }

        function test_lowerBarLocksThenTellsThePages_data() {
            return [
                // The lighting pages read the default profile; nothing is sent.
                { tag: "ALL RESET", button: "resetButton", text: "ALL RESET", time: 800, signal: "btnTotalResetClicked",
                  pageCalls: ["loadDefaultProfile", "loadDefaultProfile", "loadDefaultProfile"] },
                // The key page stores its whole matrix; with no lighting mode
                // anywhere, the colour page sends its palette only and the
                // back-lighting page nothing.
                { tag: "ALL SAVE", button: "applyButton", text: "ALL SAVE", time: 2000, signal: "btnTotalApplyClicked",
                  pageCalls: ["ui_88H_GetLEDType", "ui_30H_SetColor", "ui_0C0DH_SetKeyMatrix"] },
            ];
        }

        function test_lowerBarLocksThenTellsThePages(data) {
            start(10);
            var bar = item("downItem");
            var told = spy(bar, data.signal);
            var locked = [];
            bar[data.signal].connect(function() { locked.push(journal.entries.slice()); });
            var button = item(data.button);
            compare(button.text, data.text);
            mouseClick(button);
            compare(told.count, 1);
            compare(locked.length, 1);
            compare(locked[0][0], "setEnabled(false)");
            compare(journal.entries.slice(1).map(function(e) { return e.split("(")[0]; }), data.pageCalls);
            compare(item("tmrProtectUI").interval, data.time);
            verify(item("tmrProtectUI").running);
            verify(item("protectUIItem").visible);
        }

        function test_settingsPanelDisablesBarsMenusAndPages() {
            start(10);
            var up = item("upItem");
            mouseClick(item("settingsButton"));
            compare(journal.entries, ["playMedia_Index(2)"]);
            compare(up.isGlobalSettingSelect, true);
            compare(item("fkGlobalsetting").visible, true);
            tryCompare(item("Page_Globalsetting"), "x", 0);
            var dimmed = ["downItem", "fnItem", "pfItem", "fkPage"];
            for (var i = 0; i < dimmed.length; ++i) {
                compare(item(dimmed[i]).enabled, false, dimmed[i]);
                compare(item(dimmed[i]).opacity, 0.2, dimmed[i]);
            }
            compare(item("closeButton").enabled, false);
            compare(item("closeButton").opacity, 0.2);

            journal.clear();
            mouseClick(fnButton(1));
            mouseClick(profileButton(0));
            mouseClick(item("resetButton"));
            mouseClick(item("closeButton"));
            compare(journal.entries, []);
            compare(item("fnItem").currentIndex, -1);
            compare(item("pfItem").currentIndex, 1);
            compare(scene.height, 600);

            // The logo still works, and the settings button closes the panel.
            mouseClick(item("logoWeb_img"));
            compare(journal.entries, ["playMedia_Index(3)", "openUrl(" + scene.globalSetting_url + ")"]);
            mouseClick(item("settingsButton"));
            compare(up.isGlobalSettingSelect, false);
            tryCompare(item("fkGlobalsetting"), "visible", false);
            compare(item("Page_Globalsetting").x, item("fkGlobalsetting").width);
            for (var j = 0; j < dimmed.length; ++j) {
                compare(item(dimmed[j]).enabled, true, dimmed[j]);
                compare(item(dimmed[j]).opacity, 1.0, dimmed[j]);
            }
            compare(item("closeButton").enabled, true);
        }

        function test_settingsPanelToggledDuringItsSlides() {
            start(800);
            var up = item("upItem");
            var panel = item("Page_Globalsetting");
            up.isGlobalSettingSelect = true;
            verify(panel.x > 0);
            up.isGlobalSettingSelect = false; // finishes the opening, then closes
            verify(item("fkGlobalsetting").visible);
            verify(panel.x < item("fkGlobalsetting").width);
            up.isGlobalSettingSelect = true;  // finishes the closing, then opens again
            verify(item("fkGlobalsetting").visible);
            tryCompare(panel, "x", 0);
        }

        function test_closeButtonFoldsTheWindowThenMinimizes() {
            start(10);
            mouseClick(item("closeButton"));
            compare(journal.entries[0], "playMedia_Index(4)");
            tryCompare(scene, "height", 0);
            tryVerify(function() { return journal.count("onMinimize()") === 1; });
        }

        function test_logoOpensTheMakersAddress() {
            start(10);
            mouseClick(item("logoWeb_img"));
            compare(journal.entries, ["playMedia_Index(3)", "openUrl(" + scene.globalSetting_url + ")"]);
        }

        function test_dragMovesTheWindowByTheOffsetFromThePress() {
            start(10);
            mousePress(scene, 800, 70);
            mouseMove(scene, 810, 75);
            mouseMove(scene, 803, 68);
            mouseRelease(scene, 803, 68);
            compare(journal.entries, ["onXChanged(10)", "onYChanged(5)", "onXChanged(3)", "onYChanged(-2)"]);
        }

        function test_keyboardEventsReachTheDevicePart() {
            var relay = spy(item("main_R5"), "msg_KB");
            scene.detectKeyboard(true, 4);
            scene.detectKeyboard(false, 5);
            compare(relay.count, 2);
            compare(relay.signalArguments[0][0], true);
            compare(relay.signalArguments[0][1], 4);
            compare(relay.signalArguments[1][0], false);
            compare(relay.signalArguments[1][1], 5);
            compare(item("main_R5").lastPressKeyCode, 4);
        }

        function test_macroPageHearsTheKeyboard() {
            scene.initUI();
            var field = item("keyInput");
            field.isSelect = true;
            scene.detectKeyboard(true, 4);
            compare(field.tmpKeycodeUSB, 4);
            compare(field.tmpKeyString, "A");
        }

        function test_mouseEventsAreIgnored() {
            var relay = spy(item("main_R5"), "msg_KB");
            scene.detectMouse(true, 0xF0, 10, 10);
            compare(relay.count, 0);
            compare(journal.entries, []);
        }

        function test_lightingReportRereadsTheLightingPages() {
            ui_View.answer("ui_88H_GetLEDType", ["53", "63", "1", "0", "7", "226", "124"]);
            scene.zzzTavrin();
            compare(journal.entries, root.lightingLoad);
            compare(item("Page_Color").effectIndex, 0x35);
            compare(item("backLightingEffectList").getCurIndex(), 2);
        }

        function test_translationRelabelsMenusAndBars() {
            start(10);
            var strings = scene.globalSetting_stringList.slice();
            for (var i = 0; i < strings.length; ++i)
                strings[i] = "#" + i;
            item("Page_Globalsetting")._StringList = strings;
            scene.translateStrings("xx");
            compare(item("fnItem").labels, ["#74", "#75", "#76", "#86"]);
            var labels = [0, 1, 2, 3].map(function(i) { return item("contextEntry" + i).children[0].text; });
            compare(labels, ["#84", "#85", "#77", "#78"]);
            compare(item("resetButton").text, "#113");
            compare(item("applyButton").text, "#114");
            compare(findChild(item("skinSelector"), "row1").textX, "#40");
            compare(findChild(item("soundSelector"), "row0").textX, "#31");
            compare(findChild(item("animationSelector"), "row1").textX, "#32");
            compare(findChild(item("modeList"), "row0").textX, "#6");
            compare(findChild(item("effectList"), "row2").textX, "#15");
            compare(findChild(item("pictureList"), "row4").textX, "#12");
            compare(findChild(item("backLightingEffectList"), "row3").textX, "#91");
        }

        // Labels keep to their place in the button at both text sizes and in
        // the languages with the longest words: set smaller, not cut.
        function test_functionLabelsFitTheirButtons_data() {
            return [
                { tag: "English, normal", labels: ["KEY", "MACRO", "COLOR", "BACKLIGHTING"], size: 11 },
                { tag: "English, larger", labels: ["KEY", "MACRO", "COLOR", "BACKLIGHTING"], size: 12 },
                { tag: "German, larger", labels: ["TASTE", "MAKRO", "FARBE", "HINTERGRUNDLICHT"], size: 12 },
            ];
        }

        function test_functionLabelsFitTheirButtons(data) {
            start(10);
            var strings = scene.globalSetting_stringList.slice();
            strings[74] = data.labels[0];
            strings[75] = data.labels[1];
            strings[76] = data.labels[2];
            strings[86] = data.labels[3];
            item("Page_Globalsetting")._StringList = strings;
            item("Page_Globalsetting")._Size = data.size;
            scene.translateStrings("xx");
            for (var i = 0; i < 4; ++i) {
                var label = findChild(fnButton(i), "fnLabel");
                compare(label.text, data.labels[i]);
                compare(label.x, 48);
                verify(!label.truncated, label.text);
                verify(label.contentWidth <= label.width, label.text + " " + label.contentWidth);
                verify(label.x + label.width <= fnButton(i).width);
                verify(label.contentHeight <= fnButton(i).height);
            }
            // Short labels keep their size.
            compare(findChild(fnButton(0), "fnLabel").fontInfo.pixelSize, data.size + 1);
        }

        // The lower bar says what the bridge knows of the keyboard, and
        // follows its changes (hot-plug, a permission fixed).
        function test_keyboardStatusFollowsTheBridge_data() {
            return [
                { tag: "connected", state: "connected", text: "R5 Gaming Keyboard  ·  FIRMWARE 1.02", detail: "", asks: 1 },
                { tag: "absent", state: "absent", text: "NO KEYBOARD CONNECTED", detail: "", asks: 0 },
                { tag: "not permitted", state: "notPermitted", text: "KEYBOARD FOUND BUT NOT PERMITTED",
                  detail: "INSTALL THE UDEV RULE 70-r5-keyboard.rules (SEE README), THEN REPLUG IT", asks: 0 },
            ];
        }

        function test_keyboardStatusFollowsTheBridge(data) {
            ui_View.answer("ui_80H_GetFWVersion", "1.02");
            ui_View.keyboardState = data.state;
            start(10);
            var status = item("keyboardStatus");
            var text = item("keyboardStatusText");
            var detail = item("keyboardStatusDetail");
            tryVerify(function() { return status.visible; });
            tryCompare(text, "text", data.text);
            compare(detail.text, data.detail);
            compare(detail.visible, data.detail !== "");
            // Within the bar, clear of ALL SAVE.
            var apply = item("applyButton");
            verify(status.x > apply.x + apply.width);
            verify(status.x + status.width <= item("downItem").width);
            // The mark sits just left of the longer line.
            var mark = item("keyboardMark");
            var textLeft = text.mapToItem(status, text.width - text.contentWidth, 0).x;
            if (detail.visible)
                textLeft = Math.min(textLeft, detail.mapToItem(status, detail.width - detail.contentWidth, 0).x);
            verify(mark.x + mark.width <= textLeft && mark.x + mark.width >= textLeft - 12,
                   mark.x + " " + textLeft);

            // Unplugged, then back: the firmware is asked again.
            ui_View.keyboardState = "absent";
            tryCompare(text, "text", "NO KEYBOARD CONNECTED");
            compare(journal.entries, []);
            ui_View.keyboardState = "connected";
            tryCompare(text, "text", "R5 Gaming Keyboard  ·  FIRMWARE 1.02");
            compare(journal.entries, ["ui_80H_GetFWVersion()"]);
            ui_View.keyboardState = "notPermitted";
            tryCompare(text, "text", "KEYBOARD FOUND BUT NOT PERMITTED");
            verify(item("keyboardStatusDetail").visible);
        }

        function test_keyboardStatusIsTranslated() {
            start(10);
            var strings = scene.globalSetting_stringList.slice();
            strings[117] = "KEINE TASTATUR VERBUNDEN";
            item("Page_Globalsetting")._StringList = strings;
            ui_View.keyboardState = "absent";
            tryCompare(item("keyboardStatusText"), "text", "KEINE TASTATUR VERBUNDEN");
        }

        function imagesUnder(item, out) {
            if (item.hasOwnProperty("status") && item.hasOwnProperty("sourceSize")
                    && String(item.source) !== "")
                out.push(item);
            for (var i = 0; i < item.children.length; ++i)
                imagesUnder(item.children[i], out);
            return out;
        }

        function test_everyPictureOfBothSkinsLoads_data() {
            return [{ tag: "skin 1", skin: 1 }, { tag: "skin 2", skin: 2 }];
        }

        function test_everyPictureOfBothSkinsLoads(data) {
            if (!skinsPresent)
                skip("the generated skins are not under the working directory");
            item("Page_Globalsetting").skin_No = data.skin;
            scene.setSkin();
            start(10);
            // Every page and the settings panel shown once: their pictures
            // load when they first show.
            for (var f = 3; f >= 0; --f) {
                mouseClick(fnButton(f));
                tryCompare(item("fkPage"), "curID", f);
            }
            mouseClick(item("settingsButton"));
            tryCompare(item("Page_Globalsetting"), "x", 0);
            var images = imagesUnder(scene, []);
            verify(images.length > 25);
            for (var i = 0; i < images.length; ++i) {
                verify(String(images[i].source).indexOf("skin" + data.skin + "/") > 0, images[i].source);
                // the window's background and frame load on the loader's thread
                tryCompare(images[i], "status", Image.Ready, 5000, String(images[i].source));
            }
        }

        // The pages' backgrounds are the largest pictures after the window's
        // own: each is decoded only when its page first shows, then kept.
        function test_pageBackgroundsWaitForTheirPage() {
            start(10);
            var backgrounds = ["Page_Keydefine", "Page_Macro", "Page_Color", "Page_BackLighting",
                               "Page_Globalsetting"].map(function(name) {
                return findChild(item(name), "pageBackground");
            });
            for (var i = 0; i < backgrounds.length; ++i) {
                verify(backgrounds[i] !== null, "background of page " + i);
                compare(String(backgrounds[i].source), "", "page " + i);
            }
            mouseClick(fnButton(2));
            tryCompare(item("fkPage"), "curID", 2);
            compare(String(backgrounds[2].source), String(scene.sourceFnColorBackground));
            compare(backgrounds[2].status, Image.Ready);
            compare(String(backgrounds[3].source), "");
            mouseClick(fnButton(3));
            tryCompare(item("fkPage"), "curID", 3);
            compare(String(backgrounds[3].source), String(scene.sourceFnCommonBackground));
            // the colour page, hidden again, keeps its picture
            compare(String(backgrounds[2].source), String(scene.sourceFnColorBackground));
            compare(String(backgrounds[4].source), "");
            mouseClick(item("settingsButton"));
            compare(String(backgrounds[4].source), String(scene.sourceGlobalsettingBackground));
        }

        function test_functionIconsFollowTheSkinOnSetSkin() {
            start(10);
            mouseClick(fnButton(0));
            var icon = fnButton(0).children[1];
            compare(String(icon.source), "file:modules/img/skin1/list_fn/fnKeydefine_1.png");
            compare(String(fnButton(3).children[1].source), "file:modules/img/skin1/list_fn/fnColor_0.png");
            item("Page_Globalsetting").skin_No = 2;
            compare(String(icon.source), "file:modules/img/skin1/list_fn/fnKeydefine_1.png");
            scene.setSkin();
            compare(String(icon.source), "file:modules/img/skin2/list_fn/fnKeydefine_1.png");
        }
    }
}
