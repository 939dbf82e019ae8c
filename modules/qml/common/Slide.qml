import QtQuick
import "../js/shell.js" as Shell

// The opening and closing slide of a panel or a list: one property of
// `target` moves from closedValue to openValue and back. A request while a
// slide runs finishes that slide first, so a second click completes the
// running slide instead of starting another.
Item {
    id: slide

    property var target: null
    property string targetProperty: "y"
    property real closedValue: 0
    property real openValue: 0
    property int duration: 250
    property int easingType: Easing.OutQuad

    readonly property bool running: opening.running || closing.running

    // openingStarted comes before the first step, so the owner can show what
    // slides in; opened and closed when a slide ends (also when finished early).
    signal openingStarted()
    signal opened()
    signal closed()

    function open() {
        switch (Shell.showAction(opening.running, closing.running)) {
        case "finishCloseThenOpen":
            closing.complete();
            startOpening();
            break;
        case "finishOpen":
            opening.complete();
            break;
        default:
            startOpening();
        }
    }

    function close() {
        switch (Shell.closeAction(opening.running, closing.running)) {
        case "finishOpenThenClose":
            opening.complete();
            closing.restart();
            break;
        case "finishClose":
            closing.complete();
            break;
        default:
            closing.restart();
        }
    }

    function startOpening() {
        openingStarted();
        opening.restart();
    }

    visible: false

    NumberAnimation {
        id: opening
        target: slide.target
        property: slide.targetProperty
        from: slide.closedValue
        to: slide.openValue
        duration: slide.duration
        easing.type: slide.easingType
        onFinished: slide.opened()
    }

    NumberAnimation {
        id: closing
        target: slide.target
        property: slide.targetProperty
        from: slide.openValue
        to: slide.closedValue
        duration: slide.duration
        easing.type: slide.easingType
        onFinished: slide.closed()
    }
}
