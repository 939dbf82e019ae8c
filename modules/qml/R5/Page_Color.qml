import QtQuick

// Colour page: only its frame so far.
Item {
    id: pageColor

    property bool isBuilt: false

    function initUI(isFirst, _HWDef) {
        if (isFirst === true)
            isBuilt = true;
        console.log("Page_Color.initUI(" + (isFirst === true) + ", "
                    + (_HWDef ? _HWDef.length : "none") + "): content not built yet");
    }

    function translateStrings() {
        console.log("Page_Color.translateStrings: content not built yet");
    }

    function playEffect(isOn) {
        console.log("Page_Color.playEffect(" + isOn + "): content not built yet");
    }

    function detectKeyboard(isDown, usbCode) {
        console.log("Page_Color.detectKeyboard(" + isDown + ", " + usbCode + "): content not built yet");
    }

    width: 759
    height: 442

    // The preview follows the page's visibility once the page is built.
    onVisibleChanged: if (isBuilt) playEffect(visible)

    Image {
        source: sourceFnColorBackground
    }
}
