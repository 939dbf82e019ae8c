import QtQuick
import "../js/keydefine.js" as KeyDefine
import "../js/shell.js" as Shell

// One key of the keyboard picture: its cap, its label, and a frame while it
// is hovered, selected or changed. Its size comes from its keyType, so a
// missing picture leaves it clickable.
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

    // Set by the keyboard that holds it.
    property int keyCode: keyCode_Default
    property bool isSelect: false
    property bool isAssignable: true
    readonly property bool isDefault: keyCode === keyCode_Default
    readonly property bool hovered: mouse.containsMouse

    // Pointer positions in the key's coordinates.
    signal keyPressed(real px, real py)
    signal keyDragged(real px, real py)
    signal keyReleased(real px, real py)
    signal keyClicked()

    function picture(frame) {
        return Shell.picture(skin_No, "model_kb", "k" + keyType + "-" + (frame ? 1 : 0) + ".png");
    }

    objectName: "key" + matrix
    x: keyX
    y: keyY
    width: keyWidth
    height: keyHeight
    enabled: isAssignable
    // A key that cannot be assigned is drawn, but dimmed.
    opacity: isAssignable ? 1.0 : 0.45

    Image {
        anchors.fill: parent
        visible: key.keyType > 0
        source: key.keyType > 0 ? key.picture(false) : ""
    }

    Text {
        anchors.fill: parent
        anchors.margins: 3
        anchors.bottomMargin: 5
        visible: key.keyType > 0
        text: key.name
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // Long labels shrink to fit their cap.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 7
        font.family: globalSetting_fontFamily
        font.pixelSize: 11
        font.bold: true
        color: key.isDefault ? globalSetting_color_enable : globalSetting_color
    }

    Image {
        objectName: "frame"
        anchors.fill: parent
        visible: key.keyType > 0 && (key.hovered || key.isSelect || !key.isDefault)
        opacity: (key.hovered || key.isSelect) ? 1.0 : 0.5
        source: key.keyType > 0 ? key.picture(true) : ""
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onPressed: (m) => key.keyPressed(m.x, m.y)
        onPositionChanged: (m) => { if (pressed) key.keyDragged(m.x, m.y); }
        onReleased: (m) => key.keyReleased(m.x, m.y)
        onClicked: key.keyClicked()
    }
}
