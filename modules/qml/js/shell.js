.pragma library
// Pure helpers of the window frame: picture addresses, profile labels, the
// profile context menu's place and the decisions of the page and panel slides.

// Pictures are files beside the program, relative to the working directory,
// so that changing the skin number swaps every picture.
function picture(skinNo, dir, file) {
    return "file:modules/img/skin" + skinNo + "/" + (dir ? dir + "/" : "") + file;
}

// "P01" … "P10": the profile number counted from 1, two digits.
function profileLabel(index) {
    var n = index + 1;
    return "P" + (n < 10 ? "0" : "") + n;
}

// Profile buttons are 26 px apart and start 85 px down the profile menu, so the
// menu's top right corner lands on the pointer.
var profileRowHeight = 26;
var profileListTop = 85;

function contextMenuPos(profileIndex, pointerX, pointerY, menuWidth) {
    return { x: pointerX - menuWidth,
             y: profileIndex * profileRowHeight + pointerY + profileListTop };
}

// Colours of the skins' surfaces, for what the scene draws itself (menus
// that need a backing). Skins without their own colours take skin 1's.
var skinColours = {
    1: { accent: "#00E5FF", accentDim: "#0A7C8C", panel: "#161B22", line: "#2A323D" },
    2: { accent: "#FFB000", accentDim: "#8C6100", panel: "#1B1612", line: "#3A3029" },
};

function colours(skinNo) {
    return skinColours[skinNo] || skinColours[1];
}

// "#RRGGBB" at an opacity from 0 to 1, as "#AARRGGBB".
function withAlpha(hex, alpha) {
    var a = Math.round(Math.min(Math.max(Number(alpha) || 0, 0), 1) * 255);
    return "#" + (a < 16 ? "0" : "") + a.toString(16).toUpperCase() + String(hex).slice(1);
}

// A context menu entry is as wide as the widest label plus its margins, and
// never narrower or lower than the 45 x 20 the menu was drawn for.
var contextEntryMinWidth = 45;
var contextEntryMinHeight = 20;
var contextEntryMargin = 8;

function contextEntrySize(labelWidths, lineHeight) {
    var widest = 0;
    for (var i = 0; i < labelWidths.length; ++i)
        widest = Math.max(widest, Math.ceil(Number(labelWidths[i]) || 0));
    return { width: Math.max(contextEntryMinWidth, widest + 2 * contextEntryMargin),
             height: Math.max(contextEntryMinHeight, Math.ceil(Number(lineHeight) || 0) + 4) };
}

// What the page area does when asked to show `index`, given its two slides
// and the index the out slide carries (the page now showing, -1 for none).
//   "finishOut": hand the index to the running out slide and finish it
//   "finishIn":  show the index at once and finish the running in slide
//   "slideOut":  slide out; the out slide then shows the index (if any)
//   "slideIn":   nothing shows: show the index and slide in
function pageShowAction(outRunning, inRunning, index, outIndex) {
    if (outRunning)
        return "finishOut";
    if (inRunning)
        return "finishIn";
    if (index < 0)
        return "slideOut";
    if (outIndex < 0)
        return "slideIn";
    return "slideOut";
}

// Opening and closing of anything with an opening and a closing slide (the
// settings panel, the drop-down lists). A second request while a slide runs
// finishes that slide instead of starting another.
//   showAction: "finishCloseThenOpen" | "finishOpen" | "open"
//   closeAction: "finishOpenThenClose" | "finishClose" | "close"
function showAction(openingRunning, closingRunning) {
    if (closingRunning)
        return "finishCloseThenOpen";
    if (openingRunning)
        return "finishOpen";
    return "open";
}

function closeAction(openingRunning, closingRunning) {
    if (openingRunning)
        return "finishOpenThenClose";
    if (closingRunning)
        return "finishClose";
    return "close";
}

// The keyboard's state as the bridge reports it (`keyboardState`).
var keyboardConnected = "connected";
var keyboardAbsent = "absent";
var keyboardNotPermitted = "notPermitted";

// What the status line says: `kind` picks its mark, `text` the first line,
// `detail` the fix when there is one. A state the bridge does not report
// (undefined, or a value it does not know) shows nothing.
//   labels: { firmware, none, notPermitted, fix }
function keyboardStatus(state, name, firmware, labels) {
    switch (state) {
    case keyboardConnected: {
        var parts = [];
        if (name)
            parts.push(String(name));
        if (firmware)
            parts.push(labels.firmware + " " + firmware);
        return { visible: true, kind: state, text: parts.join("  ·  "), detail: "" };
    }
    case keyboardAbsent:
        return { visible: true, kind: state, text: labels.none, detail: "" };
    case keyboardNotPermitted:
        return { visible: true, kind: state, text: labels.notPermitted, detail: labels.fix };
    default:
        return { visible: false, kind: "", text: "", detail: "" };
    }
}
