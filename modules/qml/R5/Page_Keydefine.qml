import QtQuick
import "../common"
import "../js/keydefine.js" as KeyDefine
import "../js/shell.js" as Shell
import "../js/strings.js" as Strings

// Key assignment page: the keyboard picture, the function menu that gives
// the selected key another key, a media function or a macro, and the
// gaming-mode check box. Apply stores the whole key matrix in the profile and
// on the keyboard.
Item {
    id: pageKeydefine

    // The key-name dictionary (KeyCodeString).
    property var keyCodeString: null
    readonly property alias model: _model
    readonly property alias gamingMode: _GamingMode_CHK
    readonly property bool isDragging: dragImage.visible
    // Where the pointer of the key being dragged is, in page coordinates.
    property point dragPoint: Qt.point(-1, -1)
    property point dragGrip: Qt.point(0, 0)

    function initUI(isFirst, _HWDef) {
        if (isFirst === true)
            _model.initUI(_HWDef);
        refreshMacroList();
        var codes = [];
        for (var m = 0; m < _model.keyCodes.length; ++m)
            codes.push(KeyDefine.codeFromStored(ui_View.getKeydefine(m)));
        _model.setCodes(codes);
        keyCodeToUI(_model.codeAt(_model.curKeyMatrix));
        _GamingMode_CHK.isSelect = KeyDefine.toInt(ui_View.ui_82H_GetKeyboardMode()) !== 0;
    }

    function translateStrings() {
        var strings = globalSetting_stringList;
        var menuRows = [Strings.S.KEYBOARD, Strings.S.MEDIA, Strings.S.MACRO_ENTRY];
        fillTexts(menu1Model, menuRows.map(function(i) { return strings[i]; }));
        fillTexts(mediaModel, KeyDefine.mediaCodes.map(function(c, r) {
            return strings[Strings.S.MEDIA_NEXT_TRACK + r];
        }));
    }

    // Shows what the code does: the first menu's row and the second control's
    // content.
    function keyCodeToUI(keyCode) {
        var code = KeyDefine.toInt(keyCode);
        var slots = [];
        if (KeyDefine.kindOf(code) === KeyDefine.KIND_MACRO) {
            refreshMacroList();
            for (var i = 0; i < macroModel.count; ++i)
                slots.push(KeyDefine.macroSlotOf(ui_View.loadMacroIniConfig(macroModel.get(i).textX)));
        }
        var name = keyCodeString ? keyCodeString.keycodeTostr(code & 0xFF) : undefined;
        var ui = KeyDefine.uiForCode(code, name, slots);
        _menu1.setCurIndex(ui.menuRow);
        _menu2_0.setKeycodeUSB(ui.keyBoxCode);
        _menu2_1.setCurIndex(ui.mediaRow);
        _menu2_2.setCurIndex(ui.macroRow);
    }

    function fillTexts(listModel, texts) {
        if (listModel.count !== texts.length) {
            listModel.clear();
            for (var i = 0; i < texts.length; ++i)
                listModel.append({ textX: String(texts[i]), textR: "" });
            return;
        }
        for (var j = 0; j < texts.length; ++j)
            listModel.setProperty(j, "textX", String(texts[j]));
    }

    // Reloads the macro names, keeping the selected one when it is still there.
    function refreshMacroList() {
        var row = _menu2_2.getCurIndex();
        var selected = (row >= 0 && row < macroModel.count) ? macroModel.get(row).textX : null;
        var names = ui_View.getMacroIniNames().map(KeyDefine.macroNameOf);
        fillTexts(macroModel, names);
        _menu2_2.setCurIndex(selected === null ? -1 : names.indexOf(selected));
    }

    function setSelectedCode(code) {
        _model.setCode(_model.curKeyMatrix, code);
    }

    // Binds the selected key to the macro of that row: the macro goes to its
    // slot on the keyboard now, the key to it on Apply. A macro bound to no
    // slot is left alone.
    function chooseMacro(row) {
        if (row < 0 || row >= macroModel.count)
            return;
        var name = macroModel.get(row).textX;
        var config = ui_View.loadMacroIniConfig(name);
        var slot = KeyDefine.macroSlotOf(config);
        if (slot < 0)
            return;
        ui_View.setMacroIniConfig(name, config);
        ui_View.ui_10H_SetMacroKey(slot, name);
        setSelectedCode(KeyDefine.macroCode(slot, KeyDefine.macroTypeOnce));
    }

    function chooseMenu(row) {
        _menu2_0.setKeycodeUSB(-1);
        _menu2_1.setCurIndex(-1);
        _menu2_2.setCurIndex(-1);
    }

    function resetKey() {
        _model.resetCode(_model.curKeyMatrix);
        keyCodeToUI(_model.codeAt(_model.curKeyMatrix));
    }

    function resetAll() {
        _model.resetAll();
        keyCodeToUI(_model.codeAt(_model.curKeyMatrix));
    }

    function apply() {
        mainIten.setProtectUI(800);
        if (_menu1.getCurIndex() === KeyDefine.MENU_MACRO && _menu2_2.getCurIndex() >= 0)
            chooseMacro(_menu2_2.getCurIndex());
        applyAll();
    }

    // Without a keyboard picture there is nothing to store: sending would
    // clear every key of the keyboard.
    function applyAll() {
        if (_model.hasKey.indexOf(true) < 0)
            return;
        ui_View.ui_0C0DH_SetKeyMatrix(_model.flatMatrix());
    }

    // A key can be dropped on the key box while the box shows and the
    // function menu takes input.
    function dropTargetShown() {
        return _menu1.getCurIndex() === KeyDefine.MENU_KEYBOARD && functionMenu.enabled;
    }

    function keyBoxRect() {
        var corner = _menu2_0.mapToItem(pageKeydefine, 0, 0);
        return Qt.rect(corner.x, corner.y, _menu2_0.width, _menu2_0.height);
    }

    function startDrag(key, px, py) {
        dragGrip = Qt.point(px, py);
        dragPoint = key.mapToItem(pageKeydefine, px, py);
        dragImage.keyType = key.keyType;
        dragImage.name = key.name;
        dragImage.width = key.width;
        dragImage.height = key.height;
    }

    function moveDrag(key, px, py) {
        dragPoint = key.mapToItem(pageKeydefine, px, py);
        if (!dropTargetShown())
            return;
        dragImage.x = dragPoint.x - dragGrip.x;
        dragImage.y = dragPoint.y - dragGrip.y;
        // The picture follows once the pointer has really moved.
        if (Math.abs(px - dragGrip.x) + Math.abs(py - dragGrip.y) > 3)
            dragImage.visible = true;
        _menu2_0.isIn = KeyDefine.contains(keyBoxRect(), dragPoint.x, dragPoint.y);
    }

    function endDrag() {
        var key = _model.dragingKey;
        var dropped = key && dropTargetShown()
                && KeyDefine.contains(keyBoxRect(), dragPoint.x, dragPoint.y)
                && KeyDefine.isDroppable(key.keyCode_Default);
        _menu2_0.isIn = false;
        dragImage.visible = false;
        if (!dropped)
            return;
        setSelectedCode(key.keyCode_Default);
        _menu2_0.setKeycodeUSB(key.keyCode_Default);
    }

    width: 759
    height: 442

    Component.onCompleted: translateStrings()

    Connections {
        target: typeof downItem !== "undefined" ? downItem : null
        ignoreUnknownSignals: true
        function onBtnTotalResetClicked() { pageKeydefine.resetAll(); }
        function onBtnTotalApplyClicked() { pageKeydefine.applyAll(); }
    }

    ListModel { id: menu1Model }
    ListModel { id: mediaModel }
    ListModel { id: macroModel }

    ShownPicture {
        objectName: "pageBackground"
        picture: sourceFnKeydefineBackground
    }

    Model_KeyDefine_R5 {
        id: _model
        objectName: "keyboardModel"
        x: 23
        y: 97
        onKeySelected: (matrix) => pageKeydefine.keyCodeToUI(codeAt(matrix))
        onKeyPressed: (key, px, py) => pageKeydefine.startDrag(key, px, py)
        onKeyDragged: (key, px, py) => pageKeydefine.moveDrag(key, px, py)
        onDragKey: pageKeydefine.endDrag()
    }

    // First menu, its three second controls, Reset and Apply: usable only in
    // gaming mode.
    Item {
        id: functionMenu
        objectName: "functionMenu"
        z: 2
        anchors.fill: parent
        enabled: _GamingMode_CHK.isSelect
        opacity: enabled ? 1.0 : 0.2

        DropdownList {
            id: _menu1
            objectName: "menu1"
            x: 140
            y: 15
            // The open list lies over its neighbours.
            z: isSelect ? 2 : 1
            mdItems: menu1Model
            onListElementClicked: (index) => pageKeydefine.chooseMenu(index)
        }

        KeyInput {
            id: _menu2_0
            objectName: "menu2_0"
            x: _menu1.x + _menu1.width + 20
            y: _menu1.y
            visible: _menu1.defaultIndex === KeyDefine.MENU_KEYBOARD
            keyNames: pageKeydefine.keyCodeString
            onClearKey: pageKeydefine.setSelectedCode(0)
        }

        DropdownList {
            id: _menu2_1
            objectName: "menu2_1"
            x: _menu2_0.x
            y: _menu1.y
            z: isSelect ? 2 : 1
            visible: _menu1.defaultIndex === KeyDefine.MENU_MEDIA
            mdItems: mediaModel
            onListElementClicked: (index) => pageKeydefine.setSelectedCode(KeyDefine.mediaCodeOf(index))
        }

        FileListButton {
            id: _menu2_2
            objectName: "menu2_2"
            x: _menu2_0.x
            y: _menu1.y
            z: isSelect ? 2 : 1
            visible: _menu1.defaultIndex === KeyDefine.MENU_MACRO
            mdItems: macroModel
            onRequestToUpdateList: pageKeydefine.refreshMacroList()
            onListElementClicked: (index) => pageKeydefine.chooseMacro(index)
        }

        Image {
            id: twoButtonFrame
            x: _menu1.x + 420
            y: 11
            width: 64
            height: 30
            source: sourceFram2btn

            Button_2state {
                id: _Reset_IMG
                objectName: "resetKeyButton"
                x: 2
                y: 3
                width: 30
                height: 24
                source0: sourceReset0
                source1: sourceReset1
                onClicked: pageKeydefine.resetKey()
            }

            Button_2state {
                id: _Apply_IMG
                objectName: "applyKeysButton"
                x: _Reset_IMG.x + _Reset_IMG.width
                y: 3
                width: 30
                height: 24
                source0: sourceApply0
                source1: sourceApply1
                onClicked: pageKeydefine.apply()
            }
        }
    }

    Checkbox {
        id: _GamingMode_CHK
        objectName: "gamingModeCheck"
        x: 20
        y: 305
        lightOnHover: true
        chkStr: globalSetting_stringList[Strings.S.GAMING_MODE]
        onClicked: (select) => ui_View.ui_02H_SetKeyboardMode(select ? 1 : 0)
    }

    // Why the menus above are dimmed.
    Text {
        objectName: "gamingModeHint"
        x: _GamingMode_CHK.x + _GamingMode_CHK.width + 16
        anchors.verticalCenter: _GamingMode_CHK.verticalCenter
        visible: !_GamingMode_CHK.isSelect
        text: globalSetting_stringList[Strings.S.GAMING_MODE_HINT]
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color_disable
    }

    // The picture of the key being dragged, over everything on the page.
    Item {
        id: dragImage
        objectName: "dragImage"
        property int keyType: 0
        property string name: ""
        z: 10
        visible: false
        opacity: _menu2_0.isIn ? 0.5 : 1.0

        Image {
            anchors.fill: parent
            source: dragImage.keyType > 0
                    ? Shell.picture(skin_No, "model_kb", "k" + dragImage.keyType + "-0.png") : ""
        }
        Image {
            anchors.fill: parent
            source: dragImage.keyType > 0
                    ? Shell.picture(skin_No, "model_kb", "k" + dragImage.keyType + "-1.png") : ""
        }
        Text {
            anchors.fill: parent
            anchors.margins: 3
            anchors.bottomMargin: 5
            text: dragImage.name
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 7
            font.family: globalSetting_fontFamily
            font.pixelSize: 11
            font.bold: true
            color: globalSetting_color
        }
    }
}
