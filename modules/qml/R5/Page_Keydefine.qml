import QtQuick

// Key assignment page: only its frame so far.
Item {
    id: pageKeydefine

    function initUI(isFirst, _HWDef) {
        console.log("Page_Keydefine.initUI(" + (isFirst === true) + ", "
                    + (_HWDef ? _HWDef.length : "none") + "): content not built yet");
    }

    function translateStrings() {
        console.log("Page_Keydefine.translateStrings: content not built yet");
    }

    function keyCodeToUI(keyCode) {
        console.log("Page_Keydefine.keyCodeToUI(" + keyCode + "): content not built yet");
    }

    width: 759
    height: 442

    Image {
        source: sourceFnKeydefineBackground
    }
}
