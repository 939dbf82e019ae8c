import QtQuick
import R5.Preview

// The colour page's live preview of the chosen effect (instance _eft_Ctrl):
// every key's label lit as the effect plays, at the page's speed,
// brightness, direction and colours, reacting to key presses. The ticks and
// the drawing belong to the LightingPreview type: play(index),
// detectKeyboard(isDown, usbCode), lightAt(matrix).
LightingPreview {
    fontFamily: globalSetting_fontFamily
    legendColor: globalSetting_color_enable
}
