import QtQuick
import "../js/keydefine.js" as KeyDefine

// The key box: shows the name of one USB key code. A key dropped on it is
// its new content; a click empties it (clearKey).
Item {
    id: keyInput

    // The key-name dictionary (keycodeTostr).
    property var keyNames: null
    property int keycodeUSB: -1
    property string keyname: ""
    property string keynameDefault: KeyDefine.emptyKeyText
    property string keycancel: KeyDefine.cancelKeyText
    // A dragged key is over the box.
    property bool isIn: false
    readonly property bool hovered: mouse.containsMouse

    signal clearKey()

    // A code the dictionary has no name for empties the box.
    function setKeycodeUSB(keycode) {
        var name = (keyNames && keycode >= 0) ? keyNames.keycodeTostr(keycode) : undefined;
        if (name === undefined || name === null) {
            keycodeUSB = -1;
            keyname = "";
        } else {
            keycodeUSB = keycode;
            keyname = String(name);
        }
    }

    function shownText() {
        if (mouse.containsMouse)
            return keycancel;
        return keycodeUSB < 0 ? keynameDefault : keyname;
    }

    width: 141
    height: 21

    Rectangle {
        anchors.fill: parent
        color: "black"
        border.width: 1
        border.color: (keyInput.hovered || keyInput.isIn) ? globalSetting_color : globalSetting_color_enable
    }

    Text {
        objectName: "keyText"
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: keyInput.shownText()
        font.family: "Arial"
        font.pixelSize: 10
        font.bold: true
        color: (keyInput.hovered || keyInput.isIn) ? globalSetting_color : globalSetting_color_enable
        opacity: mouse.pressed ? 0.5 : 1.0
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            keyInput.setKeycodeUSB(-1);
            keyInput.clearKey();
        }
    }
}
