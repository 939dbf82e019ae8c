import QtQuick
import "../common"
import "../js/lighting.js" as Lighting
import "../js/strings.js" as Strings

// Back-lighting page: a second, smaller lighting mode the keyboard keeps in
// the bytes bl0 and bl1 of the lighting command: effect, brightness, speed,
// colour (a palette slot or LOOP) and direction. Apply sends them with the
// key lighting as the profile holds it.
Item {
    id: pageBackLighting

    // The colour page, whose values stand in when the profile holds no
    // lighting mode to send with these bytes.
    property var colorPage: null
    property var palette: Lighting.backLightingPalette.slice()
    property int colourSlot: Lighting.backLightingDefaults.colour
    readonly property int effect: effectList.defaultIndex

    function initUI() {
        syncColor();
        takeBytes(ui_View.ui_88H_GetLEDType(), "ui_88H_GetLEDType");
    }

    function syncColor() {
        var values = Lighting.paletteFromStored(ui_View.ui_B0H_GetColor());
        if (values !== null)
            palette = values;
    }

    function translateStrings() {
        var texts = Lighting.backLightingEffectStrings().map(function(i) {
            return String(globalSetting_stringList[i]);
        });
        if (effectModel.count !== texts.length) {
            effectModel.clear();
            texts.forEach(function(t) { effectModel.append({ textX: t }); });
            return;
        }
        texts.forEach(function(t, i) { effectModel.setProperty(i, "textX", t); });
    }

    // Sets the controls from bl0 and bl1 of a stored lighting mode; a list
    // that is not seven bytes changes nothing.
    function takeBytes(list, source) {
        var v = Lighting.ledTypeFromStored(list);
        if (v === null) {
            console.log("Page_BackLighting: " + source + " gave no valid lighting mode; controls kept");
            return false;
        }
        var c = Lighting.unpackBackLighting(v[5], v[6]);
        effectList.setCurIndex(c.effect < Lighting.backLightingEffectCount ? c.effect : -1);
        brightnessSlider.setCurIndex(c.brightness);
        speedSlider.setCurIndex(Math.max(c.speed, 1));
        colourSlot = c.colour;
        wheel.setCurIndex(c.wheel);
        return true;
    }

    function currentBytes() {
        return Lighting.packBackLighting({
            effect: Math.max(effectList.defaultIndex, 0), brightness: brightnessSlider.currentIndex,
            speed: speedSlider.currentIndex, colour: colourSlot, wheel: wheel.currentIndex,
        });
    }

    function pageReset() {
        var list = ui_View.loadDefaultProfile("color/ledType");
        takeBytes(list ? list : [], "the default profile's color/ledType");
    }

    // The first five bytes as the profile holds them, else as the colour page
    // shows them; without either nothing is sent.
    function pageApply() {
        var bytes = currentBytes();
        var first = Lighting.ledTypeFromStored(ui_View.ui_88H_GetLEDType());
        if (first === null && colorPage) {
            first = colorPage.currentLighting();
            console.log("Page_BackLighting: the profile holds no lighting mode; key lighting taken from the colour page");
        }
        if (first === null) {
            console.log("Page_BackLighting: no key lighting to send with; nothing sent");
            return;
        }
        ui_View.ui_08H_SetLEDType(first[0], first[1], first[2], first[3], first[4], bytes.bl0, bytes.bl1);
    }

    width: 759
    height: 396

    onVisibleChanged: if (visible) syncColor()
    Component.onCompleted: translateStrings()

    Connections {
        target: typeof downItem !== "undefined" ? downItem : null
        ignoreUnknownSignals: true
        function onBtnTotalResetClicked() { pageBackLighting.pageReset(); }
        function onBtnTotalApplyClicked() { pageBackLighting.pageApply(); }
    }

    ListModel { id: effectModel }

    ShownPicture {
        objectName: "pageBackground"
        picture: sourceFnCommonBackground
    }

    component Label: Text {
        width: 120
        height: 21
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color
        elide: Text.ElideRight
    }

    Image {
        x: 560
        y: 40
        width: 64
        height: 30
        source: sourceFram2btn

        Button_2state {
            id: resetButton
            objectName: "backLightingResetButton"
            x: 2
            y: 3
            width: 30
            height: 24
            source0: sourceReset0
            source1: sourceReset1
            onClicked: {
                mainIten.setProtectUI(800);
                pageBackLighting.pageReset();
            }
        }

        Button_2state {
            objectName: "backLightingApplyButton"
            x: resetButton.x + resetButton.width
            y: 3
            width: 30
            height: 24
            source0: sourceApply0
            source1: sourceApply1
            onClicked: {
                mainIten.setProtectUI(800);
                pageBackLighting.pageApply();
            }
        }
    }

    Column {
        x: 150
        y: 44
        spacing: 16

        Row {
            spacing: 12
            z: 2
            Label { text: globalSetting_stringList[Strings.S.EFFECTS] }
            DropdownList {
                id: effectList
                objectName: "backLightingEffectList"
                mdItems: effectModel
                defaultIndex: Lighting.backLightingDefaults.effect
            }
        }

        Row {
            spacing: 12
            Label { text: globalSetting_stringList[Strings.S.BRIGHTNESS] }
            Slider {
                id: brightnessSlider
                objectName: "backLightingBrightnessSlider"
                currentIndex: Lighting.backLightingDefaults.brightness
            }
        }

        Row {
            spacing: 12
            Label { text: globalSetting_stringList[Strings.S.SPEED] }
            Slider {
                id: speedSlider
                objectName: "backLightingSpeedSlider"
                minIndex: 1
                currentIndex: Lighting.backLightingDefaults.speed
            }
        }

        Row {
            spacing: 12
            enabled: Lighting.backLightingColourUsable(pageBackLighting.effect)
            opacity: enabled ? 1.0 : 0.2
            Label { text: globalSetting_stringList[Strings.S.COLOR] }
            PaletteRow {
                cellPrefix: "backLightingSlot"
                palette: pageBackLighting.palette
                selectedSlot: pageBackLighting.colourSlot
                onSlotClicked: (slot) => pageBackLighting.colourSlot = slot
            }
        }

        Row {
            spacing: 12
            enabled: Lighting.backLightingWheelUsable(pageBackLighting.effect)
            Label {
                text: globalSetting_stringList[Strings.S.DIRECTION]
                opacity: parent.enabled ? 1.0 : 0.2
            }
            SteeringWheel {
                id: wheel
                objectName: "backLightingWheel"
            }
        }
    }
}
