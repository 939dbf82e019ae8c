import QtQuick
import "../js/strings.js" as Strings

// The global settings panel. It owns the look-and-feel values that the root
// publishes to every page; its controls are not built yet, so for now it keeps
// the defaults.
Item {
    id: pageGlobalsetting

    property int _Size: 11
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: 800
    property int skin_No: 1
    property bool isCustomBackground: false
    property string _FontFamily: "Arial"
    property var _StringList: Strings.defaultStrings()
    property string _Url: "https://support.r5studio.example/"

    function initUI() {
        // Until the page's controls exist, at least honour the stored sound
        // choice (position 2: 0 on, 1 off), so a user who turned sound off
        // is not greeted by it.
        var config = ui_View.loadApConfig();
        if (config.length > 2)
            ui_View.setEnableAudio(Number(config[2]) === 0);
        console.log("Page_Globalsetting.initUI: content not built yet");
    }

    function translateStrings() {
        console.log("Page_Globalsetting.translateStrings: content not built yet");
    }

    width: 340
    height: 420

    Image {
        source: sourceGlobalsettingBackground
    }
}
