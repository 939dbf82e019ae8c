import QtQuick
import "../js/strings.js" as Strings
import "../js/shell.js" as Shell

// The profile menu: one button per keyboard profile (P01 …). A left click
// switches to the profile; a right click opens LOAD / SAVE / RESET / CANCEL for
// that profile, its top right corner at the pointer.
Item {
    id: menuProf

    property int currentIndex: -1
    property var menuLabels: ["LOAD", "SAVE", "RESET", "CANCEL"]
    readonly property int buttonWidth: 49
    readonly property int buttonHeight: Shell.profileRowHeight
    readonly property int padding: 4
    readonly property bool contextMenuOpen: contextMenu.visible
    // Entries grow with the labels of the current language and text size.
    readonly property var entrySize: Shell.contextEntrySize(
        menuLabels.map(function(label) { return labelMetrics.advanceWidth(label); }),
        labelMetrics.height)

    signal indexChanged_btn(int currentIndex)

    function initProfile(maxProfile) {
        profiles.clear();
        for (var i = 0; i < maxProfile; ++i)
            profiles.append({ label: Shell.profileLabel(i) });
    }

    function translateStrings() {
        var s = globalSetting_stringList;
        var S = Strings.S;
        menuLabels = [s[S.LOAD], s[S.SAVE], s[S.RESET], s[S.CANCEL]];
    }

    function buttonClicked(index) {
        if (index === currentIndex)
            return;
        currentIndex = index;
        indexChanged_btn(index);
    }

    function openContextMenu(profile, pointerX, pointerY) {
        var pos = Shell.contextMenuPos(profile, pointerX, pointerY, contextMenu.width);
        closing.stop();
        contextMenu.profile = profile;
        contextMenu.x = pos.x;
        contextMenu.y = pos.y;
        contextMenu.opacity = 0;
        contextMenu.visible = true;
        opening.restart();
    }

    function closeContextMenu() {
        if (!contextMenu.visible)
            return;
        opening.stop();
        closing.restart();
    }

    // Each entry closes the menu first, then acts on the right-clicked profile.
    function contextEntryClicked(entry) {
        var profile = contextMenu.profile;
        closeContextMenu();
        switch (entry) {
        case 0:
            ui_View.loadProfile(profile);
            if (profile === currentIndex)
                indexChanged_btn(profile);
            break;
        case 1:
            ui_View.saveProfile(profile);
            break;
        case 2:
            ui_View.resetProfile(profile);
            if (profile === currentIndex)
                indexChanged_btn(profile);
            break;
        default:
            break;
        }
    }

    width: buttonWidth + 2 * padding
    height: Shell.profileListTop + 10 * buttonHeight + padding

    ListModel {
        id: profiles
    }

    FontMetrics {
        id: labelMetrics
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
    }

    // While the context menu is open, a click anywhere else closes it as
    // CANCEL would. It lies under the profile buttons, so a right click on
    // another profile still moves the menu there.
    MouseArea {
        objectName: "contextMenuDismiss"
        x: -2000
        y: -2000
        width: 4000
        height: 4000
        visible: contextMenu.visible
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: menuProf.closeContextMenu()
    }

    Image {
        y: Shell.profileListTop - menuProf.padding
        source: sourceListPfContainer
    }

    // Buttons sit at x 0 of this column so that the context menu's place is
    // counted from the button the pointer is on.
    Item {
        id: column
        x: menuProf.padding
        width: menuProf.buttonWidth
        height: menuProf.height

        Repeater {
            model: profiles

            Image {
                id: profileButton
                required property int index
                required property string label
                readonly property bool lit: index === menuProf.currentIndex || pfMouse.containsMouse
                objectName: "profileButton" + index
                y: Shell.profileListTop + index * menuProf.buttonHeight
                width: menuProf.buttonWidth
                height: menuProf.buttonHeight
                source: lit ? sourceFW1 : sourceFW0

                Text {
                    anchors.centerIn: parent
                    text: profileButton.label
                    font.family: "Arial"
                    font.pixelSize: globalSetting_size
                    font.bold: true
                    color: profileButton.lit ? globalSetting_color : globalSetting_color_enable
                }

                MouseArea {
                    id: pfMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: (mouse) => {
                        if (mouse.button === Qt.RightButton)
                            menuProf.openContextMenu(profileButton.index, mouse.x, mouse.y);
                        else
                            menuProf.buttonClicked(profileButton.index);
                    }
                }
            }
        }

        // A backing of the panel colour with a line around it, so the entries
        // stay readable over the profile buttons they open on.
        Rectangle {
            objectName: "contextMenuBacking"
            x: contextMenu.x - 1
            y: contextMenu.y - 1
            z: 10
            width: contextMenu.width + 2
            height: contextMenu.height + 2
            visible: contextMenu.visible
            opacity: contextMenu.opacity
            color: Shell.withAlpha(Shell.colours(skin_No).panel, 0.98)
            border.width: 1
            border.color: Shell.colours(skin_No).line
            radius: 3
        }

        Column {
            id: contextMenu
            property int profile: -1
            objectName: "contextMenu"
            z: 11
            width: menuProf.entrySize.width
            visible: false
            opacity: 0

            Repeater {
                model: 4

                Rectangle {
                    id: entry
                    required property int index
                    objectName: "contextEntry" + index
                    width: menuProf.entrySize.width
                    height: menuProf.entrySize.height
                    color: entryMouse.containsMouse ? Shell.withAlpha(Shell.colours(skin_No).accent, 0.18)
                                                    : "transparent"
                    border.width: entryMouse.containsMouse ? 1 : 0
                    border.color: Shell.colours(skin_No).accent

                    Text {
                        anchors.centerIn: parent
                        text: menuProf.menuLabels[entry.index]
                        font: labelMetrics.font
                        color: entryMouse.containsMouse ? globalSetting_color : globalSetting_color_enable
                    }

                    MouseArea {
                        id: entryMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: menuProf.contextEntryClicked(entry.index)
                    }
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
