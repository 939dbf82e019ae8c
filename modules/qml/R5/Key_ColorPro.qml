import QtQuick

// A key of the lighting drawing under the live preview. Its light is the
// preview's: the preview draws the labels of a whole row at once, so a tick
// does no work in the key items.
Key_Color {
    id: keyPro

    // The preview that lights the key; given by the drawing.
    property var preview: null

    // The key's light now: { red, green, blue, opacity }, each 0 … 255.
    function light() {
        return preview ? preview.lightAt(keyPro.matrix) : { red: 0, green: 0, blue: 0, opacity: 0 };
    }
}
