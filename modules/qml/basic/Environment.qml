import QtQuick

// The window body: background picture (the user's own when chosen) under the
// skin's frame.
Item {
    width: 1000
    height: 600

    Image {
        objectName: "background"
        anchors.fill: parent
        source: isCustomBackground ? sourceCustomBackground : sourceBackground
    }

    Image {
        objectName: "frame"
        anchors.fill: parent
        source: sourceFrameBackground
    }
}
