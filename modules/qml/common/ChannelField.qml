import QtQuick

// A colour channel field: whole numbers 0 … 255, at most three characters,
// with the channel's letter to its left. editEnded() tells the owner to take
// the value, when the field loses the focus or Return is pressed.
Image {
    id: channelField

    property alias text: input.text
    property alias input: input
    property alias letter: letterLabel.text

    signal editEnded()

    width: 40
    height: 21
    source: sourceInputValue

    Text {
        id: letterLabel
        x: -12
        width: 10
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color
    }

    TextInput {
        id: input
        anchors.fill: parent
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        maximumLength: 3
        // A fourth digit or a value above 255 cannot be typed.
        validator: RegularExpressionValidator { regularExpression: /25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d/ }
        selectByMouse: true
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        font.bold: true
        color: globalSetting_color
        onAccepted: focus = false
        onActiveFocusChanged: {
            if (!activeFocus)
                channelField.editEnded();
        }
    }
}
