import QtQuick
import QtTest
import "qrc:/modules/qml/common"

SceneGlobals {
    id: root

    Component {
        id: buttonComponent
        Button_2state {
            source0: "image://test/22x22/#202020"
            source1: "image://test/22x22/#00E5FF"
        }
    }

    Component {
        id: checkboxComponent
        Checkbox { chkStr: "NORMAL" }
    }

    Component {
        id: sliderComponent
        Slider { x: 20; y: 20 }
    }

    Component {
        id: dropdownComponent
        DropdownList { x: 20; y: 20 }
    }

    Component {
        id: modelComponent
        ListModel {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function spy(tc, target, signalName) {
        return tc.createTemporaryObject(spyComponent, root, { target: target, signalName: signalName });
    }

    function model(tc, texts) {
        var m = tc.createTemporaryObject(modelComponent, root);
        for (var i = 0; i < texts.length; ++i)
            m.append({ textX: texts[i] });
        return m;
    }

    TestCase {
        id: buttonTest
        name: "Button_2state"
        when: windowShown

        function init() {
            journal.clear();
            root.animation_speed = 800;
        }

        function test_hoverShowsSecondPictureAndClickPlaysSoundThenSignals() {
            var b = createTemporaryObject(buttonComponent, root);
            var order = [];
            b.clicked.connect(function() { order.push(journal.entries.slice()); });
            compare(b.source, b.source0);
            mouseMove(b, 5, 5);
            compare(b.source, b.source1);
            mouseClick(b, 5, 5);
            compare(order.length, 1);
            compare(order[0], ["playMedia_Index(4)"]);
            mouseMove(root, 300, 300);
            compare(b.source, b.source0);
        }

        function test_pressedButtonIsDimmed() {
            var b = createTemporaryObject(buttonComponent, root);
            mousePress(b, 5, 5);
            compare(b.opacity, 0.2);
            mouseRelease(b, 5, 5);
            compare(b.opacity, 1.0);
        }

        function test_disabledButtonShowsFirstPictureDimmedAndIgnoresPointer() {
            var b = createTemporaryObject(buttonComponent, root, { enabled: false });
            var clicks = root.spy(buttonTest, b, "clicked");
            mouseMove(b, 5, 5);
            compare(b.source, b.source0);
            compare(b.opacity, 0.2);
            mouseClick(b, 5, 5);
            compare(clicks.count, 0);
            compare(journal.entries, []);
        }
    }

    TestCase {
        id: checkboxTest
        name: "Checkbox"
        when: windowShown

        function init() {
            journal.clear();
        }

        function test_clickTogglesPlaysSoundAndReportsState() {
            var c = createTemporaryObject(checkboxComponent, root);
            var states = [];
            c.clicked.connect(function(select) { states.push(select); });
            compare(c.isSelect, false);
            mouseClick(c, 5, c.height / 2);
            mouseClick(c, 5, c.height / 2);
            compare(states, [true, false]);
            compare(journal.entries, ["playMedia_Index(4)", "playMedia_Index(4)"]);
        }

        function test_pictureFollowsSelection() {
            var c = createTemporaryObject(checkboxComponent, root);
            var box = c.children[0];
            compare(box.source, root.sourceCHK0);
            c.isSelect = true;
            compare(box.source, root.sourceCHK1);
        }

        function test_disabledCheckboxIgnoresClicks() {
            var c = createTemporaryObject(checkboxComponent, root, { enabled: false });
            compare(c.opacity, 0.2);
            mouseClick(c, 5, c.height / 2);
            compare(c.isSelect, false);
        }
    }

    TestCase {
        id: sliderTest
        name: "Slider"
        when: windowShown

        function segmentsLit(s) {
            var lit = [];
            for (var k = 1; k <= 7; ++k)
                lit.push(findChild(s, "segment" + k).source === root.sourceSliderFiller1);
            return lit;
        }

        function test_releaseSetsIndexAndSignals_data() {
            return [
                { tag: "far left", x: 0, min: 0, index: 0 },
                { tag: "first step", x: 15, min: 0, index: 1 },
                { tag: "middle", x: 70, min: 0, index: 4 },
                { tag: "far right", x: 140, min: 0, index: 7 },
                { tag: "min 1 at far left", x: 0, min: 1, index: 1 },
                { tag: "min 1 past it", x: 100, min: 1, index: 5 },
            ];
        }

        function test_releaseSetsIndexAndSignals(data) {
            var s = createTemporaryObject(sliderComponent, root, { minIndex: data.min });
            var clicked = root.spy(sliderTest, s, "sliderClicked");
            mousePress(s, data.x, 10);
            mouseRelease(s, data.x, 10);
            compare(s.currentIndex, data.index);
            compare(s.getCurIndex(), data.index);
            compare(clicked.count, 1);
            compare(clicked.signalArguments[0][0], data.index);
        }

        function test_releaseOutsideIsClamped() {
            var s = createTemporaryObject(sliderComponent, root, { currentIndex: 3 });
            mousePress(s, 70, 10);
            mouseRelease(s, 400, 10);
            compare(s.currentIndex, 7);
            mousePress(s, 70, 10);
            mouseRelease(s, -19, 10);
            compare(s.currentIndex, 0);
        }

        function test_segmentsShowIndexAndFollowPointerWhilePressed() {
            var s = createTemporaryObject(sliderComponent, root, { currentIndex: 2 });
            compare(segmentsLit(s), [true, true, false, false, false, false, false]);
            mousePress(s, 100, 10);
            compare(segmentsLit(s), [true, true, true, true, true, false, false]);
            mouseMove(s, 30, 10);
            compare(segmentsLit(s), [true, true, false, false, false, false, false]);
            compare(s.currentIndex, 2);
            mouseRelease(s, 30, 10);
            compare(s.currentIndex, 2);
        }

        function test_setCurIndexSelectsWithoutSignal() {
            var s = createTemporaryObject(sliderComponent, root);
            var clicked = root.spy(sliderTest, s, "sliderClicked");
            s.setCurIndex(5);
            compare(s.getCurIndex(), 5);
            compare(segmentsLit(s), [true, true, true, true, true, false, false]);
            compare(clicked.count, 0);
        }
    }

    TestCase {
        id: dropdownTest
        name: "DropdownList"
        when: windowShown

        function init() {
            root.animation_speed = 800;
        }

        function boxText(d) {
            return findChild(d, "boxText").text;
        }

        function test_emptyModelShowsOptionsAndOpensToEmptyList() {
            var d = createTemporaryObject(dropdownComponent, root, { mdItems: root.model(dropdownTest, []) });
            var opened = root.spy(dropdownTest, d, "listOpened");
            compare(boxText(d), "【 OPTIONS 】");
            compare(d.getCurIndex(), -1);
            mouseClick(findChild(d, "box"));
            compare(opened.count, 1);
            tryCompare(d, "isSelect", true);
            compare(d.listHeight, 0);
        }

        function test_boxTextShowsSelectionOrOptions_data() {
            return [
                { tag: "nothing selected", index: -1, text: "【 OPTIONS 】" },
                { tag: "first", index: 0, text: "ON" },
                { tag: "second", index: 1, text: "OFF" },
                { tag: "past the end", index: 2, text: "【 OPTIONS 】" },
            ];
        }

        function test_boxTextShowsSelectionOrOptions(data) {
            var d = createTemporaryObject(dropdownComponent, root, { mdItems: root.model(dropdownTest, ["ON", "OFF"]) });
            var clicked = root.spy(dropdownTest, d, "listElementClicked");
            d.setCurIndex(data.index);
            compare(d.getCurIndex(), data.index);
            compare(boxText(d), data.text);
            compare(clicked.count, 0);
        }

        function test_optionsTextFollowsTheLanguage() {
            var d = createTemporaryObject(dropdownComponent, root, { mdItems: root.model(dropdownTest, []) });
            var strings = root.globalSetting_stringList.slice();
            strings[1] = "OPTIONEN";
            root.globalSetting_stringList = strings;
            compare(boxText(d), "【 OPTIONEN 】");
            strings[1] = "OPTIONS";
            root.globalSetting_stringList = strings;
        }

        function test_entryClickedWhileOpeningSelectsAndCloses() {
            root.animation_speed = 4000;
            var d = createTemporaryObject(dropdownComponent, root,
                                          { mdItems: root.model(dropdownTest, ["A", "B", "C", "D", "E"]) });
            var clicked = root.spy(dropdownTest, d, "listElementClicked");
            var closed = root.spy(dropdownTest, d, "listClosed");
            var content = findChild(d, "listContent");
            mouseClick(findChild(d, "box"));
            tryVerify(function() { return content.y >= -d.listHeight / 2; });
            verify(d.sliding);
            compare(d.isSelect, false);
            // The lowest row comes into view first.
            mouseClick(findChild(d, "row4"));
            compare(clicked.count, 1);
            compare(clicked.signalArguments[0][0], 4);
            compare(d.getCurIndex(), 4);
            compare(boxText(d), "E");
            verify(d.sliding);
            root.animation_speed = 800;
            d.closeList(); // finishes the closing slide
            compare(d.isSelect, false);
            compare(closed.count, 1);
        }

        function test_entryClickedOnOpenListSelectsClosesAndSignals() {
            var d = createTemporaryObject(dropdownComponent, root, { mdItems: root.model(dropdownTest, ["A", "B", "C"]) });
            var clicked = root.spy(dropdownTest, d, "listElementClicked");
            d.showList();
            d.showList();
            compare(d.isSelect, true);
            mouseClick(findChild(d, "row1"));
            compare(clicked.signalArguments[0][0], 1);
            tryCompare(d, "isSelect", false);
            compare(boxText(d), "B");
        }

        function test_boxTextFollowsEditsOfTheModel() {
            var m = root.model(dropdownTest, ["A", "B"]);
            var d = createTemporaryObject(dropdownComponent, root, { mdItems: m });
            d.setCurIndex(1);
            m.setProperty(1, "textX", "BEE");
            compare(boxText(d), "BEE");
        }
    }
}
