import QtQuick
import "../common"
import "../js/strings.js" as Strings
import "../js/macro.js" as Macro

// Macro page: the macro library on the left, the selected macro's lines on
// the right, recording from the keyboard and line editing in between. Every
// change is saved at once; saving a bound macro also sends it to its slot.
Item {
    id: pageMacro

    property bool isRecordStart: false
    property string scrapbook: ""
    property bool isUnlimitedCopy: false
    // Our own option: record the time between key events as delay lines.
    property bool recordDelays: false
    // The clock of a recording, in ms; tests bring their own.
    property var clock: function() { return Date.now(); }
    property real lastRecordTime: -1
    property int delayValue: 1000
    // The macro list row that the context menu and a rename act on.
    property int menuIndex: -1
    property int renameIndex: -1

    readonly property int currentMacro: macroList.lvItems.currentIndex
    readonly property bool hasMacro: currentMacro >= 0 && currentMacro < md_MacroFile.count
    readonly property int currentLine: actionList.lvItems.currentIndex
    readonly property bool hasLine: currentLine >= 0 && currentLine < md_MacroActions.count

    function initUI() {
        refreshMacroFiles();
        recordDelays = Macro.isTrue(ui_View.loadStudioSetting(Macro.recordDelaysKey, false));
    }

    function translateStrings() {
        var s = globalSetting_stringList;
        var S = Strings.S;
        var names = [s[S.LOAD], s[S.SAVE], s[S.RENAME], s[S.CANCEL]];
        for (var i = 0; i < names.length; ++i)
            mod2.setProperty(i, "name", String(names[i]));
    }

    function refreshMacroFiles() {
        var names = Macro.macroNames(ui_View.getMacroIniNames());
        md_MacroFile.clear();
        for (var i = 0; i < names.length; ++i)
            md_MacroFile.append({ textX: names[i], textR: "" });
        macroList.lvItems.currentIndex = -1;
    }

    function refreshMacroActions() {
        md_MacroActions.clear();
        actionList.lvItems.currentIndex = -1;
        var name = getCurrentMacroName();
        if (name === undefined)
            return;
        var lines = ui_View.loadMacroIni(name);
        for (var i = 0; i < lines.length; ++i)
            md_MacroActions.append(Macro.splitLine(lines[i]));
    }

    function getCurrentMacroName() {
        return hasMacro ? md_MacroFile.get(currentMacro).textX : undefined;
    }

    function lineAt(index) {
        var row = md_MacroActions.get(index);
        return Macro.joinLine(row.textX, row.textR);
    }

    function getAllMacroActions() {
        var lines = [];
        for (var i = 0; i < md_MacroActions.count; ++i)
            lines.push(lineAt(i));
        return lines;
    }

    function getCurrentMacroActions() {
        return hasLine ? lineAt(currentLine) : undefined;
    }

    // A file that is gone cannot hold the shown lines: drop them.
    function save() {
        var name = getCurrentMacroName();
        if (name === undefined)
            return;
        if (!ui_View.saveMacroIni(name, getAllMacroActions()))
            md_MacroActions.clear();
    }

    // The list view moves its selection only at its next polish: insert at
    // one computed place and set the selection here.
    function insertLines(lines) {
        if (!hasMacro || lines.length === 0)
            return;
        var current = currentLine;
        var at = Macro.insertionIndex(current, md_MacroActions.count);
        var count = md_MacroActions.count;
        for (var i = 0; i < lines.length; ++i)
            md_MacroActions.insert(at + i, Macro.splitLine(lines[i]));
        actionList.lvItems.currentIndex = Macro.selectionAfterInsert(current, count, lines.length);
        save();
    }

    function addKey() {
        var name = _KeyCodeString.keycodeTostr(keyInput.tmpKeycodeUSB);
        if (name !== undefined)
            insertLines(Macro.keyLines(name));
    }

    function addMouse() {
        var name = _KeyCodeString.mousecodeTostr(Macro.mouseCode(mouseChooser.getCurIndex()));
        if (name !== undefined)
            insertLines(Macro.keyLines(name));
    }

    function commitDelay() {
        delayValue = Macro.confirmedDelay(delayInput.text);
        delayInput.text = String(delayValue);
    }

    function addDelay() {
        commitDelay();
        insertLines([Macro.delayLine(delayValue)]);
    }

    function removeCurrentLine() {
        var index = currentLine;
        md_MacroActions.remove(index);
        actionList.lvItems.currentIndex = Macro.selectionAfterRemove(index, md_MacroActions.count);
        save();
    }

    function deleteLine() {
        if (hasLine)
            removeCurrentLine();
    }

    function cutLine() {
        if (!hasLine)
            return;
        scrapbook = lineAt(currentLine);
        isUnlimitedCopy = false;
        removeCurrentLine();
    }

    function pasteLine() {
        if (scrapbook === "" || !hasMacro)
            return;
        var line = scrapbook;
        if (!isUnlimitedCopy)
            scrapbook = "";
        insertLines([line]);
    }

    function copyLine() {
        if (!hasLine)
            return;
        scrapbook = lineAt(currentLine);
        isUnlimitedCopy = true;
    }

    function editAction(index) {
        switch (index) {
        case 0: deleteLine(); break;
        case 1: cutLine(); break;
        case 2: pasteLine(); break;
        default: copyLine(); break;
        }
    }

    function startRecording() {
        if (!hasMacro || isRecordStart)
            return;
        md_MacroActions.clear();
        actionList.lvItems.currentIndex = -1;
        if (getCurrentMacroName() === "")
            return;
        // Keys typed for the macro must not also land in a text field.
        pageMacro.forceActiveFocus();
        keyInput.isSelect = false;
        lastRecordTime = -1;
        isRecordStart = true;
    }

    function stopRecording() {
        if (!isRecordStart)
            return;
        isRecordStart = false;
        save();
    }

    function detectKeyboard(isDown, usbCode) {
        keyInput.detectKeyboard(isDown, usbCode);
        if (!isRecordStart)
            return;
        var name = _KeyCodeString.keycodeTostr(usbCode);
        if (name === undefined)
            return;
        var now = clock();
        var gap = lastRecordTime < 0 ? -1 : now - lastRecordTime;
        lastRecordTime = now;
        var lines = Macro.recordedLines(name, isDown, gap, recordDelays);
        for (var i = 0; i < lines.length; ++i)
            md_MacroActions.append(Macro.splitLine(lines[i]));
    }

    function setRecordDelays(on) {
        recordDelays = on;
        ui_View.saveStudioSetting(Macro.recordDelaysKey, on);
    }

    function selectMacro() {
        refreshMacroActions();
    }

    function createMacro() {
        if (isRecordStart)
            return;
        var name = String(ui_View.createMacroIni() || "");
        if (name === "")
            return;
        md_MacroFile.append({ textX: name, textR: "" });
        macroList.lvItems.currentIndex = md_MacroFile.count - 1;
        refreshMacroActions();
    }

    function deleteMacro() {
        if (isRecordStart || !hasMacro)
            return;
        if (ui_View.deleteMacroIni(getCurrentMacroName()) !== true)
            return;
        md_MacroFile.remove(currentMacro);
        macroList.lvItems.currentIndex = -1;
        refreshMacroActions();
    }

    function openContextMenu(index) {
        var row = macroList.lvItems.itemAtIndex(index);
        if (!row)
            return;
        // Beside the row, clear of the list and its scroll bar.
        var place = row.mapToItem(pageMacro, 0, 0);
        menuIndex = index;
        closing.stop();
        contextMenu.x = macroList.x + macroList.width + 2;
        contextMenu.y = place.y;
        contextMenu.opacity = 0;
        contextMenu.visible = true;
        opening.restart();
    }

    function closeContextMenu() {
        if (!contextMenu.visible || closing.running)
            return;
        opening.stop();
        closing.restart();
    }

    // Each entry closes the menu first, then acts on the right-clicked macro.
    function contextEntryClicked(entry) {
        var index = menuIndex;
        closeContextMenu();
        if (index < 0 || index >= md_MacroFile.count)
            return;
        var name = md_MacroFile.get(index).textX;
        switch (entry) {
        case 0:
            ui_View.loadMacroIniFromFile(name);
            if (name === getCurrentMacroName())
                refreshMacroActions();
            break;
        case 1:
            ui_View.saveMacroIniToFile(name);
            break;
        case 2:
            renameIndex = index;
            macroList.editFileName(index);
            break;
        default:
            break;
        }
    }

    // The list already shows the new name; a rename that did not happen (the
    // name exists, or is refused) must not leave it there, or the next save
    // would go to the other file.
    function renameFinished(oldName, newName) {
        var index = renameIndex;
        renameIndex = -1;
        if (newName === oldName)
            return;
        ui_View.renameMacroIniFile(oldName, newName);
        if (Macro.renameFailed(ui_View.getMacroIniNames(), oldName)
                && index >= 0 && index < md_MacroFile.count)
            md_MacroFile.setProperty(index, "textX", oldName);
    }

    width: 759
    height: 396

    Connections {
        target: typeof mainItem_R5 !== "undefined" ? mainItem_R5 : null
        function onMsg_KB(isDown, usbCode) { pageMacro.detectKeyboard(isDown, usbCode); }
    }

    ListModel {
        id: md_MacroFile
        objectName: "md_MacroFile"
    }

    ListModel {
        id: md_MacroActions
        objectName: "md_MacroActions"
    }

    ListModel {
        id: md_MouseAction
        ListElement { textX: qsTr("MOUSE【 LEFT 】") }
        ListElement { textX: qsTr("MOUSE【 RIGHT 】") }
        ListElement { textX: qsTr("MOUSE【 MIDDLE 】") }
        ListElement { textX: qsTr("MOUSE【 BACKWARD 】") }
        ListElement { textX: qsTr("MOUSE【 FORWARD 】") }
    }

    ListModel {
        id: mod2
        objectName: "mod2"
        ListElement { name: "LOAD" }
        ListElement { name: "SAVE" }
        ListElement { name: "RENAME" }
        ListElement { name: "CANCEL" }
    }

    ShownPicture {
        objectName: "pageBackground"
        picture: sourceFnCommonBackground
    }

    // Macro list with its header; the header's add and delete buttons stay
    // hidden.
    Image {
        id: macroHeader
        x: 119
        y: 55
        width: 141
        height: 21
        source: sourceSlider

        Text {
            anchors.centerIn: parent
            text: globalSetting_stringList[Strings.S.MACRO_TITLE]
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            font.bold: true
            color: globalSetting_color
        }

        Button_2state {
            objectName: "macroAddButton"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: false
            enabled: !pageMacro.isRecordStart
            source0: sourceAdd0
            source1: sourceAdd1
            onClicked: pageMacro.createMacro()
        }

        Button_2state {
            objectName: "macroDeleteButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: false
            enabled: !pageMacro.isRecordStart && pageMacro.hasMacro
            source0: sourceDelete0
            source1: sourceDelete1
            onClicked: pageMacro.deleteMacro()
        }
    }

    FileList {
        id: macroList
        objectName: "macroList"
        x: 114
        y: 76
        mdItems: md_MacroFile
        enabled: !pageMacro.isRecordStart
        opacity: enabled ? 1.0 : 0.4
        onListElementClicked: (index) => pageMacro.selectMacro()
        onListElementRightBtnClicked: (index) => pageMacro.openContextMenu(index)
        onEditFileName_completed: (oldName, newName) => pageMacro.renameFinished(oldName, newName)
    }

    // Line list with its header, the record and stop buttons at its end.
    Image {
        id: actionHeader
        x: 468
        y: 55
        width: 141
        height: 21
        source: sourceSlider

        Text {
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            text: globalSetting_stringList[Strings.S.ACTION]
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            font.bold: true
            color: globalSetting_color
        }

        Button_2state {
            id: recordButton
            objectName: "recordButton"
            x: parent.width - 44
            enabled: pageMacro.hasMacro && !pageMacro.isRecordStart
            source0: sourceRecord0
            source1: sourceRecord1
            onClicked: pageMacro.startRecording()
        }

        Button_2state {
            id: stopButton
            objectName: "stopButton"
            x: parent.width - 21
            enabled: pageMacro.isRecordStart
            source0: sourceStop0
            source1: sourceStop1
            onClicked: pageMacro.stopRecording()
        }
    }

    // Beside the record buttons when its label fits the page there (long
    // labels at the larger text size do not), else under the action list.
    Checkbox {
        id: delaysCheckbox
        readonly property real besideX: actionHeader.x + actionHeader.width + 10
        readonly property bool fitsBeside: besideX + width <= pageMacro.width - 4
        objectName: "recordDelaysCheckbox"
        x: fitsBeside ? besideX : actionList.x
        y: fitsBeside ? actionHeader.y + (actionHeader.height - height) / 2
                      : actionList.y + actionList.height + 8
        enabled: !pageMacro.isRecordStart
        isSelect: pageMacro.recordDelays
        chkStr: globalSetting_stringList[Strings.S.RECORD_DELAYS]
                || Strings.defaults[Strings.S.RECORD_DELAYS]
        onClicked: (select) => pageMacro.setRecordDelays(select)
    }

    FileList {
        id: actionList
        objectName: "actionList"
        x: 463
        y: 76
        mdItems: md_MacroActions
    }

    // What to do while the action list has nothing to show.
    Text {
        objectName: "actionHint"
        x: actionList.x + 12
        width: actionList.width - 24
        anchors.verticalCenter: actionList.verticalCenter
        visible: !pageMacro.isRecordStart && (!pageMacro.hasMacro || md_MacroActions.count === 0)
        text: globalSetting_stringList[pageMacro.hasMacro ? Strings.S.MACRO_EMPTY_HINT
                                                          : Strings.S.MACRO_CHOOSE_HINT]
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color_disable
    }

    // Delete, cut, paste and copy; each names itself to its left while the
    // pointer is over it.
    Repeater {
        model: [
            { label: Strings.S.DELETE, icon0: sourceSolidDelete0, icon1: sourceSolidDelete1 },
            { label: Strings.S.CUT, icon0: sourceSolidCut0, icon1: sourceSolidCut1 },
            { label: Strings.S.PASTE, icon0: sourceSolidPaste0, icon1: sourceSolidPaste1 },
            { label: Strings.S.COPY, icon0: sourceSolidCopy0, icon1: sourceSolidCopy1 },
        ]

        Button_2state {
            id: editButton
            required property int index
            required property var modelData
            objectName: ["deleteButton", "cutButton", "pasteButton", "copyButton"][index]
            x: 446
            y: 77 + 22 * index
            width: 21
            height: 21
            enabled: index === 2 ? (pageMacro.scrapbook !== "" && pageMacro.hasMacro)
                                 : pageMacro.hasLine
            source0: modelData.icon0
            source1: modelData.icon1
            onClicked: pageMacro.editAction(index)

            Text {
                objectName: "hoverLabel"
                anchors.right: parent.left
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                visible: editButton.mouse.containsMouse && editButton.enabled
                text: globalSetting_stringList[editButton.modelData.label]
                font.family: globalSetting_fontFamily
                font.pixelSize: globalSetting_size
                font.bold: true
                color: globalSetting_color
            }
        }
    }

    // The editor: mouse chooser, key field and delay field, each with its
    // add button.
    KeyInput_2 {
        id: keyInput
        objectName: "keyInput"
        x: 290
        y: 233
    }

    Button_2state {
        objectName: "addKeyButton"
        x: 446
        y: keyInput.y + 1
        enabled: pageMacro.hasMacro && keyInput.tmpKeycodeUSB > 0
        source0: sourceAdd0
        source1: sourceAdd1
        onClicked: pageMacro.addKey()
    }

    Rectangle {
        id: delayField
        objectName: "delayField"
        x: 290
        y: 261
        width: 151
        height: 23
        color: "black"

        Image {
            anchors.fill: parent
            source: sourceSlider
        }

        Row {
            anchors.centerIn: parent

            Text {
                id: delayPrefix
                anchors.verticalCenter: parent.verticalCenter
                text: "DELAY【 "
                font.family: globalSetting_fontFamily
                font.pixelSize: globalSetting_size
                font.bold: true
                color: delayInput.activeFocus || delayMouse.containsMouse
                       ? globalSetting_color : globalSetting_color_enable
            }

            TextInput {
                id: delayInput
                objectName: "delayInput"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(contentWidth, 8)
                text: "1000"
                maximumLength: 5
                validator: RegularExpressionValidator { regularExpression: Macro.delayPattern }
                inputMethodHints: Qt.ImhDigitsOnly
                selectByMouse: true
                font: delayPrefix.font
                color: delayPrefix.color
                selectionColor: globalSetting_color
                onAccepted: pageMacro.commitDelay()
                // Qt emits nothing when an empty field loses the focus.
                onActiveFocusChanged: if (!activeFocus) pageMacro.commitDelay()
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: " 】ms"
                font: delayPrefix.font
                color: delayPrefix.color
            }
        }

        // Clicks anywhere on the field edit the number.
        MouseArea {
            id: delayMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                delayInput.forceActiveFocus();
                delayInput.selectAll();
            }
        }
    }

    Button_2state {
        objectName: "addDelayButton"
        x: 446
        y: delayField.y + 1
        enabled: pageMacro.hasMacro
        source0: sourceAdd0
        source1: sourceAdd1
        onClicked: pageMacro.addDelay()
    }

    // Above the key field, whose place its open list covers.
    DropdownList {
        id: mouseChooser
        objectName: "mouseChooser"
        x: 290
        y: 206
        z: (isSelect || sliding) ? 2 : 0
        width: 151
        mdItems: md_MouseAction
        defaultIndex: 0
    }

    Button_2state {
        objectName: "addMouseButton"
        x: 446
        y: 206
        enabled: pageMacro.hasMacro && mouseChooser.getCurIndex() >= 0
        source0: sourceAdd0
        source1: sourceAdd1
        onClicked: pageMacro.addMouse()
    }

    // While the context menu is open, a click anywhere else closes it; once it
    // fades out, clicks reach the page again.
    MouseArea {
        objectName: "macroMenuDismiss"
        anchors.fill: parent
        z: 9
        visible: contextMenu.visible && !closing.running
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: pageMacro.closeContextMenu()
    }

    Column {
        id: contextMenu
        // Entries are 45 px wide unless a translated name needs more.
        property real entryWidth: 45
        objectName: "macroMenu"
        z: 10
        visible: false
        opacity: 0

        Repeater {
            model: mod2

            Rectangle {
                id: entry
                required property int index
                required property string name
                objectName: "macroMenuEntry" + index
                width: contextMenu.entryWidth
                height: 20
                color: "black"
                border.width: 1
                border.color: entryMouse.containsMouse ? globalSetting_color : "#40FFFFFF"

                Text {
                    id: entryText
                    anchors.centerIn: parent
                    text: entry.name
                    onImplicitWidthChanged: contextMenu.entryWidth =
                        Math.max(contextMenu.entryWidth, implicitWidth + 8)
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size
                    font.bold: true
                    color: entryMouse.containsMouse ? globalSetting_color : globalSetting_color_enable
                }

                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: !closing.running
                    onClicked: pageMacro.contextEntryClicked(entry.index)
                }
            }
        }
    }

    NumberAnimation {
        id: opening
        target: contextMenu
        property: "opacity"
        from: 0
        to: 1
        duration: animation_speed * 1.5
        easing.type: Easing.OutExpo
    }

    NumberAnimation {
        id: closing
        target: contextMenu
        property: "opacity"
        from: 1
        to: 0
        duration: animation_speed
        easing.type: Easing.OutExpo
        onFinished: contextMenu.visible = false
    }
}
