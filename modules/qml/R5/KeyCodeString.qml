import QtQuick
import "../js/keycodes.js" as KeyCodes

// The key-name dictionary: USB code <-> key name, default code <-> matrix
// position, and the fixed mouse button names. Built once at start by initUI.
QtObject {
    id: keyCodeString

    property var keycode2str: KeyCodes.emptyMap()
    property var str2keycode: KeyCodes.emptyMap()
    property var keycode2matrix: KeyCodes.emptyMap()
    property var matrix2keycode: KeyCodes.emptyMap()
    readonly property var mouseMaps: KeyCodes.buildMouseMaps()
    readonly property var mousecode2str: mouseMaps.code2str
    readonly property var str2mousecode: mouseMaps.str2code

    function initUI(_HWDef, _UsbStr, _UsbCode) {
        var names = KeyCodes.buildCodeMaps(_UsbStr, _UsbCode);
        keycode2str = names.code2str;
        str2keycode = names.str2code;
        if (_HWDef && _HWDef.length > 0) {
            var positions = KeyCodes.buildMatrixMaps(_HWDef);
            keycode2matrix = positions.code2matrix;
            matrix2keycode = positions.matrix2code;
        }
    }

    function keycodeTostr(keycode) {
        return KeyCodes.lookup(keycode2str, Number(keycode));
    }

    function strTokeycode(str) {
        return KeyCodes.lookup(str2keycode, str);
    }

    function keycodeTomatrix(keycode) {
        return KeyCodes.lookup(keycode2matrix, Number(keycode));
    }

    function matrixTokeycode(matrix) {
        return KeyCodes.lookup(matrix2keycode, Number(matrix));
    }

    function mousecodeTostr(mousecode) {
        return KeyCodes.lookup(mousecode2str, Number(mousecode));
    }

    function strTomousecode(str) {
        return KeyCodes.lookup(str2mousecode, str);
    }

    function logByte(intByte) {
        return KeyCodes.logByte(intByte);
    }
}
