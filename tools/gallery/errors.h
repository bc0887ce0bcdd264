#pragma once

#include <stdexcept>

namespace vl::gallery {

// A command line the tool cannot carry out as written: an unknown command or option, a missing
// or malformed value, an input or output file of an unknown kind or one that cannot be read.
// The tool reports it and exits with status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A render that went wrong after the command line was accepted: a file that cannot be written,
// a control that did not take the size it was given. The tool exits with status 1.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vl::gallery
