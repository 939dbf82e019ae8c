import QtQuick

// "LOADING ......", pulsing while shown.
Item {
    id: busy

    width: label.implicitWidth
    height: label.implicitHeight

    Text {
        id: label
        text: "LOADING ......"
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color

        SequentialAnimation on opacity {
            running: busy.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }
}
