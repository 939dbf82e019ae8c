.pragma library
// Rules of the macro page: macro lines as text, where new lines go, the delay
// field, and the delay lines of a recording with real timing.

// A line is a value followed by a command of exactly ten characters.
var commandLength = 10;

function command(word) {
    return ("          [" + word + "]").slice(-commandLength);
}

var DOWN = command("Down");     // "    [Down]"
var UP = command("Up");         // "      [Up]"
var DELAY = command("Delay");   // "   [Delay]"

function joinLine(value, cmd) {
    return String(value) + String(cmd);
}

// The last ten characters are the command, the rest is the value.
function splitLine(line) {
    var text = String(line);
    var cut = Math.max(0, text.length - commandLength);
    return { textX: text.slice(0, cut), textR: text.slice(cut) };
}

function keyLines(name) {
    return [joinLine(name, DOWN), joinLine(name, UP)];
}

function delayLine(ms) {
    return joinLine(ms, DELAY);
}

// Macro names are the file names without ".bin".
function macroNames(fileNames) {
    var names = [];
    for (var i = 0; i < (fileNames ? fileNames.length : 0); ++i)
        names.push(String(fileNames[i]).slice(0, -4));
    return names;
}

// After a rename the old file still being there means the rename failed.
function renameFailed(fileNames, oldName) {
    var old = String(oldName) + ".bin";
    for (var i = 0; i < (fileNames ? fileNames.length : 0); ++i) {
        if (String(fileNames[i]) === old)
            return true;
    }
    return false;
}

// New lines go in front of the selected line, or at the end when none is.
function insertionIndex(currentIndex, count) {
    return (currentIndex < 0 || currentIndex >= count) ? count : currentIndex;
}

// The selection stays on the line it was on, now `inserted` lines further down.
function selectionAfterInsert(currentIndex, count, inserted) {
    return (currentIndex < 0 || currentIndex >= count) ? -1 : currentIndex + inserted;
}

// After a removal: the line that took the removed one's place, or none.
function selectionAfterRemove(removedIndex, countAfter) {
    return (removedIndex >= 0 && removedIndex < countAfter) ? removedIndex : -1;
}

// The delay field: 0 … 65535, at most five digits; a confirmed delay is at
// least 10 ms (the keyboard counts in 10 ms steps).
var minDelay = 10;
var maxDelay = 65535;
var delayPattern = /^(|[0-9]{1,4}|[0-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$/;

function acceptsDelayText(text) {
    return delayPattern.test(String(text));
}

function confirmedDelay(text) {
    var n = parseInt(String(text), 10);
    if (isNaN(n))
        return minDelay;
    return Math.min(Math.max(n, minDelay), maxDelay);
}

// Recorded delays: the gap rounded to 10 ms, at least 10, in lines of at most
// 65530 ms (the largest whole number of 10 ms steps a line holds), so that the
// parts add up to the gap.
var longestDelayLine = 65530;

function recordedDelays(gapMs) {
    var rest = Math.max(Math.round(Number(gapMs) / 10) * 10, minDelay);
    var parts = [];
    while (rest > maxDelay) {
        parts.push(longestDelayLine);
        rest -= longestDelayLine;
    }
    parts.push(rest);
    return parts;
}

// The lines one recorded key event adds. `gapMs` is the time since the
// previous recorded event, negative for the first one.
function recordedLines(name, isDown, gapMs, withDelays) {
    if (name === undefined || name === null || name === "")
        return [];
    var lines = [];
    if (withDelays && gapMs >= 0) {
        var parts = recordedDelays(gapMs);
        for (var i = 0; i < parts.length; ++i)
            lines.push(delayLine(parts[i]));
    }
    lines.push(joinLine(name, isDown ? DOWN : UP));
    return lines;
}

// The key field's label.
function keyFieldText(code, name) {
    return (Number(code) > 0 && name) ? "KEY 【 " + name + " 】" : "KEY【 PRESS ANY 】";
}

// Mouse chooser entry i stands for mouse code 0xF0 + i.
function mouseCode(index) {
    return 0xF0 + Number(index);
}

// Settings come back as texts: "false" must not read as true.
function isTrue(value) {
    if (value === true)
        return true;
    var text = String(value).toLowerCase();
    return text === "true" || text === "1";
}

// Where the recorded-delays choice is kept between starts.
var recordDelaysKey = "macro/recordDelays";
