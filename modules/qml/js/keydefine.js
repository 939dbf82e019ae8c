.pragma library
// Rules of the key assignment page: key codes and their kinds, the media
// table, macro codes, the flat key matrix sent to the keyboard, and the key
// geometry of the keyboard picture (shared with the lighting pages).
//
// Key code, 16 bits: kind in bits 12-15 (0 standard key with the USB code in
// bits 0-7, 3 multimedia with its consumer usage in bits 0-11, 4 macro with
// the macro type in bits 8-11 and the slot in bits 0-7); 0 means no function.

var KIND_STANDARD = 0x0;
var KIND_MEDIA = 0x3;
var KIND_MACRO = 0x4;

// Rows of the first menu.
var MENU_KEYBOARD = 0;
var MENU_MEDIA = 1;
var MENU_MACRO = 2;

// The keyboard has 128 matrix positions, two bytes each, low byte first.
var matrixPositions = 128;
var matrixValues = 2 * matrixPositions;

// The key box's text when it holds no key.
var emptyKeyText = "【 KEYS 】";
var cancelKeyText = "╳";

// The one matrix position that can be neither selected nor given a function.
var lockedMatrix = 89;

// The page always binds macros to run once per press.
var macroTypeOnce = 1;

function kindOf(code) {
    return (toInt(code) >> 12) & 0xF;
}

// A number from a bridge value, which may be a text read from a profile file;
// anything that is not a whole number counts as 0.
function toInt(value) {
    var n = Number(value);
    return (isFinite(n) && value !== null && value !== "") ? Math.trunc(n) : 0;
}

// The stored form of one position, [low, high] (numbers or texts), as a code;
// an empty or short list is 0.
function codeFromStored(pair) {
    if (!pair || pair.length < 2)
        return 0;
    return (toInt(pair[0]) & 0xFF) | ((toInt(pair[1]) << 8) & 0xFF00);
}

// Media table: row r shows string MEDIA_NEXT_TRACK + r.
var mediaCodes = [
    0x30B5, 0x30B6, 0x30B7, 0x30CD, 0x30E2, 0x30E9, 0x30EA,   // group 0
    0x3183, 0x318A, 0x3192, 0x3194,                           // group 1
    0x3221, 0x3223, 0x3224, 0x3225, 0x3226, 0x3227, 0x322A,   // group 2
];

function mediaRowOf(code) {
    return mediaCodes.indexOf(toInt(code));
}

function mediaCodeOf(row) {
    return (row >= 0 && row < mediaCodes.length) ? mediaCodes[row] : 0;
}

function macroCode(slot, type) {
    return 0x4000 | ((toInt(type) << 8) & 0x0F00) | (toInt(slot) & 0xFF);
}

// The slot a macro's configuration binds it to, or -1 when it has none: no
// configuration, an unbound macro (index -1) or a slot the key code cannot hold.
function macroSlotOf(config) {
    if (!config || config.length < 1)
        return -1;
    var value = config[0];
    if (value === null || value === undefined || value === "" || !isFinite(Number(value)))
        return -1;
    var slot = Number(value);
    return (slot === Math.trunc(slot) && slot >= 0 && slot <= 0xFF) ? slot : -1;
}

// The last listed macro bound to the slot of a macro code, -1 when none.
function macroRowOf(code, slots) {
    var slot = toInt(code) & 0xFF;
    for (var i = (slots ? slots.length : 0) - 1; i >= 0; --i) {
        if (slots[i] === slot)
            return i;
    }
    return -1;
}

function menuRowOf(code) {
    switch (kindOf(code)) {
    case KIND_STANDARD: return MENU_KEYBOARD;
    case KIND_MEDIA: return MENU_MEDIA;
    case KIND_MACRO: return MENU_MACRO;
    default: return -1;
    }
}

// What the menus show for a code. keyName: the dictionary's name of the
// code's low byte (undefined when it has none); macroSlots: the slot of each
// listed macro (-1 for none), only read for macro codes.
//   menuRow: first menu row, -1 for none
//   keyBoxCode / keyBoxText: the key box (-1 and the empty text when empty)
//   mediaRow, macroRow: the selected row of each list, -1 for none
function uiForCode(code, keyName, macroSlots) {
    var c = toInt(code);
    var ui = { menuRow: menuRowOf(c), keyBoxCode: -1, keyBoxText: emptyKeyText,
               mediaRow: -1, macroRow: -1 };
    if (ui.menuRow === MENU_KEYBOARD && keyName !== undefined && keyName !== null) {
        ui.keyBoxCode = c & 0xFF;
        ui.keyBoxText = String(keyName);
    } else if (ui.menuRow === MENU_MEDIA) {
        ui.mediaRow = mediaRowOf(c);
    } else if (ui.menuRow === MENU_MACRO) {
        ui.macroRow = macroRowOf(c, macroSlots);
    }
    return ui;
}

