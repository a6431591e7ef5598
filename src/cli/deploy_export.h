// export --gpo DIR and export --admx DIR: the settings as a Group Policy folder
// (Machine\Registry.pol, User\Registry.pol, gpt.ini) and as an administrative template
// (Marrowfen.admx, en-US\Marrowfen.adml). Neither writes to the registry.
#pragma once

#include "cli/command_line.h"
#include "cli/context.h"
#include "cli/report.h"

namespace mf::cli {

int ExportPolicyFolder(const Command& command, Context& context, Report& report);
int ExportTemplate(const Command& command, Context& context, Report& report);

}  // namespace mf::cli
