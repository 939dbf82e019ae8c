import QtQuick
import "../js/controls.js" as Controls

// A list of names (role textX) with a right-aligned note (role textR). A row
// can be renamed in place: Return or Enter keeps the new name, leaving the row
// otherwise undoes the edit.
Rectangle {
    id: fileList

    property var mdItems
    property alias lvItems: lv

    signal listElementClicked(int index)
    signal listElementRightBtnClicked(int index)
    signal editFileName_start(int tarIndex)
    signal editFileName_stop()
    signal editFileName_completed(string oldName, string newName)

    function editFileName(index) {
        editFileName_start(index);
    }

    function stopEditFileName() {
        editFileName_stop();
    }

    width: 151
    height: 200
    color: "black"

    Item {
        id: listArea
        width: fileList.width - 10
        height: fileList.height - 1
        anchors.centerIn: parent

        ListView {
            id: lv
            width: listArea.width - 8
            height: listArea.height
            model: fileList.mdItems ? fileList.mdItems : 0
            currentIndex: -1
            spacing: -1
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            highlightFollowsCurrentItem: false
            // A ListView selects row 0 when its model is assigned; nothing is
            // selected here until the user picks a row.
            onModelChanged: currentIndex = -1
            onCountChanged: if (count === 0) currentIndex = -1

            delegate: Item {
                id: row

                required property int index
                required property var model
                property bool editing: false
                readonly property bool lit: rowMouse.containsMouse || ListView.isCurrentItem

                function beginEdit() {
                    editing = true;
                    nameInput.forceActiveFocus();
                    nameInput.selectAll();
                    Qt.inputMethod.show();
                }

                function finishEdit() {
                    if (!editing)
                        return;
                    var oldName = row.model.textX;
                    var newName = nameInput.text;
                    row.model.textX = newName;
                    editing = false;
                    Qt.inputMethod.hide();
                    fileList.editFileName_completed(oldName, newName);
                    nameInput.focus = false;
                }

                objectName: "row" + index
                width: lv.width
                height: 20

                Image {
                    anchors.top: parent.top
                    width: parent.width
                    visible: row.index > 0
                    source: sourceLine
                }

                Image {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    visible: row.index < lv.count - 1
                    source: sourceLine
                }

                TextInput {
                    id: nameInput
                    objectName: "nameInput"
                    x: 5
                    width: row.width - 5 - noteText.implicitWidth - 4
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    text: row.model.textX
                    readOnly: !row.editing
                    activeFocusOnPress: row.editing
                    selectByMouse: row.editing
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size
                    font.bold: true
                    color: row.lit ? globalSetting_color : globalSetting_color_enable
                    selectionColor: globalSetting_color
                    Keys.onReturnPressed: row.finishEdit()
                    Keys.onEnterPressed: row.finishEdit()
                    onActiveFocusChanged: {
                        if (activeFocus)
                            return;
                        // Leaving the row without Return undoes the edit.
                        deselect();
                        row.editing = false;
                        text = Qt.binding(function() { return row.model.textX; });
                    }
                }

                Text {
                    id: noteText
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.model.textR !== undefined ? row.model.textR : ""
                    font.family: globalSetting_fontFamily
                    font.pixelSize: globalSetting_size
                    font.bold: true
                    color: nameInput.color
                }

                // Above the name, which takes the pointer only while renaming.
                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    enabled: !row.editing
                    onClicked: (mouse) => {
                        if (mouse.button === Qt.RightButton) {
                            fileList.listElementRightBtnClicked(row.index);
                            return;
                        }
                        lv.currentIndex = (lv.currentIndex === row.index) ? -1 : row.index;
                        fileList.listElementClicked(lv.currentIndex);
                    }
                }

                Connections {
                    target: fileList
                    function onEditFileName_start(tarIndex) {
                        if (tarIndex === row.index)
                            row.beginEdit();
                    }
                    function onEditFileName_stop() {
                        row.finishEdit();
                    }
                }
            }
        }

        Rectangle {
            id: scrollBar
            objectName: "scrollBar"
            x: listArea.width - width
            y: lv.visibleArea.yPosition * lv.height
            width: 5
            height: lv.visibleArea.heightRatio * lv.height
            radius: 2.5
            opacity: 0.5
            visible: lv.count > 0 && height < fileList.height - 1
            color: barMouse.containsMouse ? globalSetting_color : globalSetting_color_enable

            MouseArea {
                id: barMouse
                property real lastY: 0
                anchors.fill: parent
                hoverEnabled: true
                onPressed: (mouse) => { lastY = mapToItem(lv, mouse.x, mouse.y).y; }
                onPositionChanged: (mouse) => {
                    if (!pressed)
                        return;
                    var y = mapToItem(lv, mouse.x, mouse.y).y;
                    lv.contentY = Controls.scrollBarDrag(lv.contentY, y - lastY, scrollBar.y,
                                                         scrollBar.height, lv.height,
                                                         lv.contentHeight - lv.height);
                    lastY = y;
                }
            }
        }
    }
}
