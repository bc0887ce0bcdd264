#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string_view>

#include "command_line.h"
#include "controls/button/button.h"
#include "controls/progressbar/progress_bar.h"
#include "picture.h"

namespace vl::gallery {

// Puts the system colour table in place. Must run before any control is created, since a new
// control takes some of its colours from the table at creation.
void SetUpSysColors(const SysColorSetup& setup);

// Reads a picture file for an icon or a pattern tile. Throws UsageError when it cannot be read.
PicturePtr LoadPicture(const QString& file, std::string_view option);

// A new button in user mode, set up as the job says, sized, put into its state, focused if
// asked, and painted once more. `icon` is the job's icon file already loaded (null for none).
std::unique_ptr<Button> MakeButton(const ButtonJob& job, const PicturePtr& icon);

// A new progress bar at the job's size with the job's properties, Value last. `image` is the
// job's tile already loaded (null for none).
std::unique_ptr<ProgressBar> MakeProgressBar(const ProgressJob& job, const PicturePtr& image);

// Runs `paint` n times, timing each run on its own, and returns the median in microseconds.
double MedianPaintMicros(int n, const std::function<void()>& paint);

// The two commands: render, write the files, time if asked. Throw UsageError or RenderError.
void RunButton(const Command& command);
void RunProgress(const Command& command);
// The about window of a new button, raised or pressed. Throws RenderError.
void RunAbout(const Command& command);

}  // namespace vl::gallery
