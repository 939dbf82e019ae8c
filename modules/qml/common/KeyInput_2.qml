import QtQuick
import "../js/macro.js" as Macro

// The macro page's key field: a click arms it, and it takes the next key
// event, press or release, from the owner's detectKeyboard.
Rectangle {
    id: keyInput

    property bool isSelect: false
    property int tmpKeycodeUSB: 0
    property string tmpKeyString: ""
    property alias text: label.text

    signal inputComplete(int usbCode)

    function detectKeyboard(isDown, usbCode) {
        if (!isSelect)
            return;
        setKeycodeUSB(usbCode);
        inputComplete(usbCode);
    }

    // A code without a key name empties the field.
    function setKeycodeUSB(keycode) {
        isSelect = false;
        var name = keycode < 0 ? undefined : _KeyCodeString.keycodeTostr(keycode);
        if (name === undefined) {
            clear();
            return;
        }
        tmpKeycodeUSB = keycode;
        tmpKeyString = name;
    }

    function clear() {
        tmpKeycodeUSB = 0;
        tmpKeyString = "";
    }

    width: 151
    height: 23
    color: "black"

    Image {
        anchors.fill: parent
        source: sourceSlider
    }

    Text {
        id: label
        objectName: "keyLabel"
        anchors.centerIn: parent
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: Macro.keyFieldText(keyInput.tmpKeycodeUSB, keyInput.tmpKeyString)
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: (keyInput.isSelect || mouseArea.containsMouse) ? globalSetting_color
                                                              : globalSetting_color_enable
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            keyInput.clear();
            keyInput.isSelect = !keyInput.isSelect;
        }
    }
}
