import QtQuick

// Back-lighting page: only its frame so far.
Item {
    id: pageBackLighting

    function initUI() {
        console.log("Page_BackLighting.initUI: content not built yet");
    }

    function syncColor() {
        console.log("Page_BackLighting.syncColor: content not built yet");
    }

    function pageReset() {
        console.log("Page_BackLighting.pageReset: content not built yet");
    }

    function pageApply() {
        console.log("Page_BackLighting.pageApply: content not built yet");
    }

    function translateStrings() {
        console.log("Page_BackLighting.translateStrings: content not built yet");
    }

    width: 759
    height: 396

    onVisibleChanged: if (visible) syncColor()

    Image {
        source: sourceFnCommonBackground
    }
}
