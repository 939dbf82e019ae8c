import QtQuick
import "qrc:/modules/qml/common"

// The common controls side by side, for r5scene_viewer --gallery (created in
// the scene's context, so they take its look).
Item {
    x: 190
    y: 150
    width: 700
    height: 360

    ListModel {
        id: options
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }

    ListModel {
        id: files
        ListElement { textX: "Macro_01"; textR: "" }
        ListElement { textX: "Macro_02"; textR: "" }
        ListElement { textX: "Burst"; textR: "5" }
        ListElement { textX: "Combo"; textR: "" }
    }

    Column {
        spacing: 12
        DropdownList { id: closedList; mdItems: options }
        DropdownList { mdItems: ListModel {} }
        Slider { currentIndex: 4 }
        Checkbox { chkStr: "NORMAL"; isSelect: true }
        Checkbox { chkStr: "LARGER" }
        Row {
            spacing: 8
            Button_2state { source0: sourceReset0; source1: sourceReset1 }
            Button_2state { source0: sourceApply0; source1: sourceApply1 }
            Button_2state { source0: sourceAdd0; source1: sourceAdd1 }
            Button_2state { source0: sourceRecord0; source1: sourceRecord1 }
        }
    }

    DropdownList {
        id: openList
        x: 180
        mdItems: options
        Component.onCompleted: { setCurIndex(1); showList(); showList(); }
    }

    FileList {
        x: 360
        mdItems: files
        Component.onCompleted: lvItems.currentIndex = 1
    }

    FileListButton {
        x: 540
        mdItems: files
        Component.onCompleted: { setCurIndex(2); showList(); showList(); }
    }
}
