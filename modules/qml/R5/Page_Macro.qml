import QtQuick

// Macro page: only its frame so far.
Item {
    id: pageMacro

    function initUI() {
        console.log("Page_Macro.initUI: content not built yet");
    }

    function translateStrings() {
        console.log("Page_Macro.translateStrings: content not built yet");
    }

    function detectKeyboard(isDown, usbCode) {
        console.log("Page_Macro.detectKeyboard(" + isDown + ", " + usbCode + "): content not built yet");
    }

    width: 759
    height: 396

    Image {
        source: sourceFnCommonBackground
    }
}
