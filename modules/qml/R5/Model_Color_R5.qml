import QtQuick
import R5.Preview
import "../js/keydefine.js" as KeyDefine
import "../js/lighting.js" as Lighting
import "../js/shell.js" as Shell

// The keyboard drawing of the colour page: one key per drawn key of the
// hardware definition (a model and a delegate), the key of every matrix
// position, the drawn keys for the preview that lights them, and the
// painting rectangle the user drags over the keys.
Item {
    id: modelColor

    // Key objects by matrix position; positions without a drawn key hold a
    // placeholder with matrix -1. Assigned whole, once the keys exist.
    property var getKey: []
    // The drawn keys as the hardware definition places them (keyGeometry),
    // for the preview.
    property var keys: []
    // The preview that lights the keys.
    property var preview: null
    property int totalFW: 0
    readonly property int keyCount: repeater.count
    // Painting is possible (a picture is selected) and the rectangle's colour.
    property bool paintable: false
    property color paintColor: "white"
    readonly property bool isPainting: dragArea.pressed && paintable
    property url keyComponentUrl: Qt.resolvedUrl("Key_ColorPro.qml")

    // The user released a painting rectangle over these matrix positions.
    signal painted(var matrices)

    function placeholder() {
        return { matrix: -1, keyType: 0, name: "" };
    }

    function initUI(_HWDef) {
        var component = Qt.createComponent(keyComponentUrl);
        if (component.status === Component.Loading) {
            component.statusChanged.connect(function() {
                if (component.status !== Component.Loading)
                    build(component, _HWDef);
            });
            return;
        }
        build(component, _HWDef);
    }

    function build(component, _HWDef) {
        totalFW = KeyDefine.totalFW(_HWDef);
        var keys = KeyDefine.keyGeometry(_HWDef);
        keyModel.clear();
        repeater.model = null;
        getKey = [];
        modelColor.keys = [];
        if (component.status !== Component.Ready) {
            console.warn("Error loading component:", component.errorString());
            return;
        }
        repeater.delegate = component;
        keyModel.append(keys);
        repeater.model = keyModel;
        forEachKey(function(key) {
            if (key.preview !== undefined)
                key.preview = Qt.binding(function() { return modelColor.preview; });
        });
        var byMatrix = [];
        for (var m = 0; m < totalFW; ++m)
            byMatrix.push(placeholder());
        for (var k = 0; k < repeater.count; ++k) {
            var key = repeater.itemAt(k);
            if (key && key.matrix >= 0 && key.matrix < totalFW)
                byMatrix[key.matrix] = key;
        }
        getKey = byMatrix;
        modelColor.keys = keys;
    }

    function keyAt(matrix) {
        return (matrix >= 0 && matrix < getKey.length && getKey[matrix].matrix >= 0)
                ? getKey[matrix] : null;
    }

    function forEachKey(f) {
        for (var k = 0; k < repeater.count; ++k) {
            var key = repeater.itemAt(k);
            if (key)
                f(key);
        }
    }

    // The drawn keys the rectangle touches, as matrix positions.
    function keysIn(rect) {
        var found = [];
        forEachKey(function(key) {
            if (key.keyType > 0 && key.matrix >= 0
                    && Lighting.intersects(rect, Qt.rect(key.x, key.y, key.width, key.height)))
                found.push(key.matrix);
        });
        return found;
    }

    function markTouched(rect) {
        forEachKey(function(key) {
            key.isSelect = rect !== null && key.keyType > 0
                    && Lighting.intersects(rect, Qt.rect(key.x, key.y, key.width, key.height));
        });
    }

    width: 710
    height: 205

    ListModel {
        id: keyModel
    }

    // Every cap in one picture, under the keys.
    KeyCaps {
        anchors.fill: parent
        keys: modelColor.keys
        folder: Shell.picture(skin_No, "model_kb", "")
    }

    Repeater {
        id: repeater
    }

    // The painting rectangle: border in the painting colour, half-transparent fill.
    Rectangle {
        id: selectionRect
        objectName: "selectionRect"
        z: 2
        visible: modelColor.isPainting
        color: Qt.rgba(modelColor.paintColor.r, modelColor.paintColor.g, modelColor.paintColor.b, 0x80 / 255)
        border.width: 1
        border.color: Qt.rgba(modelColor.paintColor.r, modelColor.paintColor.g, modelColor.paintColor.b, 1)
    }

    MouseArea {
        id: dragArea
        objectName: "paintArea"
        property real startX: 0
        property real startY: 0
        z: 3
        anchors.fill: parent
        enabled: modelColor.paintable

        function rectTo(mx, my) {
            return Lighting.normalizedRect(startX, startY, mx, my);
        }

        function follow(mx, my) {
            var r = rectTo(mx, my);
            selectionRect.x = r.x;
            selectionRect.y = r.y;
            selectionRect.width = Math.max(r.width, 1);
            selectionRect.height = Math.max(r.height, 1);
            modelColor.markTouched(r);
        }

        onPressed: (mouse) => {
            startX = mouse.x;
            startY = mouse.y;
            modelColor.markTouched(null);
            follow(mouse.x, mouse.y);
        }
        onPositionChanged: (mouse) => follow(mouse.x, mouse.y)
        onReleased: (mouse) => {
            var r = rectTo(mouse.x, mouse.y);
            modelColor.markTouched(r);
            modelColor.painted(modelColor.keysIn(r));
        }
    }
}
