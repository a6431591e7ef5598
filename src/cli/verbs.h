// One function per verb: each reads its operands, does its work over the context and tells the
// report what to print, and returns the exit code.
#pragma once

#include "cli/command_line.h"
#include "cli/context.h"
#include "cli/report.h"

namespace mf::cli {

int List(const Command& command, Context& context, Report& report);
int Get(const Command& command, Context& context, Report& report);
int Describe(const Command& command, Context& context, Report& report);
int Export(const Command& command, Context& context, Report& report);
int Check(const Command& command, Context& context, Report& report);
int Set(const Command& command, Context& context, Report& report);
int Apply(const Command& command, Context& context, Report& report);
int Undo(const Command& command, Context& context, Report& report);
int Find(const Command& command, Context& context, Report& report);
int Reset(const Command& command, Context& context, Report& report);
// dsc get|set|test|export: the resource of Windows' configuration engine (dsc_verb.cpp).
int Dsc(const Command& command, Context& context, Report& report);

}  // namespace mf::cli
