/*
 * Weighs an IoError against the run's options to pick an outcome, which Apply() then carries out
 * by throwing, telling the sink or doing nothing.
 */
#include "core/model/failure_policy.h"

#include <cerrno>

namespace tallisk {

bool IsAccessDenied(const IoError& error) noexcept {
  return error.systemError() == EACCES || error.systemError() == EPERM;
}

void FailurePolicy::Apply(Outcome outcome, IoError error, ReportSink& sink) {
  if (outcome == Outcome::kEndRun) throw std::move(error);
  if (outcome == Outcome::kReport) sink.AddFailure(error);
}

FailurePolicy::Outcome FailurePolicy::ForFile(const IoError& /*error*/) const noexcept {
  return keepGoing_ ? Outcome::kReport : Outcome::kEndRun;
}

FailurePolicy::Outcome FailurePolicy::ForFolder(const IoError& error) const noexcept {
  // Tested before ForFile(), whose kEndRun would otherwise let one denied folder stop a run
  // without keepGoing.
  if (IsAccessDenied(error)) {
    return keepGoing_ || nameDeniedFolders_ ? Outcome::kReport : Outcome::kPassOver;
  }
  return ForFile(error);
}

}  // namespace tallisk
