import QtQuick
import "../js/shell.js" as Shell

// One key of the lighting drawing: its cap, its label lit in the key's light
// colour, and its frame while the painting rectangle touches it.
Item {
    id: key

    required property int index
    required property int keyX
    required property int keyY
    required property int keyType
    required property string name
    required property int matrix
    required property int keyCode_Default
    required property int keyWidth
    required property int keyHeight

    // The light on the key: colour and opacity (0 … 255), set by the drawing.
    property int red: 0
    property int green: 0
    property int blue: 0
    property int alpha: 0
    property bool isSelect: false

    function setLight(r, g, b, a) {
        red = r;
        green = g;
        blue = b;
        alpha = a;
    }

    function picture(frame) {
        return Shell.picture(skin_No, "model_kb", "k" + keyType + "-" + (frame ? 1 : 0) + ".png");
    }

    objectName: "colorKey" + matrix
    x: keyX
    y: keyY
    width: keyWidth
    height: keyHeight

    Image {
        anchors.fill: parent
        visible: key.keyType > 0
        source: key.keyType > 0 ? key.picture(false) : ""
    }

    // The light under the cap's label, so that dark colours still show.
    Rectangle {
        objectName: "glow"
        anchors.fill: parent
        anchors.margins: 3
        anchors.bottomMargin: 5
        radius: 3
        visible: key.keyType > 0
        color: Qt.rgba(key.red / 255, key.green / 255, key.blue / 255, 1)
        opacity: key.alpha / 255 * 0.28
    }

    // The printed legend, seen faintly when the key is not lit.
    Text {
        anchors.fill: parent
        anchors.margins: 3
        anchors.bottomMargin: 5
        visible: key.keyType > 0
        text: key.name
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 7
        font.family: globalSetting_fontFamily
        font.pixelSize: 11
        font.bold: true
        color: globalSetting_color_enable
        opacity: 0.3 * (1 - key.alpha / 255)
    }

    Text {
        objectName: "label"
        anchors.fill: parent
        anchors.margins: 3
        anchors.bottomMargin: 5
        visible: key.keyType > 0
        text: key.name
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 7
        font.family: globalSetting_fontFamily
        font.pixelSize: 11
        font.bold: true
        color: Qt.rgba(key.red / 255, key.green / 255, key.blue / 255, 1)
        opacity: key.alpha / 255
    }

    Image {
        objectName: "frame"
        anchors.fill: parent
        visible: key.keyType > 0 && key.isSelect
        source: key.keyType > 0 ? key.picture(true) : ""
    }
}
