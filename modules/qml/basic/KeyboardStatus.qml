import QtQuick
import "../js/strings.js" as Strings
import "../js/shell.js" as Shell

// The keyboard's connection, right-aligned in the lower bar: product name and
// firmware version when connected, that none is connected, or that it is
// there but may not be opened, with the fix. Follows hot-plug through the
// bridge's change signal.
Item {
    id: keyboardStatus

    // Read from the bridge at initUI and at every change of the keyboard's
    // state; the firmware version is asked of the keyboard only then.
    property var keyboardState: undefined
    property string name: ""
    property string firmware: ""
    readonly property var status: Shell.keyboardStatus(keyboardState, name, firmware, {
        firmware: globalSetting_stringList[Strings.S.KEYBOARD_FIRMWARE],
        none: globalSetting_stringList[Strings.S.NO_KEYBOARD],
        notPermitted: globalSetting_stringList[Strings.S.KEYBOARD_NOT_PERMITTED],
        fix: globalSetting_stringList[Strings.S.KEYBOARD_PERMISSION_FIX],
    })

    function refresh() {
        keyboardState = ui_View.keyboardState;
        name = ui_View.keyboardName || "";
        firmware = keyboardState === Shell.keyboardConnected ? String(ui_View.ui_80H_GetFWVersion() || "") : "";
    }

    visible: status.visible

    Connections {
        // The bridge is published only once the scene is built.
        target: typeof ui_View !== "undefined" ? ui_View : null
        ignoreUnknownSignals: true
        // The state changes in the middle of a device check, which holds the
        // keyboard: ask for the firmware once the check is over.
        function onKeyboardStateChanged() { Qt.callLater(keyboardStatus.refresh); }
    }

    // Filled accent: connected; a ring: absent (idle colour) or refused (accent).
    Rectangle {
        id: mark
        objectName: "keyboardMark"
        anchors.right: lines.left
        anchors.rightMargin: 8
        anchors.verticalCenter: lines.verticalCenter
        width: 8
        height: 8
        radius: 4
        color: keyboardStatus.status.kind === "connected" ? Shell.colours(skin_No).accent : "transparent"
        border.width: keyboardStatus.status.kind === "connected" ? 0 : 1.5
        border.color: keyboardStatus.status.kind === "absent" ? globalSetting_color_enable
                                                              : Shell.colours(skin_No).accent
    }

    Column {
        id: lines
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        // As wide as its longer line, so the mark sits beside the text.
        width: Math.min(parent.width - mark.width - 8,
                        Math.max(statusText.implicitWidth, detailText.visible ? detailText.implicitWidth : 0))
        spacing: 1

        Text {
            id: statusText
            objectName: "keyboardStatusText"
            width: lines.width
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            text: keyboardStatus.status.text
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            font.bold: true
            color: keyboardStatus.status.kind === "connected" ? globalSetting_color_enable
                                                                : globalSetting_color
        }

        Text {
            id: detailText
            objectName: "keyboardStatusDetail"
            width: lines.width
            visible: text !== ""
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 7
            text: keyboardStatus.status.detail
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size - 1
            color: globalSetting_color_enable
        }
    }
}
