.pragma library
.import "strings.js" as Strings
// Pure helpers of the common controls.

// The box text when no valid entry is selected: "【 OPTIONS 】" by default.
function optionsText(stringList) {
    var i = Strings.S.OPTIONS;
    var word = (stringList && stringList.length > i) ? stringList[i] : "";
    return "【 " + word + " 】";
}

function isValidIndex(index, count) {
    return index >= 0 && index < count;
}

// Opening or closing a drop-down list takes longer the more rows it has.
function dropdownSlideDuration(animationSpeed, rowCount) {
    return Math.round(animationSpeed * (0.1 + 0.05 * rowCount));
}

// The seven-step slider: 141 px wide, steps counted over 0 … 140.
var sliderSpan = 140;
var sliderSteps = 7;

function sliderIndexAt(x, minIndex) {
    var cx = Math.min(Math.max(x, 0), sliderSpan);
    return Math.max(minIndex, Math.ceil(cx / sliderSpan * sliderSteps));
}

// Segment k (1 … 7) is lit when the index reaches it.
function segmentLit(k, index) {
    return index >= k;
}

// Dragging a list's scroll bar by dy moves the content by dy: upwards only while
// the bar's top is inside the list, downwards only while its bottom is; the
// content never leaves 0 … maxContentY.
function scrollBarDrag(contentY, dy, barY, barHeight, listHeight, maxContentY) {
    var y = contentY;
    if (dy < 0 && barY >= 0)
        y = contentY + dy;
    else if (dy > 0 && barY + barHeight <= listHeight)
        y = contentY + dy;
    return Math.min(Math.max(y, 0), Math.max(maxContentY, 0));
}
