import QtQuick
import "../js/controls.js" as Controls

// A closed box showing the selected entry; its list of entries slides down
// below it. isSelect becomes true when the opening slide ends and false when
// the closing slide ends.
Item {
    id: dropdown

    property var mdItems
    property bool isSelect: false
    property int defaultIndex: -1

    signal listElementClicked(int index)
    signal listOpened()
    signal listClosed()

    readonly property int rowCount: mdItems ? mdItems.count : 0
    readonly property int rowHeight: 21
    readonly property int listHeight: rowCount > 0 ? rowCount * (rowHeight - 1) + 1 : 0
    readonly property int slideDuration: Controls.dropdownSlideDuration(animation_speed, rowCount)
    readonly property bool sliding: slide.running
    // Bumped when entries change, so the box text follows edits of the model.
    property int modelRevision: 0

    function setCurIndex(index) {
        defaultIndex = index;
    }

    function getCurIndex() {
        return defaultIndex;
    }

    function showList() {
        slide.open();
    }

    function closeList() {
        slide.close();
    }

    function entryText(index) {
        modelRevision; // dependency
        if (!Controls.isValidIndex(index, rowCount))
            return Controls.optionsText(globalSetting_stringList);
        return mdItems.get(index).textX;
    }

    width: 141
    height: rowHeight

    Connections {
        target: dropdown.mdItems ? dropdown.mdItems : null
        ignoreUnknownSignals: true
        function onDataChanged() { dropdown.modelRevision++; }
    }

    Rectangle {
        id: box
        width: dropdown.width
        height: dropdown.rowHeight
        color: "black"

        Image {
            anchors.fill: parent
            source: sourceSlider
        }

        Text {
            id: boxText
            objectName: "boxText"
            x: 6
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: dropdown.entryText(dropdown.defaultIndex)
            font.family: globalSetting_fontFamily
            font.pixelSize: globalSetting_size
            font.bold: true
            color: boxMouse.containsMouse ? globalSetting_color : globalSetting_color_enable
        }

        Text {
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: "▼"
            font.family: "Arial"
            font.pixelSize: globalSetting_size
            font.bold: true
            color: boxText.color
        }

        MouseArea {
            id: boxMouse
            objectName: "box"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: dropdown.isSelect ? dropdown.closeList() : dropdown.showList()
        }
    }

    Item {
        id: listArea
        y: box.height
        width: dropdown.width
        height: dropdown.listHeight
        clip: true
        visible: dropdown.isSelect || dropdown.sliding

        Rectangle {
            id: listContent
            objectName: "listContent"
            width: parent.width
            height: dropdown.listHeight
            y: -dropdown.listHeight
            color: "black"

            Column {
                spacing: -1
                Repeater {
                    id: rows
                    model: dropdown.mdItems ? dropdown.mdItems : 0
                    Image {
                        id: row
                        required property int index
                        required property string textX
                        objectName: "row" + index
                        width: dropdown.width
                        height: dropdown.rowHeight
                        source: sourceSlider

                        Text {
                            x: 6
                            width: parent.width - 12
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            text: row.textX
                            font.family: globalSetting_fontFamily
                            font.pixelSize: globalSetting_size
                            font.bold: true
                            color: (rowMouse.containsMouse || row.index === dropdown.defaultIndex)
                                   ? globalSetting_color : globalSetting_color_enable
                        }

                        MouseArea {
                            id: rowMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: {
                                dropdown.defaultIndex = row.index;
                                dropdown.closeList();
                                dropdown.listElementClicked(row.index);
                            }
                        }
                    }
                }
            }
        }
    }

    Slide {
        id: slide
        target: listContent
        targetProperty: "y"
        closedValue: -dropdown.listHeight
        openValue: 0
        duration: dropdown.slideDuration
        easingType: Easing.OutQuad
        onOpeningStarted: dropdown.listOpened()
        onOpened: dropdown.isSelect = true
        onClosed: {
            dropdown.isSelect = false;
            dropdown.listClosed();
        }
    }
}
