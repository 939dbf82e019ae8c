import QtQuick
import "../js/controls.js" as Controls

// A drop-down box whose list is a FileList. Opening asks the owner to reload
// the entries first.
Item {
    id: fileListButton

    property var mdItems
    property bool isSelect: false

    signal listElementClicked(int index)
    signal requestToUpdateList()
    signal listOpened()
    signal listClosed()

    readonly property int rowCount: mdItems ? mdItems.count : 0
    readonly property int slideDuration: Math.round(animation_speed * 0.5)
    readonly property bool sliding: slide.running
    property alias fileList: list
    property int modelRevision: 0

    function setCurIndex(index) {
        list.lvItems.currentIndex = index;
    }

    function getCurIndex() {
        return list.lvItems.currentIndex;
    }

    function showList() {
        slide.open();
    }

    function closeList() {
        slide.close();
    }

    function selectedText() {
        modelRevision; // dependency
        var index = list.lvItems.currentIndex;
        if (!Controls.isValidIndex(index, rowCount))
            return Controls.optionsText(globalSetting_stringList);
        return mdItems.get(index).textX;
    }

    width: 141
    height: 21

    Connections {
        target: fileListButton.mdItems ? fileListButton.mdItems : null
        ignoreUnknownSignals: true
        function onDataChanged() { fileListButton.modelRevision++; }
    }

    Rectangle {
        id: box
        width: fileListButton.width
        height: fileListButton.height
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
            text: fileListButton.selectedText()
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
            onClicked: {
                if (fileListButton.isSelect) {
                    fileListButton.closeList();
                    return;
                }
                fileListButton.requestToUpdateList();
                fileListButton.showList();
            }
        }
    }

    // Sizes the list; a missing picture leaves the list at its default size.
    Image {
        id: listFrame
        visible: false
        source: sourceFilelist
    }

    Item {
        id: listArea
        y: box.height
        width: list.width
        height: list.height
        clip: true
        visible: fileListButton.isSelect || fileListButton.sliding

        FileList {
            id: list
            objectName: "fileList"
            y: -height
            width: listFrame.status === Image.Ready ? listFrame.implicitWidth + 1 : 151
            height: listFrame.status === Image.Ready ? listFrame.implicitHeight + 1 : 200
            mdItems: fileListButton.mdItems
            onListElementClicked: (index) => {
                fileListButton.closeList();
                fileListButton.listElementClicked(index);
            }
        }
    }

    Slide {
        id: slide
        target: list
        targetProperty: "y"
        closedValue: -list.height
        openValue: 0
        duration: fileListButton.slideDuration
        easingType: Easing.OutQuad
        onOpeningStarted: fileListButton.listOpened()
        onOpened: fileListButton.isSelect = true
        onClosed: {
            fileListButton.isSelect = false;
            fileListButton.listClosed();
        }
    }
}
