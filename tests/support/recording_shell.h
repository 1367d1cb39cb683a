/*
 * Swaps itself in as the shell on construction, logs each open request in order, and puts the
 * earlier shell back on destruction, so nested instances must end in reverse order.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/shell.h"

namespace tallisk::testing {

// A shell that opens nothing and remembers every request, installed for its lifetime.
class RecordingShell final : public Shell {
 public:
  struct Call {
    std::string target;
    std::string parameters;
    friend bool operator==(const Call&, const Call&) = default;
  };

  RecordingShell() : previous_(InstallShell(this)) {}
  ~RecordingShell() override { InstallShell(previous_); }
  // A copy's destructor would reinstall `previous_` while the original still lives.
  RecordingShell(const RecordingShell&) = delete;
  RecordingShell& operator=(const RecordingShell&) = delete;

  int Open(const std::string& target, const std::string& parameters) override {
    calls.push_back({target, parameters});
    // Fixed result, whatever the target.
    return 42;
  }

  std::vector<Call> calls;

 private:
  Shell* previous_;
};

}  // namespace tallisk::testing
