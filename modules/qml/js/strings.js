.pragma library
// Default interface strings, by index. A language file replaces the whole
// list; pages name their texts by these indices.

var defaults = [
    "Arial", "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS",  // 0
    "DIRECTION", "PAINTING", "EFFECTS", "USER DEFINE 1", "USER DEFINE 2",  // 5
    "USER DEFINE 3", "USER DEFINE 4", "USER DEFINE 5", "STATIC", "BREATHING",  // 10
    "WAVE", "INDUCTION DARKEN", "MARQUEE", "RIPPLE", "INDUCTION BRIGHTEN",  // 15
    "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE", "SPOTLIGHT",  // 20
    "ROTATION", "SKIN", "SOUND", "ANIMATED", "LANGUAGE",  // 25
    "BACKGROUND", "ON", "OFF", "TEXT", "SIZE",  // 30
    "COLOR", "BRIGHTNESS", "NORMAL", "LARGER", "SKIN 1",  // 35
    "SKIN 2", "SKIN 3", "SKIN 4", "SKIN 5", "MACRO",  // 40
    "ACTION", "KEYBOARD", "MOUSE", "MEDIA", "COMBO KEY",  // 45
    "MACRO", "LEFT", "RIGHT", "MIDDLE", "B4",  // 50
    "B5", "NEXT TRACK", "PREVIOUS TRACK", "STOP", "PLAY / PAUSE",  // 55
    "MUTE", "VOLUME UP", "VOLUME DOWN", "MEDIA SELECT", "MAIL",  // 60
    "CALCULATOR", "MY COMPUTER", "WWW SEARCH", "WWW HOME", "WWW BACK",  // 65
    "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES", "KEY",  // 70
    "MACRO", "COLOR", "RESET", "CANCEL", "GAMING MODE",  // 75
    "DELETE", "CUT", "PASTE", "COPY", "LOAD",  // 80
    "SAVE", "SENSOR", "LED POWER ON", "TWINKLING", "GLIDING",  // 85
    "FINGER MOVING", "VERTICAL FLIPPING", "YO-YO", "FIRE KEY", "TRIPLE CLICK",  // 90
    "DPI SWITCH", "NORMAL PLAY", "TIMES", "ALWAYS REPEAT", "REPEAT ON PRESSED",  // 95
    "POLLING RATE", "CURSOR SPEED", "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED", "DPI LEVEL",  // 100
    "DPI INDICATOR LED", "DEFAULT", "APPLY", "SCROLL SWAP", "SCROLL UP",  // 105
    "SCROLL DOWN", "LED CONTROL", "RENAME", "ALL RESET", "ALL SAVE"   // 110
];

// A fresh copy, so that no page can change the defaults of another.
function defaultStrings() {
    return defaults.slice();
}
