import QtQuick
import "../js/shell.js" as Shell

// One key of the lighting drawing: its cap, and its frame while the painting
// rectangle touches it. The label, lit or dark, is the preview's to draw.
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

    property bool isSelect: false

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

    Image {
        objectName: "frame"
        anchors.fill: parent
        visible: key.keyType > 0 && key.isSelect
        source: key.keyType > 0 ? key.picture(true) : ""
    }
}
