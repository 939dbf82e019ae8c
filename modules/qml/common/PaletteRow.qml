import QtQuick
import "../js/lighting.js" as Lighting

// The seven palette swatches and the LOOP choice in a row; the chosen one is
// ringed (unless showChoice is false). A click emits slotClicked with the
// slot, 7 for LOOP.
Row {
    id: paletteRow

    // 21 values: red, green, blue of each slot.
    property var palette: []
    property int selectedSlot: 0
    property bool showChoice: true
    // Names the cells "<cellPrefix><slot>" and "<cellPrefix>Loop".
    property string cellPrefix: "slot"

    signal slotClicked(int slot)

    spacing: 5

    Repeater {
        model: Lighting.slotCount

        Item {
            id: swatch
            required property int index
            readonly property var rgb: Lighting.slotColor(paletteRow.palette, index)
            objectName: paletteRow.cellPrefix + index
            width: 23
            height: 23

            Rectangle {
                x: 2
                y: 2
                width: 19
                height: 19
                color: swatch.rgb ? Qt.rgba(swatch.rgb.r / 255, swatch.rgb.g / 255, swatch.rgb.b / 255, 1)
                                  : "black"
                border.width: slotMouse.containsMouse ? 1 : 0
                border.color: globalSetting_color
            }

            Image {
                anchors.fill: parent
                visible: paletteRow.showChoice && paletteRow.selectedSlot === swatch.index
                source: sourcePaletteIndex
            }

            MouseArea {
                id: slotMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: paletteRow.slotClicked(swatch.index)
            }
        }
    }

    Item {
        id: loopCell
        readonly property bool chosen: paletteRow.showChoice && paletteRow.selectedSlot === Lighting.LOOP
        objectName: paletteRow.cellPrefix + "Loop"
        width: loopText.implicitWidth + 12
        height: 23

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            color: "transparent"
            border.width: 1
            border.color: loopText.color
            opacity: loopCell.chosen ? 1.0 : 0.5
        }

        Text {
            id: loopText
            anchors.centerIn: parent
            text: globalSetting_stringList[Lighting.loopString]
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            font.bold: true
            color: loopCell.chosen || loopMouse.containsMouse ? globalSetting_color : globalSetting_color_enable
        }

        MouseArea {
            id: loopMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: paletteRow.slotClicked(Lighting.LOOP)
        }
    }
}
