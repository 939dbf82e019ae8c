import QtQuick
import "../common"
import "../js/strings.js" as Strings
import "../js/colors.js" as Colors
import "../js/globalsetting.js" as GS

// The global settings panel: skin, sound, animations, language, background
// picture and the text's size, colour and brightness. It owns the
// look-and-feel values that the root publishes to every page. Every change
// applies at once; only the apply button stores them.
Item {
    id: pageGlobalsetting

    property int _Size: GS.normalSize
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: GS.animationOnMs
    property int skin_No: 1
    property bool isCustomBackground: false
    property string _FontFamily: "Arial"
    property var _StringList: Strings.defaultStrings()
    property string _Url: "https://support.r5studio.example/"

    // The custom background picture as a file URL, "" for none.
    property string customBackgroundUrl: ""
    // The bridge starts with sound on.
    property bool soundOn: true
    property bool skinShown: false
    // The language selector's entries ({ name, code }) and the language in
    // use ("" for the built-in strings).
    property var languages: []
    property string languageCode: ""

    // The text colour: palette R, G, B, the seven swatches, the selected one
    // and the brightness level.
    property int paletteR: GS.defaultSwatchColors[GS.defaultSwatch][0]
    property int paletteG: GS.defaultSwatchColors[GS.defaultSwatch][1]
    property int paletteB: GS.defaultSwatchColors[GS.defaultSwatch][2]
    property var swatches: GS.defaultSwatches()
    property int swatchIndex: GS.defaultSwatch
    property int level: GS.defaultLevel


    function initUI() {
        var config = ui_View.loadApConfig();
        skinShown = GS.boolValue(ui_View.getIsSkinShow());
        initLanguage();
        var s = GS.parseSettings(config, skinShown, languages.length);
        if (s === null) {
            showCurrentChoices();
            return;
        }
        applySkin(s.skin);
        applySoundChoice(s.sound);
        _AnimationSpeed = GS.animationSpeed(s.animation, _AnimationSpeed);
        animationSelector.setCurIndex(s.animation);
        languageSelector.setCurIndex(s.language);
        if (s.language >= 0)
            setLanguage(s.language);
        else if (languageCode !== "")
            useBuiltInStrings();
        setCustomBackground(s.customBackground ? s.backgroundUrl : "");
        _Size = GS.textSize(s.textSize, _Size);
        swatches = s.swatches;
        swatchIndex = s.swatch;
        setPaletteColor(swatches[s.swatch][0], swatches[s.swatch][1], swatches[s.swatch][2], "swatch");
        setLevel(s.level);
        if (s.url !== null)
            _Url = s.url;
    }

    // Without stored settings the selectors show the values in use.
    function showCurrentChoices() {
        skinSelector.setCurIndex(skin_No - 1);
        soundSelector.setCurIndex(soundOn ? 0 : 1);
        animationSelector.setCurIndex(_AnimationSpeed === GS.animationOffMs ? 1 : 0);
    }

    // Sound off, the stored settings back to the shipped ones, reloaded.
    function resetApconfig() {
        ui_View.setEnableAudio(false);
        ui_View.clearAllMedia();
        ui_View.resetApconfig();
        initUI();
        ui_View.playMedia_Index(0);
    }

    function applySettings() {
        var sound = soundSelector.getCurIndex();
        var animation = animationSelector.getCurIndex();
        ui_View.saveApConfig(GS.settingsList({
            skin: skin_No,
            sound: sound >= 0 ? sound : (soundOn ? 0 : 1),
            animation: animation >= 0 ? animation
                                      : (_AnimationSpeed === GS.animationOffMs ? 1 : 0),
            language: languageSelector.getCurIndex() < languages.length
                      ? languageSelector.getCurIndex() : -1,
            customBackground: isCustomBackground,
            backgroundUrl: customBackgroundUrl,
            textSize: _Size,
            swatches: swatches,
            swatch: swatchIndex,
            level: level,
            url: _Url
        }));
        upItem.isGlobalSettingSelect = false;
    }

    function initLanguage() {
        languages = GS.languageEntries(ui_View.chkLanguages());
        languageModel.clear();
        for (var i = 0; i < languages.length; ++i)
            languageModel.append({ textX: languages[i].name });
    }

    // Only an entry of the selector: a stale position leaves the strings.
    function setLanguage(uiIndex) {
        if (!(uiIndex >= 0 && uiIndex < languages.length))
            return;
        var code = languages[uiIndex].code;
        _StringList = GS.mergeStrings(Strings.defaultStrings(), ui_View.getGlobalStrings(code));
        languageCode = code;
        mainIten.translateStrings(code);
        _FontFamily = _StringList[Strings.S.FONT_FAMILY];
    }

    function useBuiltInStrings() {
        _StringList = Strings.defaultStrings();
        languageCode = "";
        mainIten.translateStrings("");
        _FontFamily = _StringList[Strings.S.FONT_FAMILY];
    }

    function translateStrings() {
        var s = _StringList;
        skinModel.setProperty(0, "textX", s[Strings.S.SKIN_1]);
        skinModel.setProperty(1, "textX", s[Strings.S.SKIN_2]);
        for (var i = 0; i < 2; ++i) {
            var word = s[i === 0 ? Strings.S.ON : Strings.S.OFF];
            soundModel.setProperty(i, "textX", word);
            animationModel.setProperty(i, "textX", word);
        }
    }

    function applySkin(skin) {
        skin_No = skin;
        skinSelector.setCurIndex(skin - 1);
        mainIten.setSkin();
    }

    // 0 on, 1 off; anything else leaves the sound as it is and the selector
    // without an entry.
    function applySoundChoice(choice) {
        if (choice === 0 || choice === 1) {
            soundOn = choice === 0;
            ui_View.setEnableAudio(soundOn);
        }
        soundSelector.setCurIndex(choice);
    }

    function setCustomBackground(url) {
        customBackgroundUrl = url;
        isCustomBackground = url !== "";
        mainIten.sourceCustomBackground = url;
    }

    function toggleBackground() {
        if (isCustomBackground) {
            setCustomBackground("");
            return;
        }
        var path = ui_View.getCustomFilePath();
        setCustomBackground(path ? GS.fileUrl(path) : "");
    }

    function applyTextColor() {
        _Color = Colors.argb(GS.levelAlpha(level), paletteR, paletteG, paletteB);
    }

    // One way in for every colour choice; `source` says what it also changes.
    function setPaletteColor(r, g, b, source) {
        var effects = GS.colorSourceEffects(source);
        paletteR = r;
        paletteG = g;
        paletteB = b;
        if (effects.setFields)
            showPaletteInFields();
        if (effects.storeInSwatch && GS.canStoreInSwatch(swatchIndex)) {
            var copy = swatches.slice();
            copy[swatchIndex] = [r, g, b];
            swatches = copy;
        }
        if (effects.setColor)
            applyTextColor();
    }

    function selectSwatch(index) {
        swatchIndex = index;
        var c = swatches[index];
        setPaletteColor(c[0], c[1], c[2], "swatch");
    }

    function setLevel(newLevel) {
        level = newLevel;
        brightnessSlider.setCurIndex(newLevel);
        applyTextColor();
    }

    function showPaletteInFields() {
        fieldR.text = paletteR;
        fieldG.text = paletteG;
        fieldB.text = paletteB;
    }

    // The three fields as typed; a field left empty or invalid keeps its
    // channel.
    function takeFields() {
        var r = Colors.channel(fieldR.text);
        var g = Colors.channel(fieldG.text);
        var b = Colors.channel(fieldB.text);
        setPaletteColor(r === null ? paletteR : r, g === null ? paletteG : g,
                        b === null ? paletteB : b, "fields");
        showPaletteInFields();
    }

    // A click on a button does not take the focus from a field being edited:
    // end the edit here, so its value counts.
    function endFieldEdit() {
        var fields = [fieldR, fieldG, fieldB];
        var editing = fields.some(function(f) { return f.input.activeFocus; });
        if (!editing)
            return;
        takeFields();
        fields.forEach(function(f) { f.input.focus = false; });
    }

    width: 340
    height: 420

    // The check marks follow the size, however it changes.
    readonly property bool largerText: _Size === GS.largerSize
    onLargerTextChanged: showSizeChoice()
    Component.onCompleted: {
        showSizeChoice();
        showPaletteInFields();
    }

    // The two marks act as one choice: a click on the selected one keeps it.
    function chooseSize(size) {
        _Size = size;
        showSizeChoice();
    }

    function showSizeChoice() {
        normalCheck.isSelect = _Size !== GS.largerSize;
        largerCheck.isSelect = _Size === GS.largerSize;
    }

    ListModel {
        id: skinModel
        ListElement { textX: "SKIN 1" }
        ListElement { textX: "SKIN 2" }
    }

    ListModel {
        id: soundModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }

    ListModel {
        id: animationModel
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }

    ListModel {
        id: languageModel
    }

    // A click anywhere else on the panel ends a field's edit.
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            pageGlobalsetting.endFieldEdit();
            mouse.accepted = false;
        }
    }

    ShownPicture {
        objectName: "pageBackground"
        picture: sourceGlobalsettingBackground
    }

    component Label: Text {
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    // A label and its control, 20 px apart; the row with an open list lies
    // above its neighbours.
    component SettingRow: Item {
        property alias label: rowLabel.text
        property bool raised: false
        property bool shown: true
        width: 280
        height: 21
        z: raised ? 1 : 0

        Label {
            id: rowLabel
            visible: parent.shown
            x: 20
            width: 99
            height: parent.height
            horizontalAlignment: Text.AlignRight
        }
    }

    Column {
        id: selectors
        x: 0
        // Without a skin choice the column moves up.
        y: pageGlobalsetting.skinShown ? 22 : 11
        spacing: 10
        z: 1

        SettingRow {
            label: globalSetting_stringList[Strings.S.SKIN]
            shown: pageGlobalsetting.skinShown
            raised: skinSelector.isSelect || skinSelector.sliding
            DropdownList {
                id: skinSelector
                objectName: "skinSelector"
                x: 139
                visible: pageGlobalsetting.skinShown
                mdItems: skinModel
                onListElementClicked: (index) => {
                    pageGlobalsetting.skin_No = index + 1;
                    mainIten.setSkin();
                }
            }
        }

        SettingRow {
            label: globalSetting_stringList[Strings.S.SOUND]
            raised: soundSelector.isSelect || soundSelector.sliding
            DropdownList {
                id: soundSelector
                objectName: "soundSelector"
                x: 139
                mdItems: soundModel
                onListElementClicked: (index) => {
                    pageGlobalsetting.soundOn = index === 0;
                    ui_View.setEnableAudio(index === 0);
                    if (index === 0)
                        ui_View.playMedia_Index(0);
                    else
                        ui_View.clearAllMedia();
                }
            }
        }

        SettingRow {
            label: globalSetting_stringList[Strings.S.ANIMATED]
            raised: animationSelector.isSelect || animationSelector.sliding
            DropdownList {
                id: animationSelector
                objectName: "animationSelector"
                x: 139
                mdItems: animationModel
                onListElementClicked: (index) => {
                    pageGlobalsetting._AnimationSpeed = GS.animationSpeed(index, pageGlobalsetting._AnimationSpeed);
                }
            }
        }

        SettingRow {
            label: globalSetting_stringList[Strings.S.LANGUAGE]
            raised: languageSelector.isSelect || languageSelector.sliding
            DropdownList {
                id: languageSelector
                objectName: "languageSelector"
                x: 139
                mdItems: languageModel
                onListElementClicked: (index) => pageGlobalsetting.setLanguage(index)
            }
        }

        SettingRow {
            label: globalSetting_stringList[Strings.S.BACKGROUND]
            Image {
                id: backgroundSwitch
                objectName: "backgroundSwitch"
                x: 139
                width: 141
                height: 21
                source: sourceBtnFrame

                Label {
                    objectName: "backgroundSwitchText"
                    anchors.centerIn: parent
                    text: "【 " + globalSetting_stringList[pageGlobalsetting.isCustomBackground ? Strings.S.ON : Strings.S.OFF] + " 】"
                    color: backgroundMouse.containsMouse ? globalSetting_color : globalSetting_color_enable
                }

                MouseArea {
                    id: backgroundMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: pageGlobalsetting.toggleBackground()
                }
            }
        }
    }

    // The text's size, colour and brightness.
    Item {
        id: textBox
        objectName: "textBox"
        x: 27
        y: 190
        width: 270
        height: 176

        readonly property int controlX: 95

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: globalSetting_color
            opacity: 0.45
        }

        Label {
            x: 10
            y: 6
            height: 18
            text: globalSetting_stringList[Strings.S.TEXT]
        }

        Label {
            x: 10
            anchors.verticalCenter: normalCheck.verticalCenter
            width: textBox.controlX - 14
            text: globalSetting_stringList[Strings.S.TEXT_SIZE]
        }

        Checkbox {
            id: normalCheck
            objectName: "normalCheck"
            x: textBox.controlX
            y: 30
            chkStr: globalSetting_stringList[Strings.S.TEXT_NORMAL]
            onClicked: pageGlobalsetting.chooseSize(GS.normalSize)
        }

        Checkbox {
            id: largerCheck
            objectName: "largerCheck"
            x: textBox.controlX + 80
            y: 30
            chkStr: globalSetting_stringList[Strings.S.TEXT_LARGER]
            onClicked: pageGlobalsetting.chooseSize(GS.largerSize)
        }

        Label {
            x: 10
            y: 56
            width: textBox.controlX - 14
            height: 14
            text: globalSetting_stringList[Strings.S.TEXT_COLOR]
        }

        Row {
            x: textBox.controlX
            y: 56
            spacing: 5

            Repeater {
                model: GS.swatchCount

                Item {
                    id: swatch
                    required property int index
                    readonly property var rgb: pageGlobalsetting.swatches[index]
                    objectName: "swatch" + index
                    width: 19
                    height: 19

                    Rectangle {
                        width: 19
                        height: 14
                        color: Qt.rgba(swatch.rgb[0] / 255, swatch.rgb[1] / 255, swatch.rgb[2] / 255, 1)
                        border.width: swatchMouse.containsMouse ? 1 : 0
                        border.color: globalSetting_color
                    }

                    Rectangle {
                        objectName: "swatchMark"
                        y: 16
                        width: 19
                        height: 3
                        visible: swatch.index === pageGlobalsetting.swatchIndex
                        color: globalSetting_color
                    }

                    MouseArea {
                        id: swatchMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            pageGlobalsetting.endFieldEdit();
                            pageGlobalsetting.selectSwatch(swatch.index);
                        }
                    }
                }
            }
        }

        ColorStrip {
            x: textBox.controlX - 2
            y: 82
            stripName: "colorStrip"
            onColorPicked: (r, g, b) => {
                pageGlobalsetting.endFieldEdit();
                pageGlobalsetting.setPaletteColor(r, g, b, "strip");
            }
        }

        ChannelField {
            id: fieldR
            objectName: "fieldR"
            onEditEnded: pageGlobalsetting.takeFields()
            letter: "R"
            x: textBox.controlX + 12
            y: 106
        }

        ChannelField {
            id: fieldG
            objectName: "fieldG"
            onEditEnded: pageGlobalsetting.takeFields()
            letter: "G"
            x: textBox.controlX + 70
            y: 106
        }

        ChannelField {
            id: fieldB
            objectName: "fieldB"
            onEditEnded: pageGlobalsetting.takeFields()
            letter: "B"
            x: textBox.controlX + 128
            y: 106
        }

        Label {
            x: 10
            y: 144
            width: textBox.controlX - 14
            height: 21
            text: globalSetting_stringList[Strings.S.TEXT_BRIGHTNESS]
        }

        Slider {
            id: brightnessSlider
            objectName: "brightnessSlider"
            x: textBox.controlX
            y: 144
            onSliderClicked: (index) => pageGlobalsetting.setLevel(index)
        }
    }

    Button_2state {
        id: resetButton
        objectName: "settingsResetButton"
        x: textBox.x + textBox.width - width - 4 - applyButton.width
        y: textBox.y + textBox.height + 12
        source0: sourceReset0
        source1: sourceReset1
        onClicked: {
            pageGlobalsetting.endFieldEdit();
            pageGlobalsetting.resetApconfig();
        }
    }

    Button_2state {
        id: applyButton
        objectName: "settingsApplyButton"
        x: textBox.x + textBox.width - width
        y: resetButton.y
        source0: sourceApply0
        source1: sourceApply1
        onClicked: {
            pageGlobalsetting.endFieldEdit();
            pageGlobalsetting.applySettings();
        }
    }
}
