import QtQuick

// A key delegate that cannot be made: the keyboard's model has no such role.
Item {
    required property int noSuchRole
}
