import QtQuick
import "basic"
import "common"
import "R5"
import "js/shell.js" as Shell

// The scene's root: window regions, the look-and-feel every page binds to,
// busy protection, drag to move, and the opening and closing animations.
Item {
    id: mainIten

    // Published to every page; the global settings page owns the values.
    property int globalSetting_size: _Page_Globalsetting._Size
    property color globalSetting_color: _Page_Globalsetting._Color
    property color globalSetting_color_enable: _Page_Globalsetting._ColorEnable
    property color globalSetting_color_disable: _Page_Globalsetting._ColorDisable
    property int animation_speed: _Page_Globalsetting._AnimationSpeed
    property var globalSetting_stringList: _Page_Globalsetting._StringList
    property string globalSetting_fontFamily: _Page_Globalsetting._FontFamily
    property string globalSetting_url: "https://r5studio.example/"
    property int skin_No: _Page_Globalsetting.skin_No
    property bool isCustomBackground: _Page_Globalsetting.isCustomBackground
    property url sourceCustomBackground: ""

    // Pictures of the current skin.
    property url sourceBackground: Shell.picture(skin_No, "", "background.png")

    property url sourceFrameBackground: Shell.picture(skin_No, "frame", "frameBackground.png")
    property url sourceDecoration1: Shell.picture(skin_No, "frame", "decoration1.png")
    property url sourceDecoration2: Shell.picture(skin_No, "frame", "decoration2.png")

    property url sourceAS0: Shell.picture(skin_No, "list_up", "applicationSetting_0.png")
    property url sourceAS1: Shell.picture(skin_No, "list_up", "applicationSetting_1.png")
    property url sourceAM0: Shell.picture(skin_No, "list_up", "applicationMinimize_0.png")
    property url sourceAM1: Shell.picture(skin_No, "list_up", "applicationMinimize_1.png")
    property url sourceListUpContainer: Shell.picture(skin_No, "list_up", "listUpContainer.png")

    property url sourceListDnContainer: Shell.picture(skin_No, "list_dn", "listDnContainer.png")

    property url sourceListPfContainer: Shell.picture(skin_No, "list_pf", "listPfContainer.png")
    property url sourceFW0: Shell.picture(skin_No, "list_pf", "profileFW_0.png")
    property url sourceFW1: Shell.picture(skin_No, "list_pf", "profileFW_1.png")

    property url sourceListFnBtn_0: Shell.picture(skin_No, "list_fn", "listFnBtn_0.png")
    property url sourceListFnBtn_1: Shell.picture(skin_No, "list_fn", "listFnBtn_1.png")

    property url sourceGlobalsettingBackground: Shell.picture(skin_No, "list_center", "globalsettingBackground.png")
    property url sourceFnColorBackground: Shell.picture(skin_No, "list_center", "fnColorBackground.png")
    property url sourceFnKeydefineBackground: Shell.picture(skin_No, "list_center", "fnKeydefineBackground.png")
    property url sourceFnCommonBackground: Shell.picture(skin_No, "list_center", "fnCommonBackground.png")

    property url sourceSlider: Shell.picture(skin_No, "common", "slider_BASE.png")
    property url sourceLine: Shell.picture(skin_No, "common", "draw_line.png")
    property url sourceInputValue: Shell.picture(skin_No, "common", "draw_inputValue.png")
    property url sourcePaletteIndex: Shell.picture(skin_No, "common", "draw_paletteIndex.png")
    property url sourceCHK0: Shell.picture(skin_No, "common", "checkbox_0.png")
    property url sourceCHK1: Shell.picture(skin_No, "common", "checkbox_1.png")
    property url sourcePalette: Shell.picture(skin_No, "common", "draw_palette.png")
    property url sourceReset0: Shell.picture(skin_No, "common", "reset_0.png")
    property url sourceReset1: Shell.picture(skin_No, "common", "reset_1.png")
    property url sourceApply0: Shell.picture(skin_No, "common", "apply_0.png")
    property url sourceApply1: Shell.picture(skin_No, "common", "apply_1.png")
    property url sourceFram2btn: Shell.picture(skin_No, "common", "fram_2btn.png")
    property url sourceAdd0: Shell.picture(skin_No, "common", "add_0.png")
    property url sourceAdd1: Shell.picture(skin_No, "common", "add_1.png")
    property url sourceDelete0: Shell.picture(skin_No, "common", "delete_0.png")
    property url sourceDelete1: Shell.picture(skin_No, "common", "delete_1.png")
    property url sourceRecord0: Shell.picture(skin_No, "common", "record_0.png")
    property url sourceRecord1: Shell.picture(skin_No, "common", "record_1.png")
    property url sourceStop0: Shell.picture(skin_No, "common", "stop_0.png")
    property url sourceStop1: Shell.picture(skin_No, "common", "stop_1.png")
    property url sourceSolidDelete0: Shell.picture(skin_No, "common", "solid-delete_0.png")
    property url sourceSolidDelete1: Shell.picture(skin_No, "common", "solid-delete_1.png")
    property url sourceSolidCut0: Shell.picture(skin_No, "common", "solid-cut_0.png")
    property url sourceSolidCut1: Shell.picture(skin_No, "common", "solid-cut_1.png")
    property url sourceSolidPaste0: Shell.picture(skin_No, "common", "solid-paste_0.png")
    property url sourceSolidPaste1: Shell.picture(skin_No, "common", "solid-paste_1.png")
    property url sourceSolidCopy0: Shell.picture(skin_No, "common", "solid-copy_0.png")
    property url sourceSolidCopy1: Shell.picture(skin_No, "common", "solid-copy_1.png")
    property url sourceSliderFiller0: Shell.picture(skin_No, "common", "slider_FILLER_0.png")
    property url sourceSliderFiller1: Shell.picture(skin_No, "common", "slider_FILLER_1.png")
    property url sourceBtnFileListFrame: Shell.picture(skin_No, "common", "btnFileListFrame.png")
    property url sourceBtnFrame: Shell.picture(skin_No, "common", "btnFrame.png")
    // The list of a FileListButton is cut to the file list frame.
    property url sourceFilelist: sourceBtnFileListFrame

    signal msg_KB(bool isDown, int usbCode)

    function initUI() {
        _Page_Globalsetting.initUI();
        main_R5.initUI();
        downItem.initUI();
    }

    function zzzTavrin() {
        main_R5.zzzTavrin();
    }

    function run() {
        script0.restart();
    }

    function setProtectUI(interval) {
        protectUIItem.visible = true;
        ui_View.setEnabled(false);
        tmrProtectUI.interval = Math.max(Number(interval) || 0, 0);
        tmrProtectUI.restart();
    }

    function detectKeyboard(isDown, usbCode) {
        msg_KB(isDown, usbCode);
    }

    // Mouse events are not used by the pages.
    function detectMouse(isDown, code, x, y) {
    }

    function setSkin() {
        downItem.setSkin();
        main_R5.setSkin();
    }

    function translateStrings(code) {
        _Page_Globalsetting.translateStrings();
        main_R5.translateStrings(code);
    }

    function showGlobalsetting() {
        panelSlide.open();
    }

    function closeGlobalsetting() {
        panelSlide.close();
    }

    width: 1000
    height: 600
    visible: false
    clip: true

    onMsg_KB: (isDown, usbCode) => main_R5.relayKeyboard(isDown, usbCode)

    // Drag to move: the offset from the press point moves the window, which
    // moves under the pointer, so the press point stays.
    MouseArea {
        id: dragRegion
        property real pressX: 0
        property real pressY: 0
        anchors.fill: parent
        onPressed: (mouse) => {
            pressX = mouse.x;
            pressY = mouse.y;
        }
        onPositionChanged: (mouse) => {
            ui_Ctl.onXChanged(Math.round(mouse.x - pressX));
            ui_Ctl.onYChanged(Math.round(mouse.y - pressY));
        }
    }

    BusyIndicator {
        id: protectUIItem
        objectName: "protectUIItem"
        z: 99
        anchors.centerIn: parent
        visible: false
    }

    Timer {
        id: tmrProtectUI
        objectName: "tmrProtectUI"
        interval: 1000
        repeat: false
        onTriggered: {
            ui_View.setEnabled(true);
            protectUIItem.visible = false;
        }
    }

    Environment {
        id: envItem
        objectName: "envItem"
        opacity: 0
    }

    Main_R5 {
        id: main_R5
        objectName: "main_R5"
        controlsEnabled: !upItem.isGlobalSettingSelect
    }

    Environment_Decoration {
        id: envDecorationItem
        objectName: "envDecorationItem"
        opacity: 0
    }

    Menu_Down {
        id: downItem
        objectName: "downItem"
        y: 600
        enabled: !upItem.isGlobalSettingSelect
        opacity: enabled ? 1.0 : 0.2
    }

    Menu_Up {
        id: upItem
        objectName: "upItem"
        y: -600
        onBtnClicked: (btnIndex) => {
            if (btnIndex === 0)
                isGlobalSettingSelect = !isGlobalSettingSelect;
            else if (btnIndex === 1)
                scriptEnd.restart();
        }
        onIsGlobalSettingSelectChanged: {
            if (isGlobalSettingSelect)
                mainIten.showGlobalsetting();
            else
                mainIten.closeGlobalsetting();
        }
    }

    Image {
        id: logoWeb_img
        objectName: "logoWeb_img"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 270
        width: 200
        height: 36
        opacity: 0
        source: logoMouse.containsMouse ? Shell.picture(skin_No, "frame", "web_1.png")
                                        : Shell.picture(skin_No, "frame", "web_0.png")

        MouseArea {
            id: logoMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                ui_View.playMedia_Index(0x03);
                Qt.openUrlExternally(globalSetting_url);
            }
        }
    }

    Flickable {
        id: _fkGlobalsetting
        objectName: "fkGlobalsetting"
        x: 5
        y: 27
        width: 340
        height: 420
        clip: true
        interactive: false
        visible: false
        contentWidth: width
        contentHeight: height

        Page_Globalsetting {
            id: _Page_Globalsetting
            objectName: "Page_Globalsetting"
            x: _fkGlobalsetting.width
        }
    }

    Slide {
        id: panelSlide
        objectName: "panelSlide"
        target: _Page_Globalsetting
        targetProperty: "x"
        closedValue: _fkGlobalsetting.width
        openValue: 0
        duration: animation_speed * 0.8
        easingType: Easing.OutCubic
        onOpeningStarted: _fkGlobalsetting.visible = true
        onClosed: _fkGlobalsetting.visible = false
    }

    // Opening: logo fades in and rises, the body fades in, then the bars and
    // the device part arrive.
    SequentialAnimation {
        id: script0
        ScriptAction {
            script: {
                ui_View.playMedia_Index(0x01);
                mainIten.visible = true;
            }
        }
        NumberAnimation {
            target: logoWeb_img
            property: "opacity"
            from: 0
            to: 1
            duration: animation_speed
            easing.type: Easing.InCirc
        }
        NumberAnimation {
            target: logoWeb_img
            property: "y"
            from: 270
            to: 4
            duration: animation_speed * 1.5
            easing.type: Easing.OutExpo
        }
        ParallelAnimation {
            NumberAnimation {
                target: envItem
                property: "opacity"
                from: 0
                to: 1
                duration: animation_speed
                easing.type: Easing.OutCirc
            }
            NumberAnimation {
                target: envDecorationItem
                property: "opacity"
                from: 0
                to: 1
                duration: animation_speed
                easing.type: Easing.OutCirc
            }
        }
        ScriptAction {
            script: {
                script1.restart();
                main_R5.playOnPowerOn();
            }
        }
    }

    ParallelAnimation {
        id: script1
        NumberAnimation {
            target: upItem
            property: "y"
            from: -600
            to: 0
            duration: animation_speed
            easing.type: Easing.OutElastic
        }
        NumberAnimation {
            target: downItem
            property: "y"
            from: 600
            to: 600 - downItem.height
            duration: animation_speed
            easing.type: Easing.OutElastic
        }
    }

    // Closing: the window folds up, then the program ends.
    NumberAnimation {
        id: scriptEnd
        target: mainIten
        property: "height"
        from: 600
        to: 0
        duration: animation_speed
        easing.type: Easing.InOutCubic
        onFinished: ui_Ctl.onMinimize()
    }
}
