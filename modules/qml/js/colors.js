.pragma library
// Colour helpers shared by the pages that let the user pick a colour.

// The colour strip: eight equal bands, black → red → yellow → green → cyan →
// blue → magenta → white → black. The same stops draw the strip, so the
// colour picked is the colour under the pointer.
var stripStops = ["#000000", "#ff0000", "#ffff00", "#00ff00", "#00ffff",
                  "#0000ff", "#ff00ff", "#ffffff", "#000000"];
var stripBand = 0.125;

// The colour at position t along the strip (0 one end, 1 the other; clamped),
// as { r, g, b } in 0 … 255.
function stripColor(t) {
    var p = Math.min(Math.max(Number(t) || 0, 0), 1);
    var r = p / stripBand;
    var level = Math.floor(r);
    var v = Math.round((r - level) * 255);
    switch (level) {
    case 0: return { r: v, g: 0, b: 0 };
    case 1: return { r: 255, g: v, b: 0 };
    case 2: return { r: 255 - v, g: 255, b: 0 };
    case 3: return { r: 0, g: 255, b: v };
    case 4: return { r: 0, g: 255 - v, b: 255 };
    case 5: return { r: v, g: 0, b: 255 };
    case 6: return { r: 255, g: v, b: 255 };
    case 7: return { r: 255 - v, g: 255 - v, b: 255 - v };
    default: return { r: 0, g: 0, b: 0 };
    }
}

// Where a press x pixels from the strip's first pixel falls, for a strip
// `width` pixels long: its first pixel is 0, its last 1.
function stripPosition(x, width) {
    if (!(width > 1))
        return 0;
    return Math.min(Math.max(x / (width - 1), 0), 1);
}

// The colour under pixel x of a strip `width` pixels long.
function stripColorAt(x, width) {
    return stripColor(stripPosition(x, width));
}

function hex2(n) {
    var s = Math.round(Math.min(Math.max(n, 0), 255)).toString(16);
    return s.length < 2 ? "0" + s : s;
}

// "#AARRGGBB", the form a QML colour property takes.
function argb(alpha, r, g, b) {
    return "#" + hex2(alpha) + hex2(r) + hex2(g) + hex2(b);
}

// A colour channel typed or stored as text: a whole number 0 … 255, else null.
function channel(value) {
    var text = String(value).trim();
    if (!/^\d{1,3}$/.test(text))
        return null;
    var n = parseInt(text, 10);
    return n <= 255 ? n : null;
}
