#pragma once

#include <QString>

namespace vl {

// The platform services a control may look up by name before it relies on them, the way a
// program asks a system library for an entry point. The layer offers the two pointer-leave
// services ("TrackMouseEvent" in "User32", "_TrackMouseEvent" in "Comctl32"); tests take them
// away to see a control manage without. Library names match without regard to case, as
// library names do; function names match exactly.
bool ApiFunctionExists(const QString& functionName, const QString& libraryName);

void RegisterApiFunction(const QString& libraryName, const QString& functionName);
void RemoveApiFunction(const QString& libraryName, const QString& functionName);
// Back to what the layer offers on its own.
void ResetApiFunctions();

}  // namespace vl
