import QtQuick
import "../js/keydefine.js" as KeyDefine

// The keyboard picture: one key per drawn key of the hardware definition
// (a model and a delegate), the key code of every matrix position, and the
// selected position.
Item {
    id: modelR5

    // Key objects by matrix position; positions without a key hold a
    // placeholder. Assigned whole, once the keys exist.
    property var getKey: []
    // Current and default code per matrix position, total_FW entries;
    // positions without a key stay 0.
    property var keyCodes: []
    property var defaultCodes: []
    property var hasKey: []
    property int totalFW: 0
    property int curKeyMatrix: 0
    // The key last pressed.
    property var dragingKey: null
    // The key delegate; tests point it elsewhere.
    property url keyComponentUrl: Qt.resolvedUrl("Key_KeyDefine.qml")

    // A key was clicked (selected) and released after a press (dragKey).
    signal keySelected(int matrix)
    signal dragKey()
    // Pointer of the key being pressed, in the key's coordinates.
    signal keyPressed(var key, real px, real py)
    signal keyDragged(var key, real px, real py)

    function placeholder() {
        return { x: 0, y: 0, keyType: 0, name: "", matrix: -1, keyCode: 0, keyCode_Default: 0 };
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
        var defaults = KeyDefine.matrixDefaults(keys, totalFW);
        defaultCodes = defaults.codes;
        hasKey = defaults.hasKey;
        keyCodes = defaults.codes.slice();
        if (component.status !== Component.Ready) {
            console.warn("Error loading component:", component.errorString());
            hasKey = defaults.hasKey.map(function() { return false; });
            defaultCodes = defaults.codes.map(function() { return 0; });
            keyCodes = defaultCodes.slice();
            getKey = [];
            return;
        }
        keyModel.clear();
        repeater.model = null;
        repeater.delegate = component;
        keyModel.append(keys);
        repeater.model = keyModel;

        var byMatrix = [];
        for (var m = 0; m < totalFW; ++m)
            byMatrix.push(placeholder());
        var made = [];
        for (var k = 0; k < keys.length; ++k) {
            var key = repeater.itemAt(k);
            if (!isKey(key)) {
                console.warn("Error creating key:", k);
                continue;
            }
            if (key.matrix >= 0 && key.matrix < totalFW)
                byMatrix[key.matrix] = key;
            made.push(key.matrix);
        }
        // A position whose key could not be made is a placeholder.
        var present = hasKey.map(function(h, m) { return h && made.indexOf(m) >= 0; });
        hasKey = present;
        defaultCodes = defaultCodes.map(function(c, m) { return present[m] ? c : 0; });
        keyCodes = defaultCodes.slice();
        getKey = byMatrix;
    }

    // The delegate may hand back an object that did not come out as a key
    // (a required role missing, say).
    function isKey(item) {
        return item !== null && item !== undefined && typeof item.matrix === "number"
                && item.keyPressed !== undefined;
    }

    function wire(key) {
        if (!isKey(key))
            return;
        key.keyCode = Qt.binding(function() { return modelR5.codeAt(key.matrix); });
        key.isSelect = Qt.binding(function() { return key.matrix === modelR5.curKeyMatrix; });
        key.isAssignable = Qt.binding(function() {
            return KeyDefine.isAssignable(key.matrix, modelR5.totalFW);
        });
        key.keyPressed.connect(function(px, py) {
            modelR5.dragingKey = key;
            modelR5.z = 1;
            modelR5.keyPressed(key, px, py);
        });
        key.keyDragged.connect(function(px, py) { modelR5.keyDragged(key, px, py); });
        key.keyReleased.connect(function() {
            modelR5.z = 0;
            modelR5.dragKey();
        });
        key.keyClicked.connect(function() {
            modelR5.curKeyMatrix = key.matrix;
            modelR5.keySelected(key.matrix);
        });
    }

    function codeAt(matrix) {
        return (matrix >= 0 && matrix < keyCodes.length) ? keyCodes[matrix] : 0;
    }

    function defaultAt(matrix) {
        return (matrix >= 0 && matrix < defaultCodes.length) ? defaultCodes[matrix] : 0;
    }

    // Only positions that hold a key take a code.
    function setCode(matrix, code) {
        if (matrix >= 0 && matrix < hasKey.length && hasKey[matrix])
            keyCodes = KeyDefine.withCode(keyCodes, matrix, code);
    }

    // Codes read per position (placeholders keep 0).
    function setCodes(codes) {
        keyCodes = keyCodes.map(function(c, m) { return hasKey[m] ? KeyDefine.toInt(codes[m]) : 0; });
    }

    function resetCode(matrix) {
        setCode(matrix, defaultAt(matrix));
    }

    function resetAll() {
        keyCodes = defaultCodes.slice();
    }

    function flatMatrix() {
        return KeyDefine.flatMatrix(keyCodes, hasKey);
    }

    function keyAt(matrix) {
        return (matrix >= 0 && matrix < getKey.length) ? getKey[matrix] : null;
    }

    width: 710
    height: 205

    ListModel {
        id: keyModel
    }

    Repeater {
        id: repeater
        onItemAdded: (index, item) => modelR5.wire(item)
    }
}
