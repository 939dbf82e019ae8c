import QtQuick

// A picture button: source1 while enabled and hovered, else source0.
Image {
    id: button

    property url source0
    property url source1
    property alias mouse: mouseArea

    signal clicked()

    source: (enabled && mouseArea.containsMouse) ? source1 : source0
    opacity: (mouseArea.pressed || !enabled) ? 0.2 : 1.0

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            ui_View.playMedia_Index(0x04);
            button.clicked();
        }
    }
}
