import QtQuick
import QtTest
import "qrc:/modules/qml/common"

SceneGlobals {
    id: root

    Component {
        id: listComponent
        FileList { x: 20; y: 20 }
    }

    Component {
        id: buttonComponent
        FileListButton { x: 300; y: 20 }
    }

    Component {
        id: modelComponent
        ListModel {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Somewhere else for the keyboard focus to go.
    TextInput {
        id: elsewhere
        x: 0
        y: 580
        width: 50
        height: 20
    }

    function model(tc, names) {
        var m = tc.createTemporaryObject(modelComponent, root);
        for (var i = 0; i < names.length; ++i)
            m.append({ textX: names[i], textR: "" });
        return m;
    }

    function spy(tc, target, signalName) {
        return tc.createTemporaryObject(spyComponent, root, { target: target, signalName: signalName });
    }

    TestCase {
        id: fileListTest
        name: "FileList"
        when: windowShown

        function init() {
            root.animation_speed = 800;
        }

        function makeList(names) {
            return createTemporaryObject(listComponent, root,
                                         { mdItems: root.model(fileListTest, names) });
        }

        function row(list, i) {
            var r = findChild(list, "row" + i);
            verify(r !== null, "no row " + i);
            return r;
        }

        function nameOf(list, i) {
            return findChild(row(list, i), "nameInput");
        }

        function test_leftClickTogglesSelectionAndReportsIt() {
            var list = makeList(["m1", "m2", "m3"]);
            var clicked = root.spy(fileListTest, list, "listElementClicked");
            compare(list.lvItems.currentIndex, -1);
            mouseClick(row(list, 1));
            compare(list.lvItems.currentIndex, 1);
            mouseClick(row(list, 2));
            compare(list.lvItems.currentIndex, 2);
            mouseClick(row(list, 2));
            compare(list.lvItems.currentIndex, -1);
            compare(clicked.count, 3);
            compare([clicked.signalArguments[0][0], clicked.signalArguments[1][0],
                     clicked.signalArguments[2][0]], [1, 2, -1]);
        }

        // How an owner fills a list: built first, its model assigned or
        // filled later, or replaced by a fresh one. Nothing is selected until
        // the user picks a row.
        function test_nothingIsSelectedUntilTheUserPicks_data() {
            return [
                { tag: "model assigned after building" },
                { tag: "rows appended to an empty model", append: true },
                { tag: "model replaced by another", replace: true },
            ];
        }

        function test_nothingIsSelectedUntilTheUserPicks(data) {
            var list = createTemporaryObject(listComponent, root);
            var clicked = root.spy(fileListTest, list, "listElementClicked");
            compare(list.lvItems.currentIndex, -1);
            if (data.append) {
                var m = root.model(fileListTest, []);
                list.mdItems = m;
                m.append({ textX: "m1", textR: "" });
                m.append({ textX: "m2", textR: "" });
            } else {
                list.mdItems = root.model(fileListTest, ["m1", "m2", "m3"]);
            }
            if (data.replace) {
                mouseClick(row(list, 1));
                compare(list.lvItems.currentIndex, 1);
                list.mdItems = root.model(fileListTest, ["n1", "n2"]);
            }
            waitForRendering(list);
            compare(list.lvItems.currentIndex, -1);
            verify(!row(list, 0).lit);
            compare(nameOf(list, 0).color, root.globalSetting_color_enable);
            mouseClick(row(list, 0));
            compare(list.lvItems.currentIndex, 0);
            compare(clicked.signalArguments[clicked.count - 1][0], 0);
        }

        function test_rightClickReportsRowAndKeepsSelection() {
            var list = makeList(["m1", "m2", "m3"]);
            var right = root.spy(fileListTest, list, "listElementRightBtnClicked");
            var left = root.spy(fileListTest, list, "listElementClicked");
            mouseClick(row(list, 0));
            mouseClick(row(list, 2), 10, 10, Qt.RightButton);
            compare(right.count, 1);
            compare(right.signalArguments[0][0], 2);
            compare(left.count, 1);
            compare(list.lvItems.currentIndex, 0);
        }

        function test_selectedAndHoveredRowsUseTheTextColour() {
            var list = makeList(["m1", "m2", "m3"]);
            mouseClick(row(list, 1));
            mouseMove(root, 590, 590);
            verify(Qt.colorEqual(nameOf(list, 1).color, root.globalSetting_color));
            verify(Qt.colorEqual(nameOf(list, 0).color, root.globalSetting_color_enable));
            mouseMove(row(list, 2), 10, 10);
            verify(Qt.colorEqual(nameOf(list, 2).color, root.globalSetting_color));
        }

        function test_selectionClearsWhenTheListEmpties() {
            var list = makeList(["m1", "m2"]);
            mouseClick(row(list, 1));
            compare(list.lvItems.currentIndex, 1);
            list.mdItems.clear();
            // The view takes model changes on its next layout.
            tryCompare(list.lvItems, "currentIndex", -1);
            list.mdItems.append({ textX: "new", textR: "" });
            tryCompare(list.lvItems, "count", 1);
            compare(list.lvItems.currentIndex, -1);
        }

        function test_renameCompletesOnReturnOrEnter_data() {
            return [
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Enter", key: Qt.Key_Enter },
            ];
        }

        function test_renameCompletesOnReturnOrEnter(data) {
            var list = makeList(["m1", "macro2", "m3"]);
            var started = root.spy(fileListTest, list, "editFileName_start");
            var completed = root.spy(fileListTest, list, "editFileName_completed");
            list.editFileName(1);
            compare(started.count, 1);
            var input = nameOf(list, 1);
            verify(input.activeFocus);
            compare(input.selectedText, "macro2");
            keyClick(Qt.Key_J);
            keyClick(Qt.Key_U);
            compare(input.text, "ju");
            keyClick(data.key);
            compare(completed.count, 1);
            compare(completed.signalArguments[0][0], "macro2");
            compare(completed.signalArguments[0][1], "ju");
            compare(list.mdItems.get(1).textX, "ju");
            compare(input.text, "ju");
            verify(!input.activeFocus);
        }

        function test_stopEditFileNameCompletesTheRename() {
            var list = makeList(["m1", "m2"]);
            var stopped = root.spy(fileListTest, list, "editFileName_stop");
            var completed = root.spy(fileListTest, list, "editFileName_completed");
            list.editFileName(0);
            keyClick(Qt.Key_Z);
            list.stopEditFileName();
            compare(stopped.count, 1);
            compare(completed.count, 1);
            compare(completed.signalArguments[0][0], "m1");
            compare(completed.signalArguments[0][1], "z");
            compare(list.mdItems.get(0).textX, "z");
        }

        function test_renameLeftWithoutReturnIsUndone() {
            var list = makeList(["m1", "m2"]);
            var completed = root.spy(fileListTest, list, "editFileName_completed");
            list.editFileName(1);
            var input = nameOf(list, 1);
            keyClick(Qt.Key_Q);
            compare(input.text, "q");
            elsewhere.forceActiveFocus();
            compare(input.text, "m2");
            compare(input.selectedText, "");
            compare(list.mdItems.get(1).textX, "m2");
            compare(completed.count, 0);
            // The row follows its model again after the undo.
            list.mdItems.setProperty(1, "textX", "renamed elsewhere");
            compare(input.text, "renamed elsewhere");
            // And a row that is not being edited takes no typing.
            input.forceActiveFocus();
            keyClick(Qt.Key_W);
            compare(list.mdItems.get(1).textX, "renamed elsewhere");
        }

        function test_editingOneRowLeavesTheOthers() {
            var list = makeList(["m1", "m2", "m3"]);
            list.editFileName(2);
            keyClick(Qt.Key_K);
            keyClick(Qt.Key_Return);
            compare([list.mdItems.get(0).textX, list.mdItems.get(1).textX, list.mdItems.get(2).textX],
                    ["m1", "m2", "k"]);
        }

        function test_scrollBarShowsOnlyWhenTheListOverflows_data() {
            return [
                { tag: "empty", rows: 0, shown: false },
                { tag: "fits", rows: 5, shown: false },
                { tag: "overflows", rows: 30, shown: true },
            ];
        }

        function test_scrollBarShowsOnlyWhenTheListOverflows(data) {
            var names = [];
            for (var i = 0; i < data.rows; ++i)
                names.push("m" + i);
            var list = makeList(names);
            var bar = findChild(list, "scrollBar");
            compare(bar.visible, data.shown);
            if (data.shown) {
                var lv = list.lvItems;
                compare(bar.height, lv.visibleArea.heightRatio * lv.height);
                compare(bar.y, 0);
                verify(bar.height < list.height - 1);
            }
        }

        function test_draggingTheScrollBarMovesTheContent() {
            var names = [];
            for (var i = 0; i < 30; ++i)
                names.push("m" + i);
            var list = makeList(names);
            var lv = list.lvItems;
            var bar = findChild(list, "scrollBar");
            var p = bar.mapToItem(list, 2, 5);
            mousePress(list, p.x, p.y);
            mouseMove(list, p.x, p.y + 20);
            compare(lv.contentY, 20);
            verify(bar.y > 0);
            mouseMove(list, p.x, p.y + 12);
            compare(lv.contentY, 12);
            mouseMove(list, p.x, p.y - 40);
            compare(lv.contentY, 0);
            mouseRelease(list, p.x, p.y - 40);
        }
    }

    TestCase {
        id: buttonTest
        name: "FileListButton"
        when: windowShown

        function init() {
            root.animation_speed = 800;
        }

        function makeButton(names) {
            return createTemporaryObject(buttonComponent, root,
                                         { mdItems: root.model(buttonTest, names) });
        }

        function boxText(b) {
            return findChild(b, "boxText").text;
        }

        function test_clickOnBoxAsksForEntriesThenOpens() {
            var b = makeButton(["m1", "m2"]);
            var update = root.spy(buttonTest, b, "requestToUpdateList");
            var order = [];
            b.requestToUpdateList.connect(function() { order.push("update"); });
            b.listOpened.connect(function() { order.push("opened"); });
            compare(boxText(b), "【 OPTIONS 】");
            compare(b.slideDuration, 400);
            mouseClick(findChild(b, "box"));
            compare(order, ["update", "opened"]);
            verify(b.sliding);
            compare(b.isSelect, false);
            tryCompare(b, "isSelect", true);
            compare(update.count, 1);
        }

        function test_entryClickClosesAndPassesTheSelectionOn() {
            var b = makeButton(["m1", "m2"]);
            var clicked = root.spy(buttonTest, b, "listElementClicked");
            var closed = root.spy(buttonTest, b, "listClosed");
            b.showList();
            b.showList();
            var list = findChild(b, "fileList");
            mouseClick(findChild(list, "row1"));
            compare(clicked.signalArguments[0][0], 1);
            compare(b.getCurIndex(), 1);
            compare(boxText(b), "m2");
            tryCompare(b, "isSelect", false);
            compare(closed.count, 1);

            // Clicking the selected entry passes -1 on.
            b.showList();
            b.showList();
            mouseClick(findChild(list, "row1"));
            compare(clicked.signalArguments[1][0], -1);
            compare(boxText(b), "【 OPTIONS 】");
        }

        function test_clickOnOpenBoxCloses() {
            var b = makeButton(["m1"]);
            var update = root.spy(buttonTest, b, "requestToUpdateList");
            b.showList();
            b.showList();
            mouseClick(findChild(b, "box"));
            compare(update.count, 0);
            compare(b.isSelect, true);
            tryCompare(b, "isSelect", false);
        }

        function test_modelAssignedAfterBuildingShowsOptions_data() {
            return [
                { tag: "assigned" },
                { tag: "filled after assigning", append: true },
            ];
        }

        function test_modelAssignedAfterBuildingShowsOptions(data) {
            var b = createTemporaryObject(buttonComponent, root);
            compare(boxText(b), "【 OPTIONS 】");
            if (data.append) {
                var m = root.model(buttonTest, []);
                b.mdItems = m;
                m.append({ textX: "m1", textR: "" });
            } else {
                b.mdItems = root.model(buttonTest, ["m1", "m2"]);
            }
            waitForRendering(b);
            compare(b.getCurIndex(), -1);
            compare(boxText(b), "【 OPTIONS 】");
        }

        function test_setCurIndexActsOnTheList() {
            var b = makeButton(["m1", "m2"]);
            var clicked = root.spy(buttonTest, b, "listElementClicked");
            b.setCurIndex(0);
            compare(b.getCurIndex(), 0);
            compare(findChild(b, "fileList").lvItems.currentIndex, 0);
            compare(boxText(b), "m1");
            b.setCurIndex(5);
            compare(boxText(b), "【 OPTIONS 】");
            compare(clicked.count, 0);
        }
    }
}
