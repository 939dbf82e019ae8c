import QtQuick
import "../js/strings.js" as Strings
import "../js/shell.js" as Shell

// The function menu: one button per page. Clicking the selected button
// deselects it (-1: no page).
Item {
    id: menuFunc

    property int currentIndex: -1
    property var labels: ["KEY", "MACRO", "COLOR", "BACKLIGHTING"]
    // The icons follow the skin when setSkin() is called.
    property int iconSkin: 1
    readonly property var iconNames: ["fnKeydefine", "fnMacro", "fnColor", "fnColor"]
    readonly property int buttonWidth: 150
    readonly property int buttonHeight: 37
    readonly property int buttonSpacing: 10

    signal indexChanged_btn(int currentIndex)

    function setSkin() {
        iconSkin = skin_No;
    }

    function translateStrings() {
        var s = globalSetting_stringList;
        var S = Strings.S;
        labels = [s[S.KEY], s[S.MACRO], s[S.COLOR], s[S.BACKLIGHTING]];
    }

    function select(index) {
        currentIndex = (index === currentIndex) ? -1 : index;
        indexChanged_btn(currentIndex);
    }

    width: buttonWidth
    height: 4 * buttonHeight + 3 * buttonSpacing

    Component.onCompleted: setSkin()

    Column {
        spacing: menuFunc.buttonSpacing

        Repeater {
            model: 4

            Item {
                id: fnButton
                required property int index
                readonly property bool selected: index === menuFunc.currentIndex
                objectName: "fnButton" + index
                width: menuFunc.buttonWidth
                height: menuFunc.buttonHeight

                Image {
                    anchors.fill: parent
                    source: fnMouse.containsMouse ? sourceListFnBtn_1 : sourceListFnBtn_0
                }

                Image {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    source: Shell.picture(menuFunc.iconSkin, "list_fn",
                                          menuFunc.iconNames[fnButton.index]
                                          + (fnButton.selected ? "_1.png" : "_0.png"))
                }

                // A label too wide for its place (larger text, long words of
                // some languages) is set smaller; only below 8 px is it cut.
                Text {
                    objectName: "fnLabel"
                    x: 48
                    width: parent.width - x - 6
                    height: parent.height
                    anchors.verticalCenter: parent.verticalCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    text: menuFunc.labels[fnButton.index]
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size + 1
                    font.bold: true
                    color: (fnButton.selected || fnMouse.containsMouse) ? globalSetting_color
                                                                         : globalSetting_color_enable
                }

                MouseArea {
                    id: fnMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: menuFunc.select(fnButton.index)
                }
            }
        }
    }
}
