#pragma once

#include <QString>

namespace vl {

// The shell's result codes for an "open" request: above 32 means the link was handed over.
inline constexpr int kShellOpenSucceeded = 33;
inline constexpr int kShellOpenFailed = 2;

// Asks the desktop to open a link (a web address, a mail address or a file) in the program the
// user has chosen for it. Returns kShellOpenSucceeded when the desktop took the link, and
// kShellOpenFailed when it could not.
int ShellOpen(const QString& link);

}  // namespace vl
