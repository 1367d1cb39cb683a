/*
 * Puts a table of option pairs and errno values to FailurePolicy and checks its decision for a
 * file, a folder and git's rules. Each row fills a RunOptions, builds a policy from it and asks
 * about one IoError three times.
 */
#include "core/model/failure_policy.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tallisk {
namespace {

using Outcome = FailurePolicy::Outcome;

// File and folder have their own expected outcome because one error can part them: with both
// options off, EACCES ends the run at a file but only passes over a folder.
struct PolicyCase {
  const char* name;
  bool keepGoing;
  bool nameDeniedFolders;
  int error;
  Outcome file;
  Outcome folder;
};

TEST(FailurePolicyTest, DecidesFilesAndFoldersByTheRunsOptions) {
  const PolicyCase cases[] = {
      {"an I/O error ends a run", false, false, EIO, Outcome::kEndRun, Outcome::kEndRun},
      {"an I/O error with keep going", true, false, EIO, Outcome::kReport, Outcome::kReport},
      {"a denied folder is passed over", false, false, EACCES, Outcome::kEndRun,
       Outcome::kPassOver},
      {"a denied folder is named", false, true, EPERM, Outcome::kEndRun, Outcome::kReport},
      {"naming denied folders ends a run on I/O", false, true, EIO, Outcome::kEndRun,
       Outcome::kEndRun},
      {"a denied file with keep going", true, false, EACCES, Outcome::kReport, Outcome::kReport},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.keepGoing = c.keepGoing;
    options.nameDeniedFolders = c.nameDeniedFolders;
    const FailurePolicy policy(options);
    const IoError error = IoError::FromErrno(c.error);
    EXPECT_EQ(policy.ForFile(error), c.file);
    EXPECT_EQ(policy.ForFolder(error), c.folder);
    EXPECT_EQ(policy.ForGitRules(error), Outcome::kReport);  // as git warns and goes on
  }
}

}  // namespace
}  // namespace tallisk
