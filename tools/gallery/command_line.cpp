/*
 * Turns the program's argument list into a filled Command, or throws UsageError with a message
 * that names the offending text. The first argument picks a command, whose option table is built
 * with callbacks that write straight into that Command. ApplyOptions walks the remaining
 * arguments, looks them up in the table and runs the callbacks in the order given, and Require
 * then checks that the mandatory names turned up. The callbacks hold references into the Command,
 * so it has to stay alive and in place while its table is in use.
 */
#include "command_line.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include "syscolors.h"

namespace vl::gallery {
namespace {

// Written by hand, apart from the option tables and limits below. A new option, or a change to a
// range such as kMaxScale, needs a matching edit here, since nothing derives one from the other.
constexpr const char* kHelp = R"(Usage:
  vorlund-gallery button --style N --state S --width W --height H [options] --out FILE
  vorlund-gallery progress --mode N --value V --width W --height H [options] --out FILE
  vorlund-gallery about [--pressed] [--syscolor IDX=COLOR ...] [--scale N] --out FILE
  vorlund-gallery sheet --out DIR
  vorlund-gallery --help

Renders one control off-screen through its real code path and writes its drawing
surface to FILE: PNG for .png, binary PPM (P6, 8-bit RGB) for .ppm.
Colours are 0x00BBGGRR values, written as 0x... hex or decimal.

Common options (button, progress):
  --syscolor IDX=COLOR   override system colour IDX (0-30); repeatable
  --palette system       take the system colours from the desktop palette instead of the
                         fixed reference table (--palette reference is the default)
  --repeat N             after writing, paint N more times and print
                         paint_us_median=<microseconds> on standard output
  --scale N              draw for a screen of device pixel ratio N (1-4, default 1):
                         sizes stay in logical pixels, the file holds W*N x H*N device
                         pixels, each logical pixel of the art an N x N block, text and
                         icons drawn at device resolution
  --out FILE             the file to write (.png or .ppm)

button (states: 1 normal, 2 hot, 3 pressed, 4 disabled):
  A new button in user mode gets its properties through its setters in this order:
  NonThemeStyle, Style, ButtonType, Value, UseCustomColors, ShowFocus, the four colours,
  Caption, CaptionAlign, Icon, IconAlign, IconSize. It is then sized (the resize step
  runs), put into its state (Enabled set; for 2 and 3 a primary press, for 2 followed by
  a release off the control, so no Click; a toggle button that is off is released as a
  push button, so it shows hot), focused if asked, and painted once more.
  --focus                raise GotFocus after the state is set
  --custom-colors        UseCustomColors on
  --show-focus           ShowFocus on
  --back-color C  --highlight-color C  --font-color C  --font-highlight-color C
  --caption TEXT         (default: empty)
  --caption-align N  --icon FILE  --icon-align N  --icon-size N
  --button-type N  --value 0|1  --non-theme-style N
  --no-theme             the theme service reports failure
  --region-out FILE.pbm  also write the window shape as a raw PBM (P4): bit 1 is
                         inside the shape, rows packed most significant bit first

progress:
  A new progress bar is made and sized W x H, then gets its properties through its
  setters in this order: Max, Min, Scrolling, Color, Orientation, ShowText, BrushStyle,
  Image, and Value last.
  --max M (default 100)  --min M (default 0)  --color C  --orientation N
  --show-text  --brush-style N  --image FILE

about:
  A new button in user mode shows its about window (About), which paints once; the
  window's client surface is written, at least 361 x 108 pixels.
  --pressed              then send a primary-button press to the window (no release),
                         so the Close button shows pressed
  --syscolor IDX=COLOR, --scale N and --out FILE as above; no other option applies

sheet:
  --out DIR              every button style in every state and every fill mode at
                         several values as PNG files, plus overview.png

A value may also be given as --option=VALUE. Errors go to standard error with exit
status 2; nothing but the timing line is ever written to standard output.
)";

// Sizes beyond this are refused rather than left to fail inside an image allocation.
constexpr int kMaxExtent = 16384;
// The upper bound keeps the parsed count well within an int; the lower bound of 1 is given where
// --repeat is parsed.
constexpr int kMaxRepeat = 1000000;
constexpr int kMaxScale = 4;

// Copies the view into a string first, because a string_view cannot be joined to a literal with +.
// The text goes in as typed, without escaping.
std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Needs at least one character after the prefix. A bare "0x" is therefore read as decimal, stops
// at the x and is rejected by the whole-text check in ToNumber.
bool StartsWithHexPrefix(std::string_view s) {
    return s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

// Decimal with an optional sign, or 0x hex; the whole text must be the number.
std::optional<std::int64_t> ToNumber(std::string_view s) {
    // Parsing in 64 bits lets callers compare against the full int or 32-bit colour range before
    // they narrow the result.
    std::int64_t v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    std::from_chars_result r{};
    // from_chars accepts neither a 0x prefix nor a leading plus sign, so both are stepped over by
    // hand. A minus sign it reads itself.
    if (StartsWithHexPrefix(s)) {
        r = std::from_chars(first + 2, last, v, 16);
    } else {
        if (!s.empty() && s[0] == '+') ++first;
        r = std::from_chars(first, last, v, 10);
    }
    // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
    // compared too: "12px" yields 12 but leaves r.ptr at the p and is refused. Numbers too large
    // for 64 bits come back as an error code and are refused the same way.
    if (s.empty() || r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return v;
}

// Both bounds are inclusive and must themselves fit an int, as the final cast relies on them. The
// option name is used only for the message.
int ParseInt(std::string_view option, std::string_view text, std::int64_t lo, std::int64_t hi) {
    const auto v = ToNumber(text);
    // The range test runs on the 64-bit value. With --width, 16385 is one past kMaxExtent and
    // throws here instead of reaching the cast.
    if (!v || *v < lo || *v > hi) {
        throw UsageError("bad value " + Quoted(text) + " for " + std::string(option) +
                         " (expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ")");
    }
    return static_cast<int>(*v);
}

// Accepts whatever an int can hold, negatives included. Used for properties whose numbers are not
// judged at this stage.
int ParseAnyInt(std::string_view option, std::string_view text) {
    return ParseInt(option, text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// The default upper limit leaves the top byte usable, so a value such as 0x80000005 passes;
// callers that need a plain colour pass a lower limit.
Color ParseColor(std::string_view option, std::string_view text, Color hi = 0xFFFFFFFFu) {
    const auto v = ToNumber(text);
    // The order of these tests matters: text[0] is read only once ToNumber has succeeded, which
    // guarantees the text is not empty. ToNumber allows a leading plus sign, so colours have to
    // turn it away here.
    if (!v || *v < 0 || *v > hi || text[0] == '+') {
        throw UsageError("bad colour " + Quoted(text) + " for " + std::string(option) +
                         " (expected 0x00BBGGRR in hex or decimal)");
    }
    return static_cast<Color>(*v);
}

// Decodes with the local 8-bit encoding. The length is passed explicitly because a view may be a
// slice of a longer argument and need not end in a null character. The result owns its characters,
// so it can outlive the view.
QString ToQString(std::string_view s) {
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

// The lower-cased copy serves only the extension test, and the name is returned with its case
// intact: "Shot.PNG" is accepted and stays "Shot.PNG". An empty name has no extension and is
// refused too.
QString ImageFile(std::string_view option, std::string_view text) {
    const QString name = ToQString(text).toLower();
    if (!name.endsWith(QStringLiteral(".png")) && !name.endsWith(QStringLiteral(".ppm"))) {
        throw UsageError("cannot tell the format of " + Quoted(text) + " for " + std::string(option) +
                         " (use .png or .ppm)");
    }
    return ToQString(text);
}

// One option of a command: whether it takes a value, and what it does with it.
struct OptionSpec {
    // When false, ApplyOptions refuses an inline =VALUE, does not consume the next argument and
    // passes an empty value to apply.
    bool takesValue = true;
    // Receives the option name for use in error messages. The value is a view into the argument
    // list, so a callback that keeps text converts it to an owning string.
    std::function<void(std::string_view option, std::string_view value)> apply;
};

using OptionTable = std::map<std::string, OptionSpec, std::less<>>;

void AddSysColorOption(OptionTable& t, Command& c) {
    t["--syscolor"] = {true, [&c](std::string_view o, std::string_view v) {
                           // Splits at the first equals sign, so "5=0xFF" gives index 5 and colour
                           // 255. The inline form "--syscolor=5=0xFF" works as well, because
                           // ApplyOptions also cuts at its first equals sign and hands over
                           // "5=0xFF".
                           const auto eq = v.find('=');
                           if (eq == std::string_view::npos) {
                               throw UsageError("bad value " + Quoted(v) + " for " + std::string(o) +
                                                " (expected IDX=COLOR)");
                           }
                           // Index and colour are both parsed before anything is appended, so a
                           // bad pair adds no entry. Repeats of an index are all kept, in
                           // command-line order.
                           const int index = ParseInt(o, v.substr(0, eq), 0, kSysColorCount - 1);
                           // A table entry is an explicit colour; a system-colour reference
                           // cannot stand in it.
                           c.colors.overrides.emplace_back(index, ParseColor(o, v.substr(eq + 1), 0xFFFFFFu));
                       }};
}

void AddOutFileOption(OptionTable& t, Command& c) {
    t["--out"] = {true, [&c](std::string_view o, std::string_view v) { c.output.file = ImageFile(o, v); }};
}

void AddScaleOption(OptionTable& t, Command& c) {
    t["--scale"] = {true, [&c](std::string_view o, std::string_view v) {
                        c.output.scale = ParseInt(o, v, 1, kMaxScale);
                    }};
}

// The set shared by button and progress. The about command takes three of these through the
// smaller helpers, so an option added directly here does not reach it.
void AddOutputOptions(OptionTable& t, Command& c) {
    AddSysColorOption(t, c);
    AddOutFileOption(t, c);
    t["--palette"] = {true, [&c](std::string_view o, std::string_view v) {
                          if (v == "system") {
                              // Both words assign the flag, so when --palette is repeated the last
                              // one wins.
                              c.colors.systemPalette = true;
                          } else if (v == "reference") {
                              c.colors.systemPalette = false;
                          } else {
                              throw UsageError("bad value " + Quoted(v) + " for " + std::string(o) +
                                               " (expected system or reference)");
                          }
                      }};
    t["--repeat"] = {true, [&c](std::string_view o, std::string_view v) {
                         c.output.repeat = ParseInt(o, v, 1, kMaxRepeat);
                     }};
    AddScaleOption(t, c);
}

// Binds to the caller's own fields by reference; they must outlive the table, not just this call.
void AddExtentOptions(OptionTable& t, int& width, int& height) {
    t["--width"] = {
        true, [&width](std::string_view o, std::string_view v) { width = ParseInt(o, v, 1, kMaxExtent); }};
    t["--height"] = {
        true, [&height](std::string_view o, std::string_view v) { height = ParseInt(o, v, 1, kMaxExtent); }};
}

// The callbacks capture b and the target parameters by reference. Those names refer to parts of c,
// so the captures stay valid after this function returns, for as long as c does.
OptionTable ButtonOptions(Command& c) {
    ButtonJob& b = c.button;
    OptionTable t;
    AddOutputOptions(t, c);
    AddExtentOptions(t, b.width, b.height);
    // A flag can only be switched on; there is no form that turns it off again.
    const auto flag = [](bool& target) {
        return OptionSpec{false, [&target](std::string_view, std::string_view) { target = true; }};
    };
    // The target is optional so that a property not mentioned stays empty, which keeps "not given"
    // apart from an explicit 0.
    const auto colour = [](std::optional<Color>& target) {
        return OptionSpec{true,
                          [&target](std::string_view o, std::string_view v) { target = ParseColor(o, v); }};
    };
    const auto integer = [](std::optional<int>& target) {
        return OptionSpec{true,
                          [&target](std::string_view o, std::string_view v) { target = ParseAnyInt(o, v); }};
    };
    t["--style"] = {true, [&b](std::string_view o, std::string_view v) { b.style = ParseAnyInt(o, v); }};
    // Unlike the style, which takes any int, the state is limited to the four values listed in the
    // help.
    t["--state"] = {true, [&b](std::string_view o, std::string_view v) { b.state = ParseInt(o, v, 1, 4); }};
    t["--focus"] = flag(b.focus);
    t["--custom-colors"] = flag(b.customColors);
    t["--show-focus"] = flag(b.showFocus);
    t["--no-theme"] = flag(b.noTheme);
    t["--back-color"] = colour(b.backColor);
    t["--highlight-color"] = colour(b.highlightColor);
    t["--font-color"] = colour(b.fontColor);
    t["--font-highlight-color"] = colour(b.fontHighlightColor);
    t["--caption"] = {true, [&b](std::string_view, std::string_view v) { b.caption = ToQString(v); }};
    t["--caption-align"] = integer(b.captionAlign);
    t["--icon"] = {true, [&b](std::string_view, std::string_view v) { b.iconFile = ToQString(v); }};
    t["--icon-align"] = integer(b.iconAlign);
    // IconSize is a 16-bit property.
    t["--icon-size"] = {true, [&b](std::string_view o, std::string_view v) {
                            b.iconSize = ParseInt(o, v, std::numeric_limits<qint16>::min(),
                                                  std::numeric_limits<qint16>::max());
                        }};
    t["--button-type"] = integer(b.buttonType);
    // Goes through ParseInt, so only numbers equal to 0 or 1 are taken; words such as "true" are
    // refused.
    t["--value"] = {true,
                    [&b](std::string_view o, std::string_view v) { b.value = ParseInt(o, v, 0, 1) == 1; }};
    t["--non-theme-style"] = integer(b.nonThemeStyle);
    t["--region-out"] = {true, [&c](std::string_view o, std::string_view v) {
                             // Only the test uses lower case, as in ImageFile; the stored name
                             // keeps the case it was typed in.
                             if (!ToQString(v).toLower().endsWith(QStringLiteral(".pbm"))) {
                                 throw UsageError(std::string(o) + " needs a .pbm file, not " + Quoted(v));
                             }
                             c.output.regionFile = ToQString(v);
                         }};
    return t;
}

// Built like ButtonOptions, with the callbacks tied to c.progress. Mode, value, maximum and
// minimum are checked only for fitting an int, not against one another, as they may arrive in any
// order.
OptionTable ProgressOptions(Command& c) {
    ProgressJob& p = c.progress;
    OptionTable t;
    AddOutputOptions(t, c);
    AddExtentOptions(t, p.width, p.height);
    const auto integer = [](std::optional<int>& target) {
        return OptionSpec{true,
                          [&target](std::string_view o, std::string_view v) { target = ParseAnyInt(o, v); }};
    };
    t["--mode"] = {true, [&p](std::string_view o, std::string_view v) { p.mode = ParseAnyInt(o, v); }};
    t["--value"] = {true, [&p](std::string_view o, std::string_view v) { p.value = ParseAnyInt(o, v); }};
    t["--max"] = integer(p.max);
    t["--min"] = integer(p.min);
    t["--color"] = {true, [&p](std::string_view o, std::string_view v) { p.color = ParseColor(o, v); }};
    t["--orientation"] = integer(p.orientation);
    t["--show-text"] = {false, [&p](std::string_view, std::string_view) { p.showText = true; }};
    t["--brush-style"] = integer(p.brushStyle);
    t["--image"] = {true, [&p](std::string_view, std::string_view v) { p.imageFile = ToQString(v); }};
    return t;
}

// Options left out of this table, such as --palette or --repeat, fail the lookup in ApplyOptions
// and are reported as unknown for this command.
OptionTable AboutOptions(Command& c) {
    OptionTable t;
    AddSysColorOption(t, c);
    AddOutFileOption(t, c);
    AddScaleOption(t, c);
    t["--pressed"] = {false, [&c](std::string_view, std::string_view) { c.about.pressed = true; }};
    return t;
}

OptionTable SheetOptions(Command& c) {
    OptionTable t;
    // Here --out names a directory, so it skips the extension check that ImageFile makes for the
    // other commands.
    t["--out"] = {true, [&c](std::string_view, std::string_view v) { c.sheetDir = ToQString(v); }};
    return t;
}

// Applies every option to the command and returns the names that were given.
std::set<std::string> ApplyOptions(const OptionTable& table, const std::vector<std::string>& args,
                                   std::string_view command) {
    std::set<std::string> seen;
    // Starts at 1 because args[0] is the command name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inlineValue;
        // Splits "--option=VALUE" at the first equals sign, so "--caption=a=b" sets the caption to
        // "a=b". An argument without the leading dashes is left whole, and the lookup then reports
        // it in full.
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const auto it = table.find(arg);
        if (it == table.end()) {
            throw UsageError("unknown option " + Quoted(arg) + " for " + std::string(command));
        }
        const OptionSpec& option = it->second;
        std::string_view value;
        if (option.takesValue) {
            // An inline value counts even when empty, so "--caption=" gives an empty caption
            // without touching the next argument.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as it stands, even if it starts with dashes. That
                // makes "--value -5" work, and also means "--caption --focus" sets the caption to
                // "--focus". The increment keeps the loop from reading the value again as an
                // option.
                value = args[++i];
            } else {
                throw UsageError("option " + Quoted(arg) + " needs a value");
            }
        } else if (inlineValue) {
            throw UsageError("option " + Quoted(arg) + " takes no value");
        }
        // Runs once per occurrence, so a repeated option usually overwrites the earlier value,
        // while --syscolor accumulates.
        option.apply(arg, value);
        // Stores a copy of the bare name without its value, which is the form Require looks for.
        seen.insert(std::string(arg));
    }
    return seen;
}

// Checks that a name was given, not what its value was. The first missing name in list order is
// the one reported, and the names must match the table keys exactly.
void Require(const std::set<std::string>& seen, std::initializer_list<const char*> names,
             std::string_view command) {
    for (const char* name : names) {
        if (!seen.contains(name)) throw UsageError(std::string(command) + " needs " + name);
    }
}

}  // namespace

// Throws UsageError for an empty list, an unknown command, a bad option or a missing one, so a
// returned Command has passed all these checks.
Command ParseCommandLine(const std::vector<std::string>& args) {
    Command c;
    if (args.empty()) throw UsageError("no command given (button, progress, about or sheet)");
    const std::string& command = args[0];
    // Help is recognised only as the first argument, and anything after it is ignored.
    if (command == "--help" || command == "-h" || command == "help") {
        c.kind = Command::Kind::Help;
        return c;
    }
    if (command == "button") {
        c.kind = Command::Kind::Button;
        // The table is a temporary that is gone at the end of this statement, so no callback still
        // refers to c when it is returned. The names in seen are copies and outlive it.
        const auto seen = ApplyOptions(ButtonOptions(c), args, command);
        Require(seen, {"--style", "--state", "--width", "--height", "--out"}, command);
    } else if (command == "progress") {
        c.kind = Command::Kind::Progress;
        const auto seen = ApplyOptions(ProgressOptions(c), args, command);
        Require(seen, {"--mode", "--value", "--width", "--height", "--out"}, command);
    } else if (command == "about") {
        c.kind = Command::Kind::About;
        const auto seen = ApplyOptions(AboutOptions(c), args, command);
        Require(seen, {"--out"}, command);
    } else if (command == "sheet") {
        c.kind = Command::Kind::Sheet;
        const auto seen = ApplyOptions(SheetOptions(c), args, command);
        Require(seen, {"--out"}, command);
        // "--out=" satisfies Require because the name was seen, so the empty directory needs its
        // own test. The other commands get this from ImageFile.
        if (c.sheetDir.isEmpty()) throw UsageError("sheet needs a directory after --out");
    } else {
        throw UsageError("unknown command " + Quoted(command) + " (button, progress, about or sheet)");
    }
    return c;
}

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* HelpText() {
    return kHelp;
}

}  // namespace vl::gallery
