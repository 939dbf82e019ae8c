import QtQuick
import "../common"
import "../js/lighting.js" as Lighting
import "../js/strings.js" as Strings

// Colour page: the key-lighting effect or one of five pictures the user
// paints on the keyboard drawing, the seven-colour palette with its colour
// editor, brightness, speed and direction. Apply stores everything in the
// profile and sends it to the keyboard; Reset takes the default profile's
// values into the page only.
Item {
    id: pageColor

    property bool isBuilt: false
    // The back-lighting page, whose bytes stand in when the profile has no
    // lighting mode to take them from.
    property var backLighting: null

    property var palette: Lighting.defaultPalette.slice()
    // 0 … 6 a palette slot, 7 LOOP.
    property int selectedSlot: Lighting.defaultSlot
    // The erase choice: painting makes keys unpainted.
    property bool erasing: false
    // The colour editor's colour, also the painting colour.
    property int editorR: 255
    property int editorG: 255
    property int editorB: 255
    property var pictures: [Lighting.emptyPicture(), Lighting.emptyPicture(), Lighting.emptyPicture(),
                            Lighting.emptyPicture(), Lighting.emptyPicture()]
    property bool previewPlaying: false

    readonly property int effectIndex: Lighting.effectIndexOf(modeList.defaultIndex, effectList.defaultIndex,
                                                              pictureList.defaultIndex)
    readonly property int brightness: brightnessSlider.currentIndex
    readonly property alias model: _model
    readonly property alias preview: _eft_Ctrl

    function initUI(isFirst, _HWDef) {
        if (isFirst === true) {
            _model.initUI(_HWDef);
            isBuilt = true;
        }
        var colours = ui_View.ui_B0H_GetColor();
        if (colours && colours.length > 0)
            takePalette(colours, "ui_B0H_GetColor");
        var stored = [];
        for (var k = 0; k < Lighting.pictureCount; ++k) {
            var picture = ui_View.ui_92H_GetUserPicture(k);
            stored.push(picture && picture.length > 0 ? Lighting.pictureFromStored(picture) : pictures[k]);
        }
        pictures = stored;
        erasing = false;
        var ledType = ui_View.ui_88H_GetLEDType();
        if (ledType && ledType.length > 0)
            takeLedType(ledType, "ui_88H_GetLEDType");
    }

    function translateStrings() {
        fillTexts(modeModel, Lighting.modeStrings);
        fillTexts(effectModel, Lighting.effectStrings());
        fillTexts(pictureModel, Lighting.pictureStrings());
    }

    function fillTexts(listModel, stringIndices) {
        var texts = stringIndices.map(function(i) { return String(globalSetting_stringList[i]); });
        if (listModel.count !== texts.length) {
            listModel.clear();
            texts.forEach(function(t) { listModel.append({ textX: t }); });
            return;
        }
        texts.forEach(function(t, i) { listModel.setProperty(i, "textX", t); });
    }

    // Plays the current effect from its start; while the page is hidden
    // (isOn false) the preview keeps the effect but nothing runs.
    function playEffect(isOn) {
        previewPlaying = isOn === true;
        _eft_Ctrl.play(effectIndex);
    }

    // A key event from the keyboard, for the effects that react to presses.
    function detectKeyboard(isDown, usbCode) {
        _eft_Ctrl.detectKeyboard(isDown, usbCode);
    }

    // ---- synchronisation ------------------------------------------------

    function takePalette(list, source) {
        var values = Lighting.paletteFromStored(list);
        if (values === null) {
            console.log("Page_Color: " + source + " gave " + list.length + " colour values, not 21; palette kept");
            return false;
        }
        palette = values;
        return true;
    }

    // Selects mode, lists, sliders, wheel and palette slot from a stored
    // lighting mode. A list that is not seven bytes changes nothing.
    function takeLedType(list, source) {
        var v = Lighting.ledTypeFromStored(list);
        if (v === null) {
            console.log("Page_Color: " + source + " gave no valid lighting mode [" + list + "]; controls kept");
            return false;
        }
        var selection = Lighting.selectionOfType(v[0]);
        modeList.setCurIndex(selection.mode);
        if (!selection.keepEffect)
            effectList.setCurIndex(selection.effect);
        pictureList.setCurIndex(selection.picture);
        var b = Lighting.brightnessFromDevice(v[1]);
        if (b !== null)
            brightnessSlider.setCurIndex(b);
        speedSlider.setCurIndex(Lighting.speedFromDevice(v[2]));
        wheel.setCurIndex(Lighting.directionFromDevice(v[3]));
        var slot = Lighting.slotFromDevice(v[4]);
        if (slot !== null)
            selectSlot(slot);
        return true;
    }

    // ---- the five values the keyboard gets besides bl0 / bl1 ------------

    // [type, brightness, speed, direction, color], or null with nothing selected.
    function currentLighting() {
        var type = Lighting.typeOfEffectIndex(effectIndex);
        if (type < 0)
            return null;
        return [type, Lighting.brightnessToDevice(brightnessSlider.currentIndex),
                Lighting.speedToDevice(speedSlider.currentIndex),
                Lighting.directionToDevice(wheel.currentIndex), selectedSlot];
    }

    // bl0 and bl1 as the profile holds them, else as the back-lighting page shows them.
    function backLightingBytes() {
        var stored = Lighting.ledTypeFromStored(ui_View.ui_88H_GetLEDType());
        if (stored !== null)
            return { bl0: stored[5], bl1: stored[6] };
        if (backLighting) {
            console.log("Page_Color: the profile holds no lighting mode; back-lighting bytes taken from its page");
            return backLighting.currentBytes();
        }
        return null;
    }

    // ---- Apply and Reset ----------------------------------------------

    function apply() {
        mainIten.setProtectUI(1600);
        applyAll();
    }

    // The caller's busy lock covers every command below: the pictures and
    // the mode are queued behind the palette.
    function applyAll() {
        ui_View.ui_30H_SetColor(palette.slice());
        var lighting = currentLighting();
        if (lighting === null) {
            console.log("Page_Color: no effect or picture selected; only the palette sent");
            return;
        }
        for (var k = 0; k < Lighting.pictureCount; ++k)
            ui_View.ui_12H_SetUserPicture(k, lighting[0] === Lighting.firstPictureType + k ? 0 : 255,
                                          pictures[k].slice());
        var bytes = backLightingBytes();
        if (bytes === null) {
            console.log("Page_Color: no back-lighting bytes to send; lighting mode not sent");
            return;
        }
        ui_View.ui_08H_SetLEDType(lighting[0], lighting[1], lighting[2], lighting[3], lighting[4],
                                  bytes.bl0, bytes.bl1);
        playEffect(visible);
    }

    function reset() {
        mainIten.setProtectUI(800);
        resetAll();
    }

    // A default profile that lacks a value keeps the page's current one.
    function resetAll() {
        var colours = ui_View.loadDefaultProfile("color/color");
        takePalette(colours ? colours : [], "the default profile's color/color");
        pictures = [0, 1, 2, 3, 4].map(function() { return Lighting.emptyPicture(); });
        erasing = false;
        var ledType = ui_View.loadDefaultProfile("color/ledType");
        takeLedType(ledType ? ledType : [], "the default profile's color/ledType");
        playEffect(visible);
    }

    // ---- palette and colour editor ---------------------------------------

    function selectSlot(slot) {
        selectedSlot = slot;
        erasing = false;
        var c = Lighting.slotColor(palette, slot);
        if (c !== null)
            setEditor(c.r, c.g, c.b);
    }

    function setEditor(r, g, b) {
        editorR = r;
        editorG = g;
        editorB = b;
        fieldR.text = r;
        fieldG.text = g;
        fieldB.text = b;
    }

    // A colour from the strip or the fields: the editor's, and the selected
    // slot's unless LOOP is selected.
    function takeEditorColour(r, g, b) {
        setEditor(r, g, b);
        erasing = false;
        palette = Lighting.withSlotColor(palette, selectedSlot, r, g, b);
    }

    function takeFields() {
        var r = Lighting.byteOf(fieldR.text);
        var g = Lighting.byteOf(fieldG.text);
        var b = Lighting.byteOf(fieldB.text);
        takeEditorColour(r === null ? editorR : r, g === null ? editorG : g, b === null ? editorB : b);
    }

    function endFieldEdit() {
        [fieldR, fieldG, fieldB].forEach(function(f) {
            if (f.input.activeFocus)
                f.input.focus = false;
        });
    }

    // ---- painting -------------------------------------------------------

    function paint(matrices) {
        var k = pictureList.defaultIndex;
        if (modeList.defaultIndex !== Lighting.MODE_PAINTING || k < 0 || k >= Lighting.pictureCount)
            return;
        var copy = pictures.slice();
        copy[k] = Lighting.paintedPicture(pictures[k], matrices, erasing ? Lighting.ERASE : selectedSlot,
                                          editorR, editorG, editorB);
        pictures = copy;
    }

    // A mode chosen: both sub-lists start empty.
    function chooseModeRow(row) {
        modeList.setCurIndex(row);
        effectList.setCurIndex(-1);
        pictureList.setCurIndex(-1);
        _model.markTouched(null);
    }

    // Another effect or picture plays from its start at once.
    onEffectIndexChanged: _eft_Ctrl.play(effectIndex)
    // The preview follows the page's visibility once the page is built.
    onVisibleChanged: if (isBuilt) playEffect(visible)

    width: 759
    height: 442

    Component.onCompleted: {
        translateStrings();
        selectSlot(selectedSlot);
    }

    Connections {
        target: typeof mainItem_R5 !== "undefined" ? mainItem_R5 : null
        function onMsg_KB(isDown, usbCode) { pageColor.detectKeyboard(isDown, usbCode); }
    }

    Connections {
        target: typeof downItem !== "undefined" ? downItem : null
        ignoreUnknownSignals: true
        function onBtnTotalResetClicked() { pageColor.resetAll(); }
        function onBtnTotalApplyClicked() { pageColor.applyAll(); }
    }

    ListModel { id: modeModel }
    ListModel { id: effectModel }
    ListModel { id: pictureModel }

    ShownPicture {
        objectName: "pageBackground"
        picture: sourceFnColorBackground
    }

    // A click anywhere else on the page ends a field's edit.
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            pageColor.endFieldEdit();
            mouse.accepted = false;
        }
    }

    component Label: Text {
        width: 100
        height: 21
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: enabled ? globalSetting_color : globalSetting_color_disable
        elide: Text.ElideRight
    }

    Model_Color_R5 {
        id: _model
        objectName: "colorModel"
        x: 23
        y: 97
        paintable: modeList.defaultIndex === Lighting.MODE_PAINTING && Lighting.isPictureIndex(pageColor.effectIndex)
        paintColor: pageColor.erasing ? globalSetting_color
                                      : Qt.rgba(pageColor.editorR / 255, pageColor.editorG / 255,
                                                pageColor.editorB / 255, 1)
        preview: _eft_Ctrl
        onPainted: (matrices) => pageColor.paint(matrices)
    }

    Effect_Controler_R5 {
        id: _eft_Ctrl
        objectName: "eft_Ctrl"
        // Over the keys' caps, under the painting rectangle.
        parent: _model
        anchors.fill: parent
        z: 1
        keys: _model.keys
        palette: pageColor.palette
        colorIndex: pageColor.selectedSlot
        brightnessLV: brightnessSlider.currentIndex
        // 1 fastest … 7 slowest, as the keyboard is sent it.
        speedLV: Lighting.speedToDevice(speedSlider.currentIndex)
        directLV: wheel.currentIndex
        pictures: pageColor.pictures
        active: pageColor.previewPlaying
    }

    // ---- header: mode, effect or picture, Reset and Apply ---------------

    DropdownList {
        id: modeList
        objectName: "modeList"
        x: 140
        y: 15
        z: isSelect || sliding ? 4 : 3
        mdItems: modeModel
        onListElementClicked: (row) => pageColor.chooseModeRow(row)
    }

    DropdownList {
        id: effectList
        objectName: "effectList"
        x: modeList.x + modeList.width + 20
        y: modeList.y
        z: isSelect || sliding ? 4 : 3
        visible: modeList.defaultIndex === Lighting.MODE_EFFECTS
        mdItems: effectModel
        onListElementClicked: pageColor.playEffect(pageColor.visible)
    }

    DropdownList {
        id: pictureList
        objectName: "pictureList"
        x: effectList.x
        y: modeList.y
        z: isSelect || sliding ? 4 : 3
        visible: modeList.defaultIndex === Lighting.MODE_PAINTING
        mdItems: pictureModel
        onListElementClicked: pageColor.playEffect(pageColor.visible)
    }

    Image {
        x: modeList.x + 420
        y: 11
        width: 64
        height: 30
        source: sourceFram2btn
        enabled: Lighting.brightnessUsable(pageColor.effectIndex)

        Button_2state {
            id: resetButton
            objectName: "colorResetButton"
            x: 2
            y: 3
            width: 30
            height: 24
            source0: sourceReset0
            source1: sourceReset1
            onClicked: pageColor.reset()
        }

        Button_2state {
            objectName: "colorApplyButton"
            x: resetButton.x + resetButton.width
            y: 3
            width: 30
            height: 24
            source0: sourceApply0
            source1: sourceApply1
            onClicked: pageColor.apply()
        }
    }

    // ---- brightness, speed, direction -----------------------------------

    Column {
        x: 10
        y: 322
        spacing: 10

        Row {
            spacing: 10
            enabled: Lighting.brightnessUsable(pageColor.effectIndex)
            opacity: enabled ? 1.0 : 0.2
            Label { text: globalSetting_stringList[Strings.S.BRIGHTNESS] }
            Slider {
                id: brightnessSlider
                objectName: "colorBrightnessSlider"
                currentIndex: 7
            }
        }

        Row {
            spacing: 10
            Label { text: globalSetting_stringList[Strings.S.SPEED] }
            Slider {
                id: speedSlider
                objectName: "colorSpeedSlider"
                minIndex: 1
                currentIndex: 4
            }
        }

        Row {
            spacing: 10
            visible: Lighting.directionShown(pageColor.effectIndex)
            enabled: Lighting.directionUsable(pageColor.effectIndex)
            Label {
                text: globalSetting_stringList[Strings.S.DIRECTION]
                opacity: parent.enabled ? 1.0 : 0.2
            }
            SteeringWheel {
                id: wheel
                objectName: "colorWheel"
                onWheelClicked: pageColor.playEffect(pageColor.visible)
            }
        }
    }

    // ---- palette and colour editor --------------------------------------

    Item {
        id: paletteArea
        objectName: "paletteArea"
        x: 330
        y: 318
        width: 420
        height: 116
        enabled: Lighting.paletteUsable(pageColor.effectIndex)
        opacity: enabled ? 1.0 : 0.2

        Label {
            x: -10
            width: 100
            text: globalSetting_stringList[Strings.S.COLOR]
        }

        Row {
            x: 100
            spacing: 5

            PaletteRow {
                id: swatches
                cellPrefix: "colorSlot"
                palette: pageColor.palette
                selectedSlot: pageColor.selectedSlot
                showChoice: !pageColor.erasing
                onSlotClicked: (slot) => {
                    pageColor.endFieldEdit();
                    pageColor.selectSlot(slot);
                }
            }

            // Erase: painting gives keys no colour (painting mode only).
            Item {
                objectName: "colorSlotErase"
                width: 23
                height: 23
                visible: modeList.defaultIndex === Lighting.MODE_PAINTING

                Rectangle {
                    x: 2
                    y: 2
                    width: 19
                    height: 19
                    color: "black"
                    border.width: 1
                    border.color: eraseMouse.containsMouse ? globalSetting_color : globalSetting_color_enable
                }

                Text {
                    anchors.centerIn: parent
                    text: "╳"
                    font.family: "Arial"
                    font.pixelSize: 13
                    font.bold: true
                    color: pageColor.erasing || eraseMouse.containsMouse ? globalSetting_color
                                                                         : globalSetting_color_enable
                }

                Image {
                    anchors.fill: parent
                    visible: pageColor.erasing
                    source: sourcePaletteIndex
                }

                MouseArea {
                    id: eraseMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        pageColor.endFieldEdit();
                        pageColor.erasing = true;
                    }
                }
            }
        }

        ColorStrip {
            x: 100
            y: 33
            stripWidth: 249
            stripHeight: 16
            stripName: "colorPageStrip"
            onColorPicked: (r, g, b) => {
                pageColor.endFieldEdit();
                pageColor.takeEditorColour(r, g, b);
            }
        }

        ChannelField {
            id: fieldR
            objectName: "colorFieldR"
            letter: "R"
            x: 112
            y: 64
            onEditEnded: pageColor.takeFields()
        }

        ChannelField {
            id: fieldG
            objectName: "colorFieldG"
            letter: "G"
            x: 172
            y: 64
            onEditEnded: pageColor.takeFields()
        }

        ChannelField {
            id: fieldB
            objectName: "colorFieldB"
            letter: "B"
            x: 232
            y: 64
            onEditEnded: pageColor.takeFields()
        }

        // The editor's colour, the one painting uses.
        Rectangle {
            objectName: "editorSwatch"
            x: 292
            y: 64
            width: 57
            height: 21
            radius: 3
            color: Qt.rgba(pageColor.editorR / 255, pageColor.editorG / 255, pageColor.editorB / 255, 1)
            border.width: 1
            border.color: globalSetting_color_enable
        }
    }
}
