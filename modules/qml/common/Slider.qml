import QtQuick
import "../js/controls.js" as Controls

// The seven-step slider. While pressed it lights the steps up to the pointer;
// the release sets the index.
Image {
    id: slider

    property int minIndex: 0
    property int currentIndex: 7

    signal sliderClicked(int index)

    function setCurIndex(index) {
        currentIndex = index;
    }

    function getCurIndex() {
        return currentIndex;
    }

    readonly property int shownIndex: mouseArea.pressed
                                      ? Controls.sliderIndexAt(mouseArea.mouseX, minIndex)
                                      : currentIndex

    width: 141
    height: 21
    source: sourceSlider

    Repeater {
        model: Controls.sliderSteps
        Image {
            required property int index
            objectName: "segment" + (index + 1)
            x: 5 + index * 19
            y: 1
            source: Controls.segmentLit(index + 1, slider.shownIndex) ? sourceSliderFiller1
                                                                       : sourceSliderFiller0
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        onReleased: (mouse) => {
            slider.currentIndex = Controls.sliderIndexAt(mouse.x, slider.minIndex);
            slider.sliderClicked(slider.currentIndex);
        }
    }
}
