import QtQuick
import "../js/colors.js" as Colors

// The colour strip in its well: black → red → yellow → green → cyan → blue →
// magenta → white → black from left to right. A press or a drag picks the
// colour under the pointer; a drag past either end keeps the end's colour.
Item {
    id: colorStrip

    // Emitted with whole channels 0 … 255.
    signal colorPicked(int r, int g, int b)

    // The strip itself; its width is best 8 k + 1 px, so that every stop
    // falls on a whole pixel.
    property alias stripWidth: strip.width
    property alias stripHeight: strip.height
    // The strip's object name, for tests that press on it.
    property alias stripName: strip.objectName

    width: strip.width + 4
    height: strip.height + 4

    Image {
        anchors.fill: parent
        source: sourcePalette
    }

    Rectangle {
        id: strip
        objectName: "strip"
        x: 2
        y: 2
        width: 161
        height: 14

        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0 / 8; color: Colors.stripStops[0] }
            GradientStop { position: 1 / 8; color: Colors.stripStops[1] }
            GradientStop { position: 2 / 8; color: Colors.stripStops[2] }
            GradientStop { position: 3 / 8; color: Colors.stripStops[3] }
            GradientStop { position: 4 / 8; color: Colors.stripStops[4] }
            GradientStop { position: 5 / 8; color: Colors.stripStops[5] }
            GradientStop { position: 6 / 8; color: Colors.stripStops[6] }
            GradientStop { position: 7 / 8; color: Colors.stripStops[7] }
            GradientStop { position: 8 / 8; color: Colors.stripStops[8] }
        }

        MouseArea {
            anchors.fill: parent
            function pick(x) {
                var c = Colors.stripColorAt(x, strip.width);
                colorStrip.colorPicked(c.r, c.g, c.b);
            }
            onPressed: (mouse) => pick(mouse.x)
            onPositionChanged: (mouse) => pick(mouse.x)
        }
    }
}
