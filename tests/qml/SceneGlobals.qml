import QtQuick
import "qrc:/modules/qml/js/strings.js" as Strings

// Stands in for the scene root in control tests: the global look-and-feel the
// controls bind to, with plain test pictures.
Item {
    property int globalSetting_size: 11
    property color globalSetting_color: "#FF00FFFF"
    property color globalSetting_color_enable: "#FFAAAAAA"
    property color globalSetting_color_disable: "#80FFFFFF"
    property int animation_speed: 800
    property var globalSetting_stringList: Strings.defaultStrings()
    property string globalSetting_fontFamily: "Arial"
    property int skin_No: 1

    property url sourceSlider: "image://test/141x21/#202830"
    property url sourceSliderFiller0: "image://test/20x19/#2A323D"
    property url sourceSliderFiller1: "image://test/20x19/#00E5FF"
    property url sourceCHK0: "image://test/15x15/#2A323D"
    property url sourceCHK1: "image://test/15x15/#00E5FF"
    property url sourceLine: "image://test/131x1/#2A323D"
    property url sourceFilelist: ""

    width: 600
    height: 600
}
