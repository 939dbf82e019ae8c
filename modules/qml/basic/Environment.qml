import QtQuick

// The window body: background picture (the user's own when chosen) under the
// skin's frame.
Item {
    width: 1000
    height: 600

    Image {
        id: background
        // The user's picture that could not be loaded; the skin's shows instead.
        property url failedCustom: ""
        readonly property bool showCustom: isCustomBackground && String(sourceCustomBackground) !== ""
                                           && String(sourceCustomBackground) !== String(failedCustom)
        objectName: "background"
        anchors.fill: parent
        asynchronous: true
        source: showCustom ? sourceCustomBackground : sourceBackground
        // Marked after the source has settled: a file that is missing fails
        // while the source is being set.
        function markFailedCustom() {
            if (status === Image.Error && showCustom)
                failedCustom = sourceCustomBackground;
        }
        onStatusChanged: {
            if (status === Image.Error && showCustom)
                Qt.callLater(markFailedCustom);
        }
    }

    // The skin's frame is a nine-patch: its corners as drawn, the middle row
    // and column stretched along the edges.
    BorderImage {
        objectName: "frame"
        anchors.fill: parent
        border { left: 96; top: 96; right: 96; bottom: 96 }
        source: sourceFrameBackground
    }
}
