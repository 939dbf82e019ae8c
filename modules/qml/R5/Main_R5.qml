import QtQuick
import "../basic"
import "../js/shell.js" as Shell

// The device part of the window: function menu, profile menu and the page
// area with the four device pages.
Item {
    id: mainItem_R5

    // False while the global settings panel is open.
    property bool controlsEnabled: true
    property int lastPressKeyCode: 0
    property alias keyCodeString: _KeyCodeString

    signal msg_KB(bool isDown, int usbCode)

    function initUI() {
        var hwDef = ui_View.loadHWDef();
        var usbStr = ui_View.loadUsbStr();
        var usbCode = ui_View.loadUsbCode();
        var maxProfile = Number(ui_View.getMaxProfile());
        _KeyCodeString.initUI(hwDef, usbStr, usbCode);
        pfItem.initProfile(maxProfile);
        var current = Number(ui_View.ui_A1H_GetCurrentProfile());
        pfItem.currentIndex = isNaN(current) ? -1 : current;
        _Page_Keydefine.initUI(true, hwDef);
        _Page_Macro.initUI();
        ui_View.syncLed();
        _Page_Color.initUI(true, hwDef);
        _Page_BackLighting.initUI();
    }

    function zzzTavrin() {
        _Page_Color.initUI();
        _Page_BackLighting.initUI();
        _Page_Color.playEffect(_Page_Color.visible);
    }

    function switchProfile(index) {
        ui_View.ui_21H_SetCurrentProfile(index);
        _Page_Keydefine.initUI();
        ui_View.syncLed();
        _Page_Color.initUI();
        _Page_BackLighting.initUI();
        _Page_Color.playEffect(_Page_Color.visible);
    }

    function playOnPowerOn() {
        fnItem.visible = true;
        pfItem.visible = true;
        powerOn.restart();
    }

    function relayKeyboard(isDown, usbCode) {
        if (isDown)
            lastPressKeyCode = usbCode;
        msg_KB(isDown, usbCode);
    }

    function setSkin() {
        fnItem.setSkin();
    }

    function translateStrings(code) {
        _Page_Keydefine.translateStrings();
        _Page_Macro.translateStrings();
        _Page_Color.translateStrings();
        _Page_BackLighting.translateStrings();
        fnItem.translateStrings();
        pfItem.translateStrings();
    }

    width: 1000
    height: 600
    // The profile context menu and the press-elsewhere area that closes it lie
    // above the bars while the menu is open.
    z: pfItem.contextMenuOpen ? 1 : 0

    // Opening the settings panel closes the profile context menu.
    onControlsEnabledChanged: if (!controlsEnabled) pfItem.closeContextMenu()

    KeyCodeString {
        id: _KeyCodeString
    }

    Menu_Func {
        id: fnItem
        objectName: "fnItem"
        x: 8
        y: 180
        visible: false
        enabled: mainItem_R5.controlsEnabled
        opacity: enabled ? 1.0 : 0.2
        onIndexChanged_btn: (index) => _fkPage.show(index)
    }

    Menu_Prof {
        id: pfItem
        objectName: "pfItem"
        x: mainItem_R5.width - width - 8
        y: 95
        z: 1 // its context menu opens over the page area
        visible: false
        enabled: mainItem_R5.controlsEnabled
        opacity: enabled ? 1.0 : 0.2
        onIndexChanged_btn: (index) => mainItem_R5.switchProfile(index)
    }

    Flickable {
        id: _fkPage

        // The page that shows: 0 keys, 1 macros, 2 colour, 3 back-lighting.
        property int curID: -1
        // The page the out slide hands over to (-1: none); it is also the page
        // now showing while no slide runs.
        property int outIndex: -1
        property alias inSlide: slideIn
        property alias outSlide: slideOut

        function show(index) {
            ui_View.playMedia_Index(0x02);
            switch (Shell.pageShowAction(slideOut.running, slideIn.running, index, outIndex)) {
            case "finishOut":
                outIndex = index;
                slideOut.complete();
                break;
            case "finishIn":
                outIndex = index;
                curID = index;
                slideIn.complete();
                break;
            case "slideIn":
                outIndex = index;
                curID = index;
                slideIn.restart();
                break;
            default:
                outIndex = index;
                slideOut.restart();
            }
        }

        objectName: "fkPage"
        x: 171
        y: 96
        width: 759
        height: 442
        clip: true
        interactive: false
        visible: false
        enabled: mainItem_R5.controlsEnabled
        opacity: enabled ? 1.0 : 0.2
        contentWidth: width
        contentHeight: height

        Item {
            id: pageHost
            objectName: "pageHost"
            width: _fkPage.width
            height: _fkPage.height

            Page_Keydefine {
                id: _Page_Keydefine
                objectName: "Page_Keydefine"
                keyCodeString: _KeyCodeString
                visible: _fkPage.curID === 0
            }

            Page_Macro {
                id: _Page_Macro
                objectName: "Page_Macro"
                y: 46
                visible: _fkPage.curID === 1
            }

            Page_Color {
                id: _Page_Color
                objectName: "Page_Color"
                backLighting: _Page_BackLighting
                visible: _fkPage.curID === 2
            }

            Page_BackLighting {
                id: _Page_BackLighting
                objectName: "Page_BackLighting"
                colorPage: _Page_Color
                y: 46
                visible: _fkPage.curID === 3
            }
        }

        NumberAnimation {
            id: slideIn
            target: pageHost
            property: "x"
            from: -2 * _fkPage.width
            to: 0
            duration: animation_speed * 0.5
            easing.type: Easing.OutCubic
        }

        NumberAnimation {
            id: slideOut
            target: pageHost
            property: "x"
            from: 0
            to: -2 * _fkPage.width
            duration: animation_speed * 0.5
            easing.type: Easing.InCubic
            onFinished: {
                _fkPage.curID = _fkPage.outIndex;
                if (_fkPage.outIndex >= 0)
                    slideIn.restart();
            }
        }
    }

    // Both menus slide in; then the page area shows the selected page.
    ParallelAnimation {
        id: powerOn
        NumberAnimation {
            target: pfItem
            property: "x"
            from: mainItem_R5.width
            to: mainItem_R5.width - pfItem.width - 8
            duration: animation_speed
            easing.type: Easing.OutElastic
        }
        NumberAnimation {
            target: fnItem
            property: "x"
            from: -150
            to: 8
            duration: animation_speed
            easing.type: Easing.OutElastic
        }
        onFinished: {
            _fkPage.visible = true;
            _fkPage.outIndex = fnItem.currentIndex;
            _fkPage.curID = fnItem.currentIndex;
            slideIn.restart();
            // The page shown has loaded its pictures: start-up is over.
            ui_View.openingFinished();
        }
    }
}
