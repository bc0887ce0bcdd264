/*
 * Answers lookups from one shared set of joined library and function names, filled with the
 * defaults on first use and changed in place by registering and removing.
 */
#include "api_registry.h"

#include <QSet>

namespace vl {
namespace {

QString Key(const QString& libraryName, const QString& functionName) {
    // "User32" and "TrackMouseEvent" give "user32!TrackMouseEvent"; only the library part is
    // lowered.
    return libraryName.toLower() + QLatin1Char('!') + functionName;
}

QSet<QString> DefaultFunctions() {
    return {Key(QStringLiteral("User32"), QStringLiteral("TrackMouseEvent")),
            Key(QStringLiteral("Comctl32"), QStringLiteral("_TrackMouseEvent"))};
}

QSet<QString>& Registry() {
    static QSet<QString> functions = DefaultFunctions();
    return functions;
}

}  // namespace

// Takes the function name first, unlike its siblings; swapped arguments would compile and simply
// not match.
bool ApiFunctionExists(const QString& functionName, const QString& libraryName) {
    return Registry().contains(Key(libraryName, functionName));
}

void RegisterApiFunction(const QString& libraryName, const QString& functionName) {
    Registry().insert(Key(libraryName, functionName));
}

void RemoveApiFunction(const QString& libraryName, const QString& functionName) {
    Registry().remove(Key(libraryName, functionName));
}

void ResetApiFunctions() {
    Registry() = DefaultFunctions();
}

}  // namespace vl
