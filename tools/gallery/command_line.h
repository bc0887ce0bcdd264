#pragma once

#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "color.h"
#include "errors.h"

namespace vl::gallery {

// Where the system colours come from: the fixed reference table unless the system palette is
// asked for, with single entries overridden on top of either.
struct SysColorSetup {
    bool systemPalette = false;
    std::vector<std::pair<int, Color>> overrides;
};

// What a render writes and how often it repaints afterwards for timing.
struct Output {
    QString file;
    QString regionFile;  // the button's window shape; empty for none
    int repeat = 0;      // 0: no timing
    int scale = 1;       // device pixels per logical pixel, each way
};

// The button's setup. An option that was not given leaves its property as a new instance has
// it, without calling the setter.
struct ButtonJob {
    int style = 0;
    int state = 1;
    int width = 0;
    int height = 0;
    bool focus = false;
    bool customColors = false;
    bool showFocus = false;
    bool noTheme = false;
    std::optional<Color> backColor;
    std::optional<Color> highlightColor;
    std::optional<Color> fontColor;
    std::optional<Color> fontHighlightColor;
    std::optional<QString> caption;
    std::optional<int> captionAlign;
    std::optional<QString> iconFile;
    std::optional<int> iconAlign;
    std::optional<int> iconSize;
    std::optional<int> buttonType;
    std::optional<bool> value;
    std::optional<int> nonThemeStyle;
};

struct ProgressJob {
    int mode = 0;
    int value = 0;
    int width = 0;
    int height = 0;
    std::optional<int> max;
    std::optional<int> min;
    std::optional<Color> color;
    std::optional<int> orientation;
    bool showText = false;
    std::optional<int> brushStyle;
    std::optional<QString> imageFile;
};

// The about window: raised, or with a primary press sent to it.
struct AboutJob {
    bool pressed = false;
};

struct Command {
    enum class Kind { Help, Button, Progress, About, Sheet };
    Kind kind = Kind::Help;
    SysColorSetup colors;
    Output output;
    ButtonJob button;
    ProgressJob progress;
    AboutJob about;
    QString sheetDir;
};

// Parses the arguments after the program name. Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
const char* HelpText();

}  // namespace vl::gallery
