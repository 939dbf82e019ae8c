import QtQuick

// The direction control: two halves, "◄" (left, index 2) and "►" (right,
// index 1); the chosen half is lit. A click chooses its half and emits
// wheelClicked, also when the half was already chosen (the owner replays
// what the direction drives).
Image {
    id: steeringWheel

    property int currentIndex: 1

    signal wheelClicked(int index)

    function setCurIndex(index) {
        currentIndex = index === 2 ? 2 : 1;
    }

    function getCurIndex() {
        return currentIndex;
    }

    width: 141
    height: 21
    source: sourceSlider
    opacity: enabled ? 1.0 : 0.2

    Repeater {
        // Left half first: index 2, then 1.
        model: [2, 1]

        Item {
            id: half
            required property int modelData
            required property int index
            readonly property bool chosen: steeringWheel.currentIndex === modelData
            objectName: modelData === 2 ? "wheelLeft" : "wheelRight"
            x: index * steeringWheel.width / 2
            width: steeringWheel.width / 2
            height: steeringWheel.height

            Image {
                x: (half.width - width) / 2
                y: 1
                width: half.width - 12
                height: steeringWheel.height - 2
                visible: half.chosen
                source: sourceSliderFiller1
            }

            Text {
                anchors.centerIn: parent
                text: half.modelData === 2 ? "◄" : "►"
                font.family: "Arial"
                font.pixelSize: globalSetting_size
                font.bold: true
                color: (half.chosen || halfMouse.containsMouse) ? globalSetting_color
                                                                : globalSetting_color_enable
            }

            MouseArea {
                id: halfMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    ui_View.playMedia_Index(0x04);
                    steeringWheel.currentIndex = half.modelData;
                    steeringWheel.wheelClicked(steeringWheel.currentIndex);
                }
            }
        }
    }
}
