.pragma library
// The key-name dictionary: key names from the key-code definition, matrix
// positions from the hardware definition, and the fixed mouse button names.
// Maps have no prototype, so a missing key (even "toString") yields undefined.

function emptyMap() {
    return Object.create(null);
}

// name <-> USB code, pairwise over the shorter list; a later pair wins.
function buildCodeMaps(usbStr, usbCode) {
    var code2str = emptyMap();
    var str2code = emptyMap();
    var n = Math.min(usbStr ? usbStr.length : 0, usbCode ? usbCode.length : 0);
    for (var i = 0; i < n; ++i) {
        var name = String(usbStr[i]);
        var code = Number(usbCode[i]);
        code2str[code] = name;
        str2code[name] = code;
    }
    return { code2str: code2str, str2code: str2code };
}

// Hardware definition: total_HW, total_FW, then x, y, keyType, name, matrix,
// keyCode per drawn key.
var hwFields = 6;
var hwMatrix = 4;
var hwKeyCode = 5;

function buildMatrixMaps(hwDef) {
    var code2matrix = emptyMap();
    var matrix2code = emptyMap();
    var total = hwDef && hwDef.length > 0 ? Number(hwDef[0]) : 0;
    for (var k = 0; k < total; ++k) {
        var base = 2 + hwFields * k;
        if (base + hwKeyCode >= hwDef.length)
            break;
        var matrix = Number(hwDef[base + hwMatrix]);
        var code = Number(hwDef[base + hwKeyCode]);
        code2matrix[code] = matrix;
        matrix2code[matrix] = code;
    }
    return { code2matrix: code2matrix, matrix2code: matrix2code };
}

function lookup(map, key) {
    if (!map || key === undefined || key === null)
        return undefined;
    return map[key];
}

var mouseNames = [[0xF0, "MS-L"], [0xF1, "MS-R"], [0xF2, "MS-M"], [0xF3, "MS-B4"], [0xF4, "MS-B5"]];

function buildMouseMaps() {
    var code2str = emptyMap();
    var str2code = emptyMap();
    for (var i = 0; i < mouseNames.length; ++i) {
        code2str[mouseNames[i][0]] = mouseNames[i][1];
        str2code[mouseNames[i][1]] = mouseNames[i][0];
    }
    return { code2str: code2str, str2code: str2code };
}

// Position 1 … 8 of the lowest set bit of a byte, 0 when none is set.
function logByte(intByte) {
    var b = Number(intByte) & 0xFF;
    for (var i = 0; i < 8; ++i) {
        if (b & (1 << i))
            return i + 1;
    }
    return 0;
}
