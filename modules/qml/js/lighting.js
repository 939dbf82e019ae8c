.pragma library
.import "keydefine.js" as KeyDefine
.import "strings.js" as Strings
// Rules of the two lighting pages: the effect table both ways, the control
// conversions to and from the keyboard's lighting bytes, the palette, the
// user pictures and the back-lighting bytes bl0 / bl1.
//
// Lighting mode as the keyboard and the profile hold it (color/ledType):
// [type, brightness, speed, direction, color, bl0, bl1].

var toInt = KeyDefine.toInt;

// A whole number 0 … 255 from a number or a stored text, else null.
function byteOf(value) {
    if (value === null || value === undefined)
        return null;
    var text = String(value).trim();
    var v = Number(text);
    return (text !== "" && isFinite(v) && v === Math.trunc(v) && v >= 0 && v <= 255) ? v : null;
}

// ---------------------------------------------------------------------------
// Modes, effects, pictures

var MODE_PAINTING = 0;
var MODE_EFFECTS = 1;
var NO_SELECTION = -1;

// The effect list's rows and the type each sends.
var effectTypes = [11, 10, 6, 3, 1, 5, 0, 7, 4, 9, 2, 8];
var effectCount = effectTypes.length;
// Type 12 is an effect the list does not show.
var unlistedEffectType = 12;
var pictureCount = 5;
var firstPictureType = 0x33;

// Labels of the three lists, as string indices.
var modeStrings = [Strings.S.PAINTING, Strings.S.EFFECTS];
function effectStrings() {
    return effectTypes.map(function(t, i) { return Strings.S.EFFECT_STATIC + i; });
}
function pictureStrings() {
    var out = [];
    for (var k = 0; k < pictureCount; ++k)
        out.push(Strings.S.USER_DEFINE_1 + k);
    return out;
}

function isPictureIndex(effectIndex) {
    return effectIndex >= firstPictureType && effectIndex < firstPictureType + pictureCount;
}

// What a stored type selects: { mode, effect, picture }; effect and picture
// are list rows, -1 for none. Type 12 selects the effect mode and keeps the
// effect row (keepEffect); anything unknown selects nothing.
function selectionOfType(type) {
    var t = byteOf(type);
    var row = t === null ? -1 : effectTypes.indexOf(t);
    if (row >= 0)
        return { mode: MODE_EFFECTS, effect: row, picture: -1, keepEffect: false };
    if (t === unlistedEffectType)
        return { mode: MODE_EFFECTS, effect: -1, picture: -1, keepEffect: true };
    if (isPictureIndex(t))
        return { mode: MODE_PAINTING, effect: -1, picture: t - firstPictureType, keepEffect: false };
    return { mode: NO_SELECTION, effect: -1, picture: -1, keepEffect: false };
}

// The page's effect index: 0x33 + picture in painting mode, the effect row
// in effect mode, -1 when nothing is selected.
function effectIndexOf(mode, effectRow, pictureRow) {
    if (mode === MODE_PAINTING && pictureRow >= 0 && pictureRow < pictureCount)
        return firstPictureType + pictureRow;
    if (mode === MODE_EFFECTS && effectRow >= 0 && effectRow < effectCount)
        return effectRow;
    return NO_SELECTION;
}

// The type the keyboard gets for an effect index, -1 when there is none.
function typeOfEffectIndex(effectIndex) {
    if (isPictureIndex(effectIndex))
        return effectIndex;
    if (effectIndex >= 0 && effectIndex < effectCount)
        return effectTypes[effectIndex];
    return -1;
}

// ---------------------------------------------------------------------------
// Control values <-> lighting bytes

// Brightness slider 0 … 7 <-> 0 … 63; a stored value above 63 (or not a
// number) reads as null: the slider keeps its place.
function brightnessToDevice(slider) {
    return Math.round(toInt(slider) * 63 / 7);
}
function brightnessFromDevice(value) {
    var v = byteOf(value);
    return (v === null || v > 63) ? null : Math.round(v * 7 / 63);
}

