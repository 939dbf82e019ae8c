import QtQuick
import QtTest
import "qrc:/modules/qml/R5"
import "qrc:/modules/qml/js/strings.js" as Strings

// The macro page alone, with the fake bridge: the root stands in for the scene
// root and Main_R5 (key names, the key event signal, the skin's pictures).
SceneGlobals {
    id: root
    width: 1000
    height: 600

    property url sourceFnCommonBackground: "image://test/759x396/#101418"
    property url sourceRecord0: "image://test/21x21/#402020"
    property url sourceRecord1: "image://test/21x21/#FF4040"
    property url sourceStop0: "image://test/21x21/#202040"
    property url sourceStop1: "image://test/21x21/#4040FF"
    property url sourceAdd0: "image://test/21x21/#204020"
    property url sourceAdd1: "image://test/21x21/#40FF40"
    property url sourceDelete0: "image://test/21x21/#402040"
    property url sourceDelete1: "image://test/21x21/#FF40FF"
    property url sourceSolidDelete0: "image://test/21x21/#303030"
    property url sourceSolidDelete1: "image://test/21x21/#909090"
    property url sourceSolidCut0: "image://test/21x21/#303031"
    property url sourceSolidCut1: "image://test/21x21/#909091"
    property url sourceSolidPaste0: "image://test/21x21/#303032"
    property url sourceSolidPaste1: "image://test/21x21/#909092"
    property url sourceSolidCopy0: "image://test/21x21/#303033"
    property url sourceSolidCopy1: "image://test/21x21/#909093"

    // Stand-ins for what Main_R5 gives its pages.
    Item {
        id: mainItem_R5
        signal msg_KB(bool isDown, int usbCode)
    }

    KeyCodeString {
        id: _KeyCodeString
    }

    Component {
        id: pageComponent
        Page_Macro {}
    }

    // Somewhere else for the keyboard focus to go.
    TextInput {
        id: elsewhere
        x: 0
        y: 580
        width: 50
        height: 20
    }

    TestCase {
        id: pageTest
        name: "MacroPage"
        when: windowShown

        property var page: null
        property real now: 0

        function initTestCase() {
            _KeyCodeString.initUI([], ["A", "B", "C", "D", "Esc"], [4, 5, 6, 7, 41]);
        }

        function init() {
            ui_View.restoreDefaults();
            root.animation_speed = 10;
            ui_View.answer("getMacroIniNames", ["a.bin", "b.bin", "c.bin"]);
            ui_View.answer("saveMacroIni", true);
            page = createTemporaryObject(pageComponent, root);
            verify(page !== null);
            page.clock = function() { return pageTest.now; };
            page.initUI();
            journal.clear();
        }

        function item(name) {
            var found = findChild(page, name);
            verify(found !== null, "no " + name);
            return found;
        }

        function macroRow(i) {
            var list = item("macroList");
            tryVerify(function() { return findChild(list, "row" + i) !== null; }, 1000, "no macro row " + i);
            return findChild(list, "row" + i);
        }

        function lineRow(i) {
            var list = item("actionList");
            tryVerify(function() { return findChild(list, "row" + i) !== null; }, 1000, "no line row " + i);
            return findChild(list, "row" + i);
        }

        function lines() {
            var model = item("md_MacroActions");
            var out = [];
            for (var i = 0; i < model.count; ++i)
                out.push(model.get(i).textX + model.get(i).textR);
            return out;
        }

        function names() {
            var model = item("md_MacroFile");
            var out = [];
            for (var i = 0; i < model.count; ++i)
                out.push(model.get(i).textX);
            return out;
        }

        // Selects macro `name` whose file holds `content`.
        function selectMacro(index, content) {
            ui_View.answer("loadMacroIni:" + names()[index], content);
            mouseClick(macroRow(index));
            compare(item("macroList").lvItems.currentIndex, index);
            compare(lines(), content);
            journal.clear();
        }

        function lastSave() {
            var saves = journal.only(["saveMacroIni("]);
            return saves.length > 0 ? saves[saves.length - 1] : "";
        }

        function saveOf(name, content) {
            return "saveMacroIni(" + name + ",[" + content.join(",") + "])";
        }

        function key(isDown, code) {
            mainItem_R5.msg_KB(isDown, code);
        }

        property var five: ["1   [Delay]", "2   [Delay]", "3   [Delay]", "4   [Delay]", "5   [Delay]"]

        function test_initUIListsTheMacrosAndTheStoredChoice() {
            ui_View.answer("loadStudioSetting", "true");
            journal.clear();
            page.initUI();
            compare(journal.entries, ["getMacroIniNames()", "loadStudioSetting(macro/recordDelays,false)"]);
            compare(names(), ["a", "b", "c"]);
            compare(page.recordDelays, true);
            verify(item("recordDelaysCheckbox").isSelect);
            compare(item("macroList").lvItems.currentIndex, -1);
        }

        function test_clickingAMacroTogglesItsSelection() {
            ui_View.answer("loadMacroIni:b", ["A    [Down]", "A      [Up]"]);
            mouseClick(macroRow(1));
            compare(page.getCurrentMacroName(), "b");
            compare(journal.only(["loadMacroIni"]), ["loadMacroIni(b)"]);
            compare(lines(), ["A    [Down]", "A      [Up]"]);
            compare(item("md_MacroActions").get(1).textX, "A");
            compare(item("md_MacroActions").get(1).textR, "      [Up]");
            mouseClick(macroRow(1));
            compare(page.getCurrentMacroName(), undefined);
            compare(lines(), []);
            // Nothing to load when nothing is selected.
            compare(journal.only(["loadMacroIni"]), ["loadMacroIni(b)"]);
        }

        function test_addingAKeyGoesInFrontOfTheSelectedLine() {
            selectMacro(0, pageTest.five);
            mouseClick(lineRow(2));
            compare(page.getCurrentMacroActions(), "3   [Delay]");
            mouseClick(item("keyInput"));
            verify(item("keyInput").isSelect);
            key(true, 4);
            compare(item("keyInput").tmpKeycodeUSB, 4);
            compare(item("keyLabel").text, "KEY 【 A 】");
            mouseClick(item("addKeyButton"));
            var expected = ["1   [Delay]", "2   [Delay]", "A    [Down]", "A      [Up]",
                            "3   [Delay]", "4   [Delay]", "5   [Delay]"];
            compare(lines(), expected);
            compare(item("actionList").lvItems.currentIndex, 4);
            compare(page.getCurrentMacroActions(), "3   [Delay]");
            compare(lastSave(), saveOf("a", expected));
        }

        function test_addingWithoutSelectionAppends() {
            selectMacro(0, ["1   [Delay]"]);
            item("mouseChooser").setCurIndex(1);
            mouseClick(item("addMouseButton"));
            compare(lines(), ["1   [Delay]", "MS-R    [Down]", "MS-R      [Up]"]);
            compare(item("actionList").lvItems.currentIndex, -1);
        }

        function test_keyFieldTakesTheFirstEventAndSkipsUnnamedKeys() {
            var field = item("keyInput");
            mouseClick(field);
            key(false, 5);
            compare(field.tmpKeycodeUSB, 5);
            verify(!field.isSelect);
            key(true, 6);  // not armed: ignored
            compare(field.tmpKeycodeUSB, 5);
            mouseClick(field);
            compare(field.tmpKeycodeUSB, 0);
            compare(item("keyLabel").text, "KEY【 PRESS ANY 】");
            key(true, 99);  // no name
            compare(field.tmpKeycodeUSB, 0);
            verify(!item("addKeyButton").enabled);
        }

        function test_cutPastesOnceCopyPastesAgain() {
            selectMacro(0, ["1   [Delay]", "2   [Delay]", "3   [Delay]"]);
            var paste = item("pasteButton");
            verify(!paste.enabled);
            mouseClick(lineRow(0));
            mouseClick(item("cutButton"));
            compare(lines(), ["2   [Delay]", "3   [Delay]"]);
            compare(page.scrapbook, "1   [Delay]");
            compare(item("actionList").lvItems.currentIndex, 0);
            mouseClick(paste);
            compare(lines(), ["1   [Delay]", "2   [Delay]", "3   [Delay]"]);
            verify(!paste.enabled);
            mouseClick(paste);
            compare(lines().length, 3);

            item("actionList").lvItems.currentIndex = 2;
            mouseClick(item("copyButton"));
            compare(lastSave(), saveOf("a", ["1   [Delay]", "2   [Delay]", "3   [Delay]"]));
            journal.clear();
            compare(journal.only(["saveMacroIni"]), []);
            item("actionList").lvItems.currentIndex = -1;
            mouseClick(paste);
            mouseClick(paste);
            compare(lines(), ["1   [Delay]", "2   [Delay]", "3   [Delay]", "3   [Delay]", "3   [Delay]"]);
            verify(paste.enabled);
        }

        function test_scrapbookCarriesALineToAnotherMacro() {
            selectMacro(0, ["A    [Down]"]);
            item("actionList").lvItems.currentIndex = 0;
            mouseClick(item("copyButton"));
            selectMacro(1, []);
            mouseClick(item("pasteButton"));
            compare(lastSave(), saveOf("b", ["A    [Down]"]));
        }

        function test_deleteKeepsTheSelectionInsideTheList_data() {
            return [
                { tag: "middle", selected: 1, after: 1, rest: ["1   [Delay]", "3   [Delay]"] },
                { tag: "last", selected: 2, after: -1, rest: ["1   [Delay]", "2   [Delay]"] },
            ];
        }

        function test_deleteKeepsTheSelectionInsideTheList(data) {
            selectMacro(0, ["1   [Delay]", "2   [Delay]", "3   [Delay]"]);
            mouseClick(lineRow(data.selected));
            mouseClick(item("deleteButton"));
            compare(lines(), data.rest);
            compare(item("actionList").lvItems.currentIndex, data.after);
            compare(lastSave(), saveOf("a", data.rest));
        }

        function test_editButtonsNeedASelectedLine() {
            selectMacro(0, ["1   [Delay]"]);
            verify(!item("deleteButton").enabled);
            verify(!item("cutButton").enabled);
            verify(!item("copyButton").enabled);
            mouseClick(lineRow(0));
            verify(item("deleteButton").enabled);
            verify(item("cutButton").enabled);
            verify(item("copyButton").enabled);
        }

        function test_hoverNamesTheButton() {
            selectMacro(0, ["1   [Delay]"]);
            mouseClick(lineRow(0));
            var cut = item("cutButton");
            var label = findChild(cut, "hoverLabel");
            verify(!label.visible);
            mouseMove(cut, 10, 10);
            tryCompare(label, "visible", true);
            compare(label.text, "CUT");
            verify(label.x + label.width <= 0, "left of the button");
            // Paste names itself only when it can paste.
            var paste = item("pasteButton");
            mouseMove(paste, 10, 10);
            verify(!findChild(paste, "hoverLabel").visible);
        }

        function test_recordingTakesNamedPressesAndReleases() {
            selectMacro(0, ["old    [Down]"]);
            mouseClick(item("recordButton"));
            verify(page.isRecordStart);
            compare(lines(), []);
            verify(!item("macroList").enabled);
            verify(!item("recordButton").enabled);
            verify(item("stopButton").enabled);
            key(true, 4);
            key(false, 4);
            key(true, 99);   // no name: skipped
            key(false, 99);
            key(true, 5);
            key(false, 5);
            compare(journal.only(["saveMacroIni"]), []);
            mouseClick(item("stopButton"));
            verify(!page.isRecordStart);
            var expected = ["A    [Down]", "A      [Up]", "B    [Down]", "B      [Up]"];
            compare(lines(), expected);
            compare(journal.only(["saveMacroIni"]), [saveOf("a", expected)]);
            verify(item("macroList").enabled);
            verify(!item("stopButton").enabled);
        }

        // The empty action list says what to do: choose a macro, then fill it.
        function test_emptyActionListSaysWhatToDo() {
            var hint = item("actionHint");
            compare(hint.visible, true);
            compare(hint.text, "CHOOSE A MACRO FROM THE LIST");
            selectMacro(0, []);
            compare(hint.visible, true);
            compare(hint.text, "EMPTY: RECORD OR ADD ACTIONS");
            mouseClick(item("recordButton"));
            compare(hint.visible, false);
            key(true, 4);
            key(false, 4);
            mouseClick(item("stopButton"));
            compare(lines().length, 2);
            compare(hint.visible, false);
            selectMacro(1, ["A    [Down]"]);
            compare(hint.visible, false);
        }

        function test_recordNeedsASelectedMacro() {
            verify(!item("recordButton").enabled);
            page.startRecording();
            verify(!page.isRecordStart);
        }

        function test_recordingWithDelays() {
            mouseClick(item("recordDelaysCheckbox"));
            compare(journal.only(["saveStudioSetting"]), ["saveStudioSetting(macro/recordDelays,true)"]);
            selectMacro(0, []);
            mouseClick(item("recordButton"));
            verify(!item("recordDelaysCheckbox").enabled);
            pageTest.now = 1000;
            key(true, 4);
            pageTest.now = 1123;
            key(false, 4);
            pageTest.now = 1200;
            key(true, 99);  // skipped: the next gap counts from the last recorded key
            pageTest.now = 71123;
            key(true, 5);
            mouseClick(item("stopButton"));
            compare(lines(), ["A    [Down]", "120   [Delay]", "A      [Up]",
                              "65530   [Delay]", "4470   [Delay]", "B    [Down]"]);
        }

        function test_recordingTakesTheFocusFromTextFields() {
            selectMacro(0, []);
            var input = item("delayInput");
            mouseClick(item("delayField"));
            verify(input.activeFocus);
            mouseClick(item("recordButton"));
            verify(!input.activeFocus);
            key(true, 4);
            compare(input.text, "1000");
        }

        function test_recordingDisarmsTheKeyField() {
            selectMacro(0, []);
            mouseClick(item("keyInput"));
            mouseClick(item("recordButton"));
            key(true, 4);
            compare(item("keyInput").tmpKeycodeUSB, 0);
            compare(lines(), ["A    [Down]"]);
        }

        function test_delayField_data() {
            return [
                { tag: "5 gives 10", typed: [Qt.Key_5], confirm: Qt.Key_Return, value: 10 },
                { tag: "250 stays", typed: [Qt.Key_2, Qt.Key_5, Qt.Key_0], confirm: Qt.Key_Enter, value: 250 },
                { tag: "empty on focus loss gives 10", typed: [Qt.Key_Backspace], confirm: -1, value: 10 },
                { tag: "70000 cannot be typed", typed: [Qt.Key_7, Qt.Key_0, Qt.Key_0, Qt.Key_0, Qt.Key_0],
                  confirm: Qt.Key_Return, value: 7000 },
            ];
        }

        function test_delayField(data) {
            var input = item("delayInput");
            mouseClick(item("delayField"));
            verify(input.activeFocus);
            compare(input.selectedText, "1000");
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i]);
            if (data.confirm >= 0)
                keyClick(data.confirm);
            else
                elsewhere.forceActiveFocus();
            compare(page.delayValue, data.value);
            compare(input.text, String(data.value));
        }

        function test_addDelayCommitsTheFieldBeingEdited() {
            selectMacro(0, []);
            mouseClick(item("delayField"));
            keyClick(Qt.Key_3);
            mouseClick(item("addDelayButton"));
            compare(lines(), ["10   [Delay]"]);
            compare(item("delayInput").text, "10");
        }

        function test_aVanishedFileEmptiesTheList() {
            selectMacro(0, ["A    [Down]", "A      [Up]"]);
            ui_View.answer("saveMacroIni", false);
            mouseClick(item("addDelayButton"));
            compare(lines(), []);
        }

        function openMenuOn(index) {
            mouseClick(macroRow(index), 10, 10, Qt.RightButton);
            var menu = item("macroMenu");
            tryCompare(menu, "opacity", 1);
            return menu;
        }

        function test_contextMenuOpensBesideTheRow() {
            var menu = openMenuOn(1);
            var row = macroRow(1).mapToItem(page, 0, 0);
            var list = item("macroList");
            verify(menu.x >= list.x + list.width, "right of the list and its scroll bar");
            compare(menu.y, row.y);
            compare(item("macroMenuEntry0").children[0].text, "LOAD");
            compare(item("macroMenuEntry3").children[0].text, "CANCEL");
            // A click elsewhere closes it, as CANCEL does.
            mouseClick(page, 700, 350);
            tryCompare(menu, "visible", false);
            openMenuOn(1);
            mouseClick(item("macroMenuEntry3"));
            tryCompare(menu, "visible", false);
            compare(journal.only(["loadMacroIniFromFile", "saveMacroIniToFile", "renameMacroIniFile"]), []);
        }

        function test_loadRefreshesOnlyTheSelectedMacro() {
            selectMacro(0, ["A    [Down]"]);
            ui_View.answer("loadMacroIni:a", ["B    [Down]"]);
            openMenuOn(0);
            mouseClick(item("macroMenuEntry0"));
            compare(journal.only(["loadMacroIniFromFile", "loadMacroIni("]),
                    ["loadMacroIniFromFile(a)", "loadMacroIni(a)"]);
            compare(lines(), ["B    [Down]"]);
            journal.clear();
            // A right click on another macro while the menu fades out opens it there.
            openMenuOn(2);
            mouseClick(item("macroMenuEntry0"));
            compare(journal.only(["loadMacroIniFromFile", "loadMacroIni("]), ["loadMacroIniFromFile(c)"]);
            compare(lines(), ["B    [Down]"]);
        }

        function test_saveExportsTheRightClickedMacro() {
            selectMacro(0, []);
            openMenuOn(2);
            mouseClick(item("macroMenuEntry1"));
            compare(journal.only(["saveMacroIniToFile"]), ["saveMacroIniToFile(c)"]);
        }

        function rename(index, typed) {
            openMenuOn(index);
            mouseClick(item("macroMenuEntry2"));
            var input = findChild(macroRow(index), "nameInput");
            tryVerify(function() { return input.activeFocus; });
            compare(input.selectedText, names()[index]);
            for (var i = 0; i < typed.length; ++i)
                keyClick(typed[i]);
            keyClick(Qt.Key_Return);
        }

        function test_renameThatFailsPutsTheOldNameBack_data() {
            return [
                { tag: "onto an existing name", typed: [Qt.Key_B] },
                { tag: "onto a refused name", typed: [Qt.Key_A, Qt.Key_Slash, Qt.Key_B] },
            ];
        }

        function test_renameThatFailsPutsTheOldNameBack(data) {
            selectMacro(0, ["A    [Down]"]);
            var wanted = data.typed.length === 1 ? "b" : "a/b";
            rename(0, data.typed);
            // The bridge refused: the library still holds a.bin.
            compare(journal.only(["renameMacroIniFile"]), ["renameMacroIniFile(a," + wanted + ")"]);
            compare(names(), ["a", "b", "c"]);
            compare(page.getCurrentMacroName(), "a");
            journal.clear();
            mouseClick(item("addDelayButton"));
            compare(journal.only(["saveMacroIni"]), [saveOf("a", ["A    [Down]", "1000   [Delay]"])]);
        }

        function test_renameKeepsTheNewNameWhenItTook() {
            selectMacro(0, []);
            ui_View.answer("getMacroIniNames", ["b.bin", "c.bin", "x.bin"]);
            rename(0, [Qt.Key_X]);
            compare(journal.only(["renameMacroIniFile"]), ["renameMacroIniFile(a,x)"]);
            compare(names(), ["x", "b", "c"]);
            compare(page.getCurrentMacroName(), "x");
        }

        function test_hiddenCreateAndDeleteButtons() {
            verify(!item("macroAddButton").visible);
            verify(!item("macroDeleteButton").visible);
            ui_View.answer("createMacroIni", "Macro. 004");
            page.createMacro();
            compare(names(), ["a", "b", "c", "Macro. 004"]);
            compare(page.getCurrentMacroName(), "Macro. 004");
            compare(journal.only(["loadMacroIni("]), ["loadMacroIni(Macro. 004)"]);
            ui_View.answer("deleteMacroIni", true);
            page.deleteMacro();
            compare(journal.only(["deleteMacroIni"]), ["deleteMacroIni(Macro. 004)"]);
            compare(names(), ["a", "b", "c"]);
            compare(page.getCurrentMacroName(), undefined);
        }

        function test_translationRenamesTheMenu() {
            var strings = root.globalSetting_stringList.slice();
            for (var i = 0; i < strings.length; ++i)
                strings[i] = "#" + i;
            root.globalSetting_stringList = strings;
            page.translateStrings();
            var labels = [0, 1, 2, 3].map(function(i) { return item("macroMenuEntry" + i).children[0].text; });
            compare(labels, ["#84", "#85", "#112", "#78"]);
            compare(item("recordDelaysCheckbox").chkStr, "#115");
            root.globalSetting_stringList = Strings.defaultStrings();
        }

        // The record-delays box stays inside the page with any label: beside
        // the record buttons when it fits, under the action list when not.
        function test_recordDelaysBoxStaysInsideThePage_data() {
            return [
                { tag: "short label", label: "RECORD DELAYS", beside: true },
                { tag: "long label", label: "PAUSEN AUFNEHMEN UND MEHR", beside: false },
            ];
        }
        function test_recordDelaysBoxStaysInsideThePage(data) {
            var strings = Strings.defaultStrings();
            strings[Strings.S.RECORD_DELAYS] = data.label;
            root.globalSetting_stringList = strings;
            var box = item("recordDelaysCheckbox");
            var list = item("actionList");
            verify(box.x + box.width <= page.width, box.x + " + " + box.width);
            compare(box.x > list.x + list.width, data.beside);
            compare(box.y > list.y + list.height, !data.beside);
            root.globalSetting_stringList = Strings.defaultStrings();
        }
    }
}
