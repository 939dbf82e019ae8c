import QtQuick
import "../js/strings.js" as Strings

// The lower bar: "ALL RESET" and "ALL SAVE". Each locks the interface for the
// time the pages need, then tells the pages.
Item {
    id: menuDown

    signal btnTotalResetClicked()
    signal btnTotalApplyClicked()

    // Pictures follow skin_No by binding; nothing to re-point here.
    function setSkin() {
    }

    function initUI() {
        keyboardStatus.refresh();
    }

    width: 1000
    height: 50

    Image {
        source: sourceListDnContainer
    }

    Text {
        id: resetLabel
        objectName: "resetButton"
        x: 350
        anchors.verticalCenter: parent.verticalCenter
        text: globalSetting_stringList[Strings.S.ALL_RESET]
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: resetMouse.containsMouse ? globalSetting_color : globalSetting_color_enable

        MouseArea {
            id: resetMouse
            anchors.fill: parent
            anchors.margins: -4
            hoverEnabled: true
            onClicked: {
                mainIten.setProtectUI(800);
                menuDown.btnTotalResetClicked();
            }
        }
    }

    Text {
        id: applyLabel
        objectName: "applyButton"
        x: resetLabel.x + resetLabel.width + 35
        anchors.verticalCenter: parent.verticalCenter
        text: globalSetting_stringList[Strings.S.ALL_SAVE]
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: applyMouse.containsMouse ? globalSetting_color : globalSetting_color_enable

        MouseArea {
            id: applyMouse
            anchors.fill: parent
            anchors.margins: -4
            hoverEnabled: true
            onClicked: {
                mainIten.setProtectUI(2000);
                menuDown.btnTotalApplyClicked();
            }
        }
    }

    KeyboardStatus {
        id: keyboardStatus
        objectName: "keyboardStatus"
        x: applyLabel.x + applyLabel.width + 40
        width: menuDown.width - x - 32
        height: menuDown.height
    }
}
