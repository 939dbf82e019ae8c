import QtQuick
import QtTest
import "qrc:/modules/qml/js/colors.js" as Colors

// The shared colour helpers: the colour strip and colour texts.
TestCase {
    name: "Colors"

    function rgb(c) { return [c.r, c.g, c.b]; }

    // Positions along the strip and the colour the user picks there.
    function test_stripColour_data() {
        return [
            { tag: "start is black", t: 0, rgb: [0, 0, 0] },
            { tag: "half way to red", t: 0.0625, rgb: [128, 0, 0] },
            { tag: "one eighth is pure red", t: 0.125, rgb: [255, 0, 0] },
            { tag: "red to yellow", t: 0.1875, rgb: [255, 128, 0] },
            { tag: "yellow", t: 0.25, rgb: [255, 255, 0] },
            { tag: "green", t: 0.375, rgb: [0, 255, 0] },
            { tag: "middle is cyan", t: 0.5, rgb: [0, 255, 255] },
            { tag: "blue", t: 0.625, rgb: [0, 0, 255] },
            { tag: "magenta", t: 0.75, rgb: [255, 0, 255] },
            { tag: "magenta to white", t: 0.8125, rgb: [255, 128, 255] },
            { tag: "white", t: 0.875, rgb: [255, 255, 255] },
            { tag: "white to black", t: 0.9375, rgb: [127, 127, 127] },
            { tag: "end is black", t: 1, rgb: [0, 0, 0] },
            { tag: "below the start clamps", t: -0.3, rgb: [0, 0, 0] },
            { tag: "past the end clamps", t: 1.7, rgb: [0, 0, 0] },
            { tag: "not a number is the start", t: NaN, rgb: [0, 0, 0] },
        ];
    }

    function test_stripColour(data) {
        compare(rgb(Colors.stripColor(data.t)), data.rgb);
    }

    // Pixels of a strip 257 px long: the first is 0, the last 1.
    function test_stripPixels_data() {
        return [
            { tag: "first pixel", x: 0, width: 257, rgb: [0, 0, 0] },
            { tag: "pixel 32 of 257 is red", x: 32, width: 257, rgb: [255, 0, 0] },
            { tag: "centre pixel is cyan", x: 128, width: 257, rgb: [0, 255, 255] },
            { tag: "last pixel is black", x: 256, width: 257, rgb: [0, 0, 0] },
            { tag: "left of the strip", x: -5, width: 257, rgb: [0, 0, 0] },
            { tag: "right of the strip", x: 400, width: 257, rgb: [0, 0, 0] },
            { tag: "one pixel strip", x: 0, width: 1, rgb: [0, 0, 0] },
            { tag: "empty strip", x: 3, width: 0, rgb: [0, 0, 0] },
        ];
    }

    function test_stripPixels(data) {
        compare(rgb(Colors.stripColorAt(data.x, data.width)), data.rgb);
    }

    // Every picked colour is whole numbers within 0 … 255, wherever the press.
    function test_stripGivesOnlyValidChannels() {
        for (var x = -3; x <= 170; ++x) {
            var c = Colors.stripColorAt(x, 163);
            var channels = [c.r, c.g, c.b];
            for (var k = 0; k < 3; ++k)
                verify(Number.isInteger(channels[k]) && channels[k] >= 0 && channels[k] <= 255,
                       "x " + x + ": " + channels);
        }
    }

    // The drawn stops are the colours picked at their positions.
    function test_stripIsDrawnWithThePickedColours() {
        compare(Colors.stripStops.length, 9);
        for (var i = 0; i < Colors.stripStops.length; ++i) {
            var c = Colors.stripColor(i / 8);
            verify(Qt.colorEqual(Colors.stripStops[i], Qt.rgba(c.r / 255, c.g / 255, c.b / 255, 1)),
                   "stop " + i);
        }
    }

    function test_argbText_data() {
        return [
            { tag: "opaque cyan", a: 255, r: 0, g: 255, b: 255, text: "#ff00ffff" },
            { tag: "dim white", a: 45, r: 255, g: 255, b: 255, text: "#2dffffff" },
            { tag: "out of range clamps", a: 300, r: -4, g: 16, b: 1, text: "#ff001001" },
        ];
    }

    function test_argbText(data) {
        compare(Colors.argb(data.a, data.r, data.g, data.b), data.text);
    }

    function test_channelText_data() {
        return [
            { tag: "zero", value: "0", channel: 0 },
            { tag: "top", value: "255", channel: 255 },
            { tag: "leading zeros", value: "007", channel: 7 },
            { tag: "spaces", value: " 12 ", channel: 12 },
            { tag: "a number", value: 200, channel: 200 },
            { tag: "too big", value: "256", channel: null },
            { tag: "four digits", value: "0255", channel: null },
            { tag: "negative", value: "-1", channel: null },
            { tag: "fraction", value: "12.5", channel: null },
            { tag: "empty", value: "", channel: null },
            { tag: "word", value: "red", channel: null },
            { tag: "undefined", value: undefined, channel: null },
        ];
    }

    function test_channelText(data) {
        compare(Colors.channel(data.value), data.channel);
    }
}
