import QtQuick

// A picture decoded the first time it shows, then kept. The pages are all
// built at start but one shows; their backgrounds are the scene's largest
// pictures, and each hidden page would otherwise hold its decoded copy.
// `visible` is the effective visibility: false while any parent is hidden.
Image {
    property url picture
    property bool shown: visible

    onVisibleChanged: if (visible) shown = true
    source: shown ? picture : ""
}
