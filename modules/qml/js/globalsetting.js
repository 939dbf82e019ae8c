.pragma library
// Rules of the global settings page: the stored settings list both ways, the
// text colour's brightness, the language list and strings, and what a colour
// choice changes. Stored values arrive as texts ("false", "12"); they are
// converted here, once, and anything out of range falls back to a default.

var listVersion = 1;
var listLength = 32;

// Positions in the stored list.
var Entry = {
    VERSION: 0, SKIN: 1, SOUND: 2, ANIMATION: 3, LANGUAGE: 4,
    CUSTOM_BACKGROUND: 5, BACKGROUND_URL: 6, TEXT_SIZE: 7,
    SWATCHES: 8, SWATCH: 29, LEVEL: 30, URL: 31
};

var swatchCount = 7;
var levelCount = 8;        // brightness levels 0 … 7
var defaultLevel = 7;
var defaultSwatch = 0;

var animationOnMs = 800;
var animationOffMs = 10;
var normalSize = 11;
var largerSize = 12;

var defaultSwatchColors = [
    [0, 255, 255], [255, 200, 150], [255, 180, 0], [200, 200, 100],
    [200, 170, 255], [255, 180, 180], [160, 190, 160]
];

function defaultSwatches() {
    return defaultSwatchColors.map(function(c) { return c.slice(); });
}

// Text alpha (of 255) for a brightness level: 45 at 0 up to 255 at 7.
function levelAlpha(level) {
    return Math.round(45 + level * 210 / 7);
}

// A whole number given as a number or a text, else NaN.
function intValue(value) {
    if (typeof value === "number")
        return Number.isInteger(value) ? value : NaN;
    var text = String(value).trim();
    return /^-?\d+$/.test(text) ? parseInt(text, 10) : NaN;
}

// Truth values come back from the file as the texts "true" and "false".
function boolValue(value) {
    return value === true || String(value).trim().toLowerCase() === "true";
}

// A choice among `count` entries, or -1 when the value names none.
function choiceOf(value, count) {
    var n = intValue(value);
    return (n >= 0 && n < count) ? n : -1;
}

// Only a skin the selector offers: 2 only while the second skin is shown.
function skinFrom(value, secondSkinShown) {
    return (intValue(value) === 2 && secondSkinShown) ? 2 : 1;
}

function animationSpeed(choice, current) {
    return choice === 0 ? animationOnMs : choice === 1 ? animationOffMs : current;
}

function textSize(choice, current) {
    return choice === 0 ? normalSize : choice === 1 ? largerSize : current;
}

function textSizeChoice(size) {
    return size === largerSize ? 1 : 0;
}

// A local path as a file URL: each segment percent-encoded, so "#" and "?"
// stay part of the name.
function fileUrl(path) {
    var p = String(path);
    if (p === "")
        return "";
    return "file://" + (p.charAt(0) === "/" ? "" : "/")
            + p.split("/").map(encodeURIComponent).join("/");
}

// The stored picture: a file URL as saved now, or "file:" + a raw path as
// older files have it (or a bare path), always back to a usable URL.
function backgroundUrl(value) {
    var text = (value === undefined || value === null) ? "" : String(value);
    if (text.indexOf("file:///") === 0)
        return text;
    if (text.indexOf("file:") === 0)
        return fileUrl(text.substring(5));
    if (text.charAt(0) === "/")
        return fileUrl(text);
    return "";
}

function swatchFrom(list, i) {
    var base = Entry.SWATCHES + 3 * i;
    var rgb = [];
    for (var k = 0; k < 3; ++k) {
        var n = intValue(list[base + k]);
        if (!(n >= 0 && n <= 255))
            return defaultSwatchColors[i].slice();
        rgb.push(n);
    }
    return rgb;
}

// The stored list as the page's values, or null when there is none. Choices
// that name no entry are -1: the page keeps its value and the selector shows
// no entry. Missing entries (an older, shorter list) count as such.
function parseSettings(list, secondSkinShown, languageCount) {
    if (!list || list.length === 0)
        return null;
    var customUrl = backgroundUrl(list[Entry.BACKGROUND_URL]);
    var swatches = [];
    for (var i = 0; i < swatchCount; ++i)
        swatches.push(swatchFrom(list, i));
    var swatch = choiceOf(list[Entry.SWATCH], swatchCount);
    var level = choiceOf(list[Entry.LEVEL], levelCount);
    var url = list[Entry.URL];
    return {
        skin: skinFrom(list[Entry.SKIN], secondSkinShown),
        sound: choiceOf(list[Entry.SOUND], 2),
        animation: choiceOf(list[Entry.ANIMATION], 2),
        language: choiceOf(list[Entry.LANGUAGE], languageCount),
        customBackground: boolValue(list[Entry.CUSTOM_BACKGROUND]) && customUrl !== "",
        backgroundUrl: customUrl,
        textSize: choiceOf(list[Entry.TEXT_SIZE], 2),
        swatches: swatches,
        swatch: swatch < 0 ? defaultSwatch : swatch,
        level: level < 0 ? defaultLevel : level,
        url: (url === undefined || url === null) ? null : String(url)
    };
}

// The list the apply button stores: 32 entries, version first.
//   s: { skin, sound (0 on, 1 off), animation (0 on, 1 off), language,
//        customBackground, backgroundUrl, textSize (px), swatches, swatch,
//        level, url }
function settingsList(s) {
    var list = [listVersion, s.skin, s.sound, s.animation, s.language,
                s.customBackground === true, s.customBackground ? String(s.backgroundUrl) : "",
                textSizeChoice(s.textSize)];
    for (var i = 0; i < swatchCount; ++i)
        for (var k = 0; k < 3; ++k)
            list.push(s.swatches[i][k]);
    list.push(s.swatch, s.level, String(s.url));
    return list;
}

// The language selector's entries from the bridge's map (name → code), in the
// map's own key order: plain code-unit order, as the stored position counts.
function languageEntries(map) {
    var names = Object.keys(map || {}).sort();
    return names.map(function(name) { return { name: name, code: String(map[name]) }; });
}

// A language file's strings over the defaults: an index the file lacks keeps
// its default text, and so does a font family left empty.
function mergeStrings(defaults, loaded) {
    var out = defaults.slice();
    var list = loaded || [];
    for (var i = 0; i < list.length; ++i) {
        if (i === 0 && String(list[0]) === "")
            continue;
        out[i] = String(list[i]);
    }
    return out;
}

// What a colour choice changes, by where it came from.
function colorSourceEffects(source) {
    switch (source) {
    case "strip": return { setFields: true, storeInSwatch: true, setColor: true };
    case "fields": return { setFields: false, storeInSwatch: true, setColor: true };
    case "swatch": return { setFields: true, storeInSwatch: false, setColor: true };
    default: return { setFields: true, storeInSwatch: true, setColor: false };
    }
}

function canStoreInSwatch(index) {
    return index >= 0 && index < swatchCount;
}
