// The hidapi calls that touch its process-wide state, behind one lock.
//
// hidapi 0.13's hidraw backend keeps the text of the last failure without a
// handle in one global, which every failed open or enumeration frees and
// replaces, and hid_init sets it up. The event listener opens on a pool
// thread while exchanges open on others, so these calls take turns, and the
// error text is copied before the lock is let go.
#pragma once

#include <QtCore/QString>

struct hid_device_;
typedef struct hid_device_ hid_device;
struct hid_device_info;

namespace hidapi_access {

struct Opened {
    hid_device *handle = nullptr;  // in blocking mode
    bool permissionDenied = false; // the node is there, this user may not open it
    QString error;                 // hidapi's text when no handle came
};

int init();
Opened openPath(const QString &path);
hid_device_info *enumerate(quint16 vid, quint16 pid);

} // namespace hidapi_access
