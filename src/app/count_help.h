#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tallisk {

// The text of "tallisk-count --help", in the locale's language, for the options of `app`, laid out
// as help2man reads it: the call, what the program does, each option with its names in one column
// and its description wrapped to 79 columns beside them (help and version last), then the formats,
// the exit status and examples.
std::string CountHelp(const CLI::App& app);

}  // namespace tallisk
