/*
 * Notes each local Group Policy file the environment could not read, then returns the values that
 * policy sets.
 */
#include "cli/group_policy.h"

namespace mf::cli {

const explain::PolicyOwnership& GroupPolicy(Context& context, Report& report) {
  const explain::LocalPolicy& policy = context.env.LocalGroupPolicy();
  for (const std::wstring& problem : policy.problems) {
    report.Note(L"the Group Policy file " + problem + L" is left out");
  }
  return policy.owned;
}

}  // namespace mf::cli
