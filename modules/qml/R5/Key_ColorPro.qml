import QtQuick

// A key of the lighting drawing as the preview drives it: it takes its
// colour from a list of three values per matrix position (red, green, blue
// of position m at 3m, 3m + 1, 3m + 2) and the opacity handed with it.
Key_Color {
    id: keyPro

    function pictureChged(colours, a) {
        var m = keyPro.matrix;
        if (m < 0 || !colours || 3 * m + 2 >= colours.length) {
            setLight(0, 0, 0, 0);
            return;
        }
        setLight(colours[3 * m], colours[3 * m + 1], colours[3 * m + 2], a);
    }
}
