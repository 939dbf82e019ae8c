// A stand-in scene with the root functions the program calls; it records
// every call so the tests can see what arrived, in which order.
import QtQuick

Item {
    id: mainIten
    width: 1000
    height: 600

    property var calls: []
    property int protectMs: -1
    property var lastKey: []
    property var lastMouse: []

    function record(name) { calls = calls.concat([name]) }

    function initUI() { record("initUI") }
    function zzzTavrin() { record("zzzTavrin") }
    function run() { record("run") }
    function setProtectUI(ms) { protectMs = ms; record("setProtectUI") }
    function detectKeyboard(isDown, usbCode) { lastKey = [isDown, usbCode]; record("detectKeyboard") }
    function detectMouse(isDown, code, x, y) { lastMouse = [isDown, code, x, y]; record("detectMouse") }
}
