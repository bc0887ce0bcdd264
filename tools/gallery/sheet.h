#pragma once

#include <QString>

namespace vl::gallery {

// The catalogue: every button style in every state, with and without focus where the style
// shows it, and every fill mode at several values, each as a PNG file in `dir`, plus
// overview.png with all of them labelled. Creates `dir` when missing. Throws RenderError.
void RunSheet(const QString& dir);

}  // namespace vl::gallery
