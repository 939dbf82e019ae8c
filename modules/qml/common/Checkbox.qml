import QtQuick

// A check box picture with its label to the right.
Item {
    id: checkbox

    property bool isSelect: false
    property string chkStr: ""
    // Show the ticked picture while hovered too.
    property bool lightOnHover: false

    signal clicked(bool select)

    width: label.x + label.implicitWidth
    height: Math.max(box.height, label.implicitHeight)
    opacity: (mouseArea.pressed || !enabled) ? 0.2 : 1.0

    Image {
        id: box
        anchors.verticalCenter: parent.verticalCenter
        source: (checkbox.isSelect || (checkbox.lightOnHover && mouseArea.containsMouse))
                ? sourceCHK1 : sourceCHK0
    }

    Text {
        id: label
        x: box.width + 5
        anchors.verticalCenter: parent.verticalCenter
        text: checkbox.chkStr
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: checkbox.lightOnHover
        onClicked: {
            ui_View.playMedia_Index(0x04);
            checkbox.isSelect = !checkbox.isSelect;
            checkbox.clicked(checkbox.isSelect);
        }
    }
}
