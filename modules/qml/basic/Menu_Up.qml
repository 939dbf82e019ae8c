import QtQuick
import "../common"

// The upper bar: the settings button on the left, the close button on the
// right. While the settings panel is open the bar is dimmed and its close
// button ignores clicks; the settings button stays usable so that the panel
// can be closed again without applying.
Item {
    id: menuUp

    property bool isGlobalSettingSelect: false

    signal btnClicked(int btnIndex)

    width: 1000
    height: 52

    Image {
        id: container
        source: sourceListUpContainer
        opacity: menuUp.isGlobalSettingSelect ? 0.2 : 1.0
    }

    Image {
        id: settingsButton
        objectName: "settingsButton"
        x: 16
        y: 5
        width: 22
        height: 22
        source: (menuUp.isGlobalSettingSelect || settingsMouse.containsMouse) ? sourceAS1 : sourceAS0

        MouseArea {
            id: settingsMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                ui_View.playMedia_Index(0x02);
                menuUp.btnClicked(0);
            }
        }
    }

    Button_2state {
        id: closeButton
        objectName: "closeButton"
        x: menuUp.width - 16 - width
        y: 5
        width: 22
        height: 22
        enabled: !menuUp.isGlobalSettingSelect
        source0: sourceAM0
        source1: sourceAM1
        onClicked: menuUp.btnClicked(1)
    }
}