// Speed slider 1 … 7 (1 slowest) <-> 7 … 1 (1 fastest).
function speedToDevice(slider) {
    return (8 - toInt(slider)) % 8;
}
function speedFromDevice(value) {
    var v = toInt(value);
    return (v >= 7 || v <= 0) ? 1 : 8 - v;
}

// Wheel 1 (right) or 2 (left) <-> direction 0 or 1.
var WHEEL_RIGHT = 1;
var WHEEL_LEFT = 2;
function directionToDevice(wheel) {
    return Math.max(toInt(wheel) - 1, 0) % 2;
}
function directionFromDevice(value) {
    return (Math.abs(toInt(value)) % 2) + 1;
}

// ---------------------------------------------------------------------------
// Stored lighting modes

var ledTypeLength = 7;

// A stored lighting mode as seven numbers 0 … 255, or null when it is
// missing, short or holds something that is not a byte (a failed import or
// reset): such a list must not reach the keyboard.
function ledTypeFromStored(list) {
    if (!list || list.length === undefined || list.length < ledTypeLength)
        return null;
    var out = [];
    for (var i = 0; i < ledTypeLength; ++i) {
        var v = byteOf(list[i]);
        if (v === null)
            return null;
        out.push(v);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Palette: seven slots of red, green, blue, and the LOOP choice

var slotCount = 7;
var LOOP = 7;
var loopString = Strings.S.LOOP;
var paletteLength = 3 * slotCount;
var defaultSlot = 6;
var defaultPalette = [255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255,
                      0, 255, 255, 255, 0, 255, 255, 255, 255];
// The back-lighting page's display before it reads the profile.
var backLightingPalette = [255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255,
                           0, 0, 255, 255, 0, 255, 255, 255, 255];

function channelOf(value) {
    var v = toInt(value);
    return Math.min(Math.max(v, 0), 255);
}

// 21 numbers from a stored list, or null when it is missing or short.
function paletteFromStored(list) {
    if (!list || list.length === undefined || list.length < paletteLength)
        return null;
    var out = [];
    for (var i = 0; i < paletteLength; ++i)
        out.push(channelOf(list[i]));
    return out;
}

function slotColor(palette, slot) {
    if (slot < 0 || slot >= slotCount)
        return null;
    return { r: palette[3 * slot], g: palette[3 * slot + 1], b: palette[3 * slot + 2] };
}

// A copy with one slot changed; LOOP and anything outside the seven slots
// change nothing, so the list stays 21 values.
function withSlotColor(palette, slot, r, g, b) {
    var copy = palette.slice();
    if (slot >= 0 && slot < slotCount) {
        copy[3 * slot] = channelOf(r);
        copy[3 * slot + 1] = channelOf(g);
        copy[3 * slot + 2] = channelOf(b);
    }
    return copy;
}

// A stored palette index 0 … 7, or null.
function slotFromDevice(value) {
    var v = byteOf(value);
    return (v !== null && v <= LOOP) ? v : null;
}

// ---------------------------------------------------------------------------
// User pictures: four values per matrix position (mode byte, red, green, blue)

var matrixPositions = 128;
var pictureLength = 4 * matrixPositions;
var PAINTED = 0x10;
var PAINTED_LOOP = 0x17;
var UNPAINTED = 0;
// The palette's erase choice: paints keys back to unpainted.
var ERASE = 8;

function emptyPicture() {
    var out = [];
    for (var i = 0; i < pictureLength; ++i)
        out.push(0);
    return out;
}

// 512 numbers from a stored picture; anything else is an empty picture.
function pictureFromStored(list) {
    if (!list || list.length !== pictureLength)
        return emptyPicture();
    return list.map(channelOf);
}

// The mode byte painting gives with a palette choice.
function paintModeOf(slot) {
    if (slot === ERASE)
        return UNPAINTED;
    return slot === LOOP ? PAINTED_LOOP : PAINTED;
}

// A copy of the picture with the keys at `matrices` painted: mode byte and
// colour (an erased key gets 0, 0, 0, 0). Positions outside 0 … 127 are left
// alone, so the picture stays 512 values.
function paintedPicture(picture, matrices, slot, r, g, b) {
    var copy = picture.slice();
    var mode = paintModeOf(slot);
    var colour = mode === UNPAINTED ? [0, 0, 0] : [channelOf(r), channelOf(g), channelOf(b)];
    for (var i = 0; i < matrices.length; ++i) {
        var m = matrices[i];
        if (typeof m !== "number" || m !== Math.trunc(m) || m < 0 || m >= matrixPositions)
            continue;
        copy[4 * m] = mode;
        copy[4 * m + 1] = colour[0];
        copy[4 * m + 2] = colour[1];
        copy[4 * m + 3] = colour[2];
    }
    return copy;
}

// One key of a picture: { mode, r, g, b }.
function pictureKey(picture, m) {
    if (m < 0 || m >= matrixPositions)
        return { mode: 0, r: 0, g: 0, b: 0 };
    return { mode: picture[4 * m], r: picture[4 * m + 1], g: picture[4 * m + 2], b: picture[4 * m + 3] };
}

// ---------------------------------------------------------------------------
// Colour page: which controls an effect index lets the user change

var paletteEffects = [0, 1, 2, 3, 5, 8, 9, 11];
var directionEffects = [6, 10];

function paletteUsable(effectIndex) {
    return paletteEffects.indexOf(effectIndex) >= 0 || isPictureIndex(effectIndex);
}
function brightnessUsable(effectIndex) {
    return effectIndex !== NO_SELECTION && typeOfEffectIndex(effectIndex) >= 0;
}
function directionUsable(effectIndex) {
    return directionEffects.indexOf(effectIndex) >= 0;
}
function directionShown(effectIndex) {
    return !isPictureIndex(effectIndex);
}

// ---------------------------------------------------------------------------
// Back-lighting bytes

var backLightingEffectCount = 4;
function backLightingEffectStrings() {
    var out = [];
    for (var i = 0; i < backLightingEffectCount; ++i)
        out.push(Strings.S.TWINKLING + i);
    return out;
}

// Controls: { effect 0 … 3, brightness 0 … 7, speed slider 1 … 7,
// colour 0 … 7 (7 LOOP), wheel 1 … 2 }.
var backLightingDefaults = { effect: 0, brightness: 7, speed: 4, colour: LOOP, wheel: WHEEL_RIGHT };

function packBackLighting(c) {
    var speed = 8 - toInt(c.speed);
    return {
        bl0: (toInt(c.effect) & 0x1F) | ((toInt(c.brightness) * 32) & 0xE0),
        bl1: (speed & 0x07) | ((toInt(c.colour) * 8) & 0x38) | (((toInt(c.wheel) - 1) * 64) & 0xC0),
    };
}

function unpackBackLighting(bl0, bl1) {
    var b0 = toInt(bl0) & 0xFF;
    var b1 = toInt(bl1) & 0xFF;
    return {
        effect: b0 & 0x1F,
        brightness: (b0 >> 5) & 7,
        speed: (8 - (b1 & 7)) % 8,
        colour: (b1 >> 3) & 7,
        wheel: ((b1 >> 6) & 1) + 1,
    };
}

function backLightingColourUsable(effect) {
    return effect >= 0 && effect <= 2;
}
function backLightingWheelUsable(effect) {
    return effect === 2;
}

// ---------------------------------------------------------------------------
// Painting rectangle

// The rectangle between the press and the pointer, whichever way it was
// dragged.
function normalizedRect(x0, y0, x1, y1) {
    return { x: Math.min(x0, x1), y: Math.min(y0, y1),
             width: Math.abs(x1 - x0), height: Math.abs(y1 - y0) };
}

// Whether two rectangles share any point (edges touching count).
function intersects(a, b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width
            && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
