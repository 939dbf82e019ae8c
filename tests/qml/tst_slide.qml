import QtQuick
import QtTest
import "qrc:/modules/qml/common"

// The one opening/closing slide (settings panel, drop-down list, file list
// button), then the slide as both list controls use it.
SceneGlobals {
    id: root

    Rectangle { id: panel; width: 100; height: 100 }

    Component {
        id: slideComponent
        Slide { target: panel; targetProperty: "x"; closedValue: 300; openValue: 0; duration: 200 }
    }
    Component {
        id: dropdownComponent
        DropdownList { x: 20; y: 20 }
    }
    Component {
        id: fileListButtonComponent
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

    function spy(tc, target, signalName) {
        return tc.createTemporaryObject(spyComponent, root, { target: target, signalName: signalName });
    }

    TestCase {
        id: slideTest
        name: "Slide"
        when: windowShown

        function makeSlide(duration) {
            panel.x = 300;
            return createTemporaryObject(slideComponent, root, { duration: duration });
        }

        function test_openThenCloseMovesTheTargetAndSignalsEachEnd() {
            var s = makeSlide(100);
            var started = root.spy(slideTest, s, "openingStarted");
            var opened = root.spy(slideTest, s, "opened");
            var closed = root.spy(slideTest, s, "closed");
            s.open();
            compare(started.count, 1);
            verify(s.running);
            tryCompare(opened, "count", 1);
            compare(panel.x, 0);
            verify(!s.running);
            s.close();
            verify(s.running);
            tryCompare(closed, "count", 1);
            compare(panel.x, 300);
            compare(opened.count, 1);
        }

        // What a request does while a slide runs: it finishes that slide,
        // and only an opposite request then starts the other one.
        function test_requestWhileSliding_data() {
            return [
                { tag: "open while opening finishes it", first: "open", second: "open",
                  x: 0, running: false, opened: 1, closed: 0, started: 1 },
                { tag: "close while opening finishes it, then closes", first: "open", second: "close",
                  x: 0, running: true, opened: 1, closed: 0, started: 1 },
                { tag: "close while closing finishes it", first: "close", second: "close",
                  x: 300, running: false, opened: 0, closed: 1, started: 0 },
                { tag: "open while closing finishes it, then opens", first: "close", second: "open",
                  x: 300, running: true, opened: 0, closed: 1, started: 1 },
            ];
        }

        function test_requestWhileSliding(data) {
            var s = makeSlide(5000);
            if (data.first === "close")
                panel.x = 0;
            var started = root.spy(slideTest, s, "openingStarted");
            var opened = root.spy(slideTest, s, "opened");
            var closed = root.spy(slideTest, s, "closed");
            s[data.first]();
            verify(s.running);
            s[data.second]();
            compare(s.running, data.running);
            compare(opened.count, data.opened);
            compare(closed.count, data.closed);
            compare(started.count, data.started);
            if (!data.running)
                compare(panel.x, data.x);
            else
                verify(Math.abs(panel.x - data.x) < 50, "the new slide starts from the finished end");
        }
    }

    // Both list controls open on a click of their box and close on the next;
    // a click while the list slides in finishes the slide and leaves it open.
    TestCase {
        id: listSlideTest
        name: "ListControlSlide"
        when: windowShown

        function init() {
            root.animation_speed = 800;
        }

        function makeControl(kind) {
            var m = createTemporaryObject(modelComponent, root);
            ["A", "B", "C"].forEach(function(n) { m.append({ textX: n, textR: "" }); });
            var c = kind === "dropdown" ? dropdownComponent : fileListButtonComponent;
            return createTemporaryObject(c, root, { mdItems: m });
        }

        // The part of each control that slides.
        function slidingPart(control, kind) {
            return findChild(control, kind === "dropdown" ? "listContent" : "fileList");
        }

        function test_clickOpensAndNextClickCloses_data() {
            return [{ tag: "DropdownList", kind: "dropdown", duration: 200 },
                    { tag: "FileListButton", kind: "button", duration: 400 }];
        }

        function test_clickOpensAndNextClickCloses(data) {
            var c = makeControl(data.kind);
            var opened = root.spy(listSlideTest, c, "listOpened");
            var closed = root.spy(listSlideTest, c, "listClosed");
            var part = slidingPart(c, data.kind);
            var closedY = part.y;
            verify(closedY < 0);
            compare(c.slideDuration, data.duration);
            mouseClick(findChild(c, "box"));
            compare(opened.count, 1);
            verify(c.sliding);
            compare(c.isSelect, false);
            tryCompare(c, "isSelect", true);
            compare(part.y, 0);
            mouseClick(findChild(c, "box"));
            verify(c.sliding);
            compare(c.isSelect, true);
            compare(closed.count, 0);
            tryCompare(c, "isSelect", false);
            compare(closed.count, 1);
            compare(part.y, closedY);
        }

        function test_secondClickFinishesTheOpening_data() {
            return test_clickOpensAndNextClickCloses_data();
        }

        function test_secondClickFinishesTheOpening(data) {
            root.animation_speed = 4000;
            var c = makeControl(data.kind);
            var opened = root.spy(listSlideTest, c, "listOpened");
            var closed = root.spy(listSlideTest, c, "listClosed");
            mouseClick(findChild(c, "box"));
            verify(c.sliding);
            mouseClick(findChild(c, "box"));
            verify(!c.sliding);
            compare(c.isSelect, true);
            compare(slidingPart(c, data.kind).y, 0);
            compare(opened.count, 1);
            compare(closed.count, 0);
        }
    }
}