// A standard key may be dropped on the key box only when its default code is
// a plain USB code (high byte zero).
function isDroppable(defaultCode) {
    return (toInt(defaultCode) & 0xFF00) === 0;
}

// The list the keyboard and the profile take: always 256 values, position m
// at 2m (low byte) and 2m + 1 (high byte); positions without a key
// (hasKey[m] false) and past the codes are 0, 0; codes past 128 positions are
// not sent.
function flatMatrix(codes, hasKey) {
    var list = [];
    for (var m = 0; m < matrixPositions; ++m) {
        var code = (codes && m < codes.length && hasKey && hasKey[m]) ? toInt(codes[m]) : 0;
        list.push(code & 0xFF, (code >> 8) & 0xFF);
    }
    return list;
}

// Key cap sizes by keyType, on the key page's 31 px grid less a 2 px gap.
// Unknown types are drawn 1 u, so a key without a picture can still be
// pointed at; type 0 has no picture and no size.
var capSizes = {
    1: { width: 29, height: 29 },    // 1 u
    2: { width: 37, height: 29 },    // 1.25 u
    3: { width: 45, height: 29 },    // 1.5 u
    4: { width: 52, height: 29 },    // 1.75 u
    5: { width: 60, height: 29 },    // 2 u
    6: { width: 68, height: 29 },    // 2.25 u
    7: { width: 83, height: 29 },    // 2.75 u
    8: { width: 192, height: 29 },   // 6.25 u
    9: { width: 29, height: 60 },    // 1 u wide, 2 u high
};

function capSize(keyType) {
    var t = toInt(keyType);
    if (t <= 0)
        return { width: 0, height: 0 };
    var size = capSizes[t] || capSizes[1];
    return { width: size.width, height: size.height };
}

// Hardware definition list: total_HW, total_FW, then six values per drawn key.
var hwFields = 6;

function totalHW(hwDef) {
    return (hwDef && hwDef.length > 0) ? Math.max(toInt(hwDef[0]), 0) : 0;
}

function totalFW(hwDef) {
    return (hwDef && hwDef.length > 1) ? Math.max(toInt(hwDef[1]), 0) : 0;
}

// The drawn keys of a hardware definition, in its order, each with its
// place and size on the keyboard picture:
//   { keyX, keyY, keyType, name, matrix, keyCode_Default, keyWidth, keyHeight }
// A short list yields the keys it holds in full. Pages that draw the keyboard
// (keys, lighting) take their keys from here.
function keyGeometry(hwDef) {
    var keys = [];
    var total = totalHW(hwDef);
    for (var k = 0; k < total; ++k) {
        var base = 2 + hwFields * k;
        if (base + hwFields > hwDef.length)
            break;
        var type = toInt(hwDef[base + 2]);
        var size = capSize(type);
        keys.push({ keyX: toInt(hwDef[base]), keyY: toInt(hwDef[base + 1]), keyType: type,
                    name: String(hwDef[base + 3]), matrix: toInt(hwDef[base + 4]),
                    keyCode_Default: toInt(hwDef[base + 5]),
                    keyWidth: size.width, keyHeight: size.height });
    }
    return keys;
}

// Whether a key can be selected and given a function: it holds a matrix
// position the keyboard has, and not the locked one.
function isAssignable(matrix, positions) {
    var m = toInt(matrix);
    return m !== lockedMatrix && m >= 0 && m < Math.min(positions, matrixPositions);
}

// Default code per matrix position (0 where no key sits), and which
// positions hold a key; `positions` entries each. A later key on the same
// position wins.
function matrixDefaults(keys, positions) {
    var codes = [];
    var hasKey = [];
    for (var m = 0; m < positions; ++m) {
        codes.push(0);
        hasKey.push(false);
    }
    for (var k = 0; k < keys.length; ++k) {
        var mk = keys[k].matrix;
        if (mk >= 0 && mk < positions) {
            codes[mk] = keys[k].keyCode_Default;
            hasKey[mk] = true;
        }
    }
    return { codes: codes, hasKey: hasKey };
}

// A copy of `codes` with one position changed (arrays are replaced whole, so
// that bindings to them follow).
function withCode(codes, matrix, code) {
    var copy = codes.slice();
    if (matrix >= 0 && matrix < copy.length)
        copy[matrix] = toInt(code);
    return copy;
}

// Whether a point (page coordinates) lies inside a rectangle.
function contains(rect, px, py) {
    return px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height;
}

// Macro file names come with their ".bin" ending; the page shows and passes
// on the names without it.
function macroNameOf(fileName) {
    var s = String(fileName);
    return s.length >= 4 ? s.substring(0, s.length - 4) : "";
}
