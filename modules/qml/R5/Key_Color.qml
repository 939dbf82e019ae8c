import QtQuick
import "../js/shell.js" as Shell

// One key of the lighting drawing: its place, and its frame while the
// painting rectangle touches it. The caps of all keys are one picture under
// the keys (KeyCaps); the label, lit or dark, is the preview's to draw.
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

    function framePicture() {
        return Shell.picture(skin_No, "model_kb", "k" + keyType + "-1.png");
    }

    objectName: "colorKey" + matrix
    x: keyX
    y: keyY
    width: keyWidth
    height: keyHeight

    Image {
        objectName: "frame"
        anchors.fill: parent
        visible: key.keyType > 0 && key.isSelect
        source: key.keyType > 0 ? key.framePicture() : ""
    }
}
