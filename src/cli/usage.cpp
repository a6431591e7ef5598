/*
 * Checks a command line against the grammar tables kVerbs and kOptions and returns every fault
 * found as a message. UsageFaults walks the arguments: the first word that is not an option is the
 * verb, later words are operands, options go through CheckOption, and after the walk AddVerbFaults
 * applies the chosen verb's own rules. A help or version word before "--" skips all checking.
 * Unknown verbs and options get a "did you mean" hint from EditDistance through Closest, within
 * two edits.
 */
#include "cli/usage.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/command_grammar.h"
#include "cli/setting_text.h"
#include "cli/suggest.h"
#include "formats/utf8.h"

namespace mf::cli {
namespace {

using formats::FromUtf8;
using formats::ToUtf8;

std::wstring Wide(std::string_view text) {
  return FromUtf8(text);
}

bool IsOption(std::wstring_view arg) {
  // A lone "-" is not an option, so it is taken as a verb or an operand.
  return arg.size() > 1 && arg.front() == L'-';
}

// "a, b and c".
std::wstring Listed(const std::vector<std::wstring>& words) {
  std::wstring out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // For example, {"a"} gives "a", {"a","b","c"} gives "a, b and c", and an empty list gives an
    // empty string.
    if (i > 0) out += i + 1 == words.size() ? L" and " : L", ";
    out += words[i];
  }
  return out;
}

std::wstring VerbNames() {
  std::vector<std::wstring> names;
  names.reserve(kVerbs.size());
  for (const VerbSpec& spec : kVerbs) names.push_back(Wide(spec.name));
  return Listed(names);
}

// The verbs an option goes with: "set and apply".
std::wstring VerbsOf(const OptionSpec& option) {
  std::vector<std::wstring> names;
  for (const VerbSpec& spec : kVerbs) {
    // option.verbs is a bit set with one VerbBit for each verb the option goes with.
    if ((option.verbs & VerbBit(spec.verb)) != 0) names.push_back(Wide(spec.name));
  }
  return Listed(names);
}

bool GoesWith(const OptionSpec& option, const VerbSpec* verb) {
  // verbs == 0 marks an option that goes anywhere, including before the verb. Otherwise a verb
  // must be known and its bit must be set.
  return option.verbs == 0 || (verb != nullptr && (option.verbs & VerbBit(verb->verb)) != 0);
}

// The word of `candidates` within two edits of `typed`, or nothing.
template <typename Names>
std::optional<std::wstring> Closest(std::wstring_view typed, const Names& candidates) {
  std::optional<std::wstring> best;
  // Starting at 3 admits only distances of 0 to 2. The strict "<" keeps the first candidate among
  // ties, in table order.
  std::size_t best_distance = 3;
  for (const std::wstring& candidate : candidates) {
    const std::size_t distance = EditDistance(typed, candidate);
    if (distance < best_distance) {
      best_distance = distance;
      best = candidate;
    }
  }
  return best;
}

std::wstring UnknownVerb(std::wstring_view word) {
  std::vector<std::wstring> names;
  names.reserve(kVerbs.size());
  for (const VerbSpec& spec : kVerbs) names.push_back(Wide(spec.name));
  // The typed word goes through Quote, so control characters or quotes in it stay on one line.
  const std::wstring text = L"unknown verb " + Quote(word);
  if (const auto close = Closest(word, names)) {
    return text + L"; did you mean " + *close + L"? The verbs are " + VerbNames() + L".";
  }
  return text + L"; the verbs are " + VerbNames();
}

std::wstring UnknownOption(std::wstring_view name, const VerbSpec* verb) {
  std::vector<std::wstring> known;
  // Only options that fit the verb are offered. With no verb yet, that means only the options
  // whose verbs are 0.
  for (const OptionSpec& option : kOptions) {
    if (GoesWith(option, verb)) known.push_back(Wide(option.name));
  }
  std::wstring text = L"unknown option " + Quote(name);
  if (const auto close = Closest(name, known)) return text + L"; did you mean " + *close + L"?";
  return text + L"; the options " +
         (verb == nullptr ? L"before a verb" : L"of " + Wide(verb->name)) + L" are " +
         Listed(known);
}

std::wstring Operands(const std::vector<std::wstring>& operands) {
  std::wstring out;
  for (const std::wstring& operand : operands) out += (out.empty() ? L"" : L" ") + Quote(operand);
  return out;
}

// Returns empty when the count fits the verb's operand rule. For example, a One verb given "a" and
// "b" gets "… takes one operand, NOUN, not 2: "a" "b"".
std::wstring OperandCountFault(const VerbSpec& verb, const std::vector<std::wstring>& operands) {
  const std::wstring name = Wide(verb.name);
  const std::wstring noun = Wide(verb.operand_noun);
  switch (verb.operands) {
    case Operands::None:
      if (operands.empty()) return {};
      return name + L" takes no operands, not " + Operands(operands) +
             L" (one verb a run: the verb is the first word)";
    case Operands::One:
      if (operands.empty()) return name + L" needs one operand, " + noun;
      if (operands.size() == 1) return {};
      return name + L" takes one operand, " + noun + L", not " + std::to_wstring(operands.size()) +
             L": " + Operands(operands);
    case Operands::OneOrMore:
      if (operands.empty()) return name + L" needs at least one operand, " + noun;
      return {};
    case Operands::NoneOrOne:
      if (operands.size() <= 1) return {};
      return name + L" takes at most one operand, " + noun + L", not " +
             std::to_wstring(operands.size()) + L": " + Operands(operands);
    case Operands::NoneOrMore:
      return {};
  }
  return {};
}

bool Has(const std::vector<OptionId>& given, OptionId id) {
  return std::find(given.begin(), given.end(), id) != given.end();
}

// export writes exactly one of FILE, --gpo DIR and --admx DIR; --profile goes with --gpo,
// --skip-absent with FILE.
std::vector<std::wstring> ExportFaults(bool file, const std::vector<OptionId>& given) {
  const auto has = [&given](OptionId id) { return Has(given, id); };
  std::vector<std::wstring> faults;
  // The file operand, --gpo and --admx are counted together, and exactly one must be present. For
  // example, FILE together with --gpo counts 2 and gets "give only one".
  const int targets = (file ? 1 : 0) + (has(OptionId::Gpo) ? 1 : 0) + (has(OptionId::Admx) ? 1 : 0);
  if (targets != 1) {
    faults.emplace_back(
        L"export writes one of FILE (a .json or .reg file), --gpo DIR and --admx DIR; " +
        std::wstring(targets == 0 ? L"none was given" : L"give only one"));
  }
  if (has(OptionId::Profile) && !has(OptionId::Gpo)) {
    faults.emplace_back(L"--profile goes with --gpo DIR");
  }
  if (has(OptionId::SkipAbsent) && !file) {
    faults.emplace_back(L"--skip-absent goes with FILE (a .json or .reg file)");
  }
  return faults;
}

bool IsHelpWord(std::wstring_view arg) {
  return arg == L"/?" || arg == L"-h" || arg == L"--help" || arg == L"--version";
}

}  // namespace

bool AsksForHelpOrVersion(std::span<const std::wstring> args) {
  for (const std::wstring& arg : args) {
    // Arguments after "--" are operands, so a help word there does not count.
    if (arg == L"--") return false;
    if (IsHelpWord(arg)) return true;
  }
  return false;
}

namespace {

// Checks the option `args[i]` against the grammar: adds what is wrong with it to `faults` and
// what it is to `given`. Returns the index of the last argument it took (its value's, when the
// value follows as its own argument).
std::size_t CheckOption(std::span<const std::wstring> args, std::size_t i, const VerbSpec* verb,
                        std::vector<OptionId>& given, std::vector<std::wstring>& faults) {
  const std::wstring& arg = args[i];
  // Only a "--" option can carry "=value"; for a short option, the whole argument is its name.
  const auto equals = arg.starts_with(L"--") ? arg.find(L'=') : std::wstring::npos;
  const std::wstring name = arg.substr(0, equals);
  // The grammar table is looked up by the option's UTF-8 name.
  const OptionSpec* option = FindOption(ToUtf8(name));
  if (option == nullptr) {
    faults.push_back(UnknownOption(name, verb));
    return i;
  }
  if (!GoesWith(*option, verb)) {
    faults.push_back(Wide(option->name) + L" goes with " + VerbsOf(*option) +
                     (verb == nullptr ? L", after the verb" : L", not " + Wide(verb->name)));
    return i;
  }
  // A flag takes no value, so "--flag=x" is a fault. A repeated flag is recorded again without a
  // fault.
  if (option->value.empty()) {
    if (equals != std::wstring::npos) faults.push_back(Wide(option->name) + L" takes no value");
    given.push_back(option->id);
    return i;
  }
  // Only options that take a value are checked for repeats, and the repeat is recorded anyway so
  // later checks still see it.
  if (std::find(given.begin(), given.end(), option->id) != given.end()) {
    faults.push_back(Wide(option->name) + L" is given twice");
  }
  given.push_back(option->id);
  // "--name=" with nothing after the "=" is not an inline value, and it falls through to the
  // missing-value fault.
  const bool inline_value = equals != std::wstring::npos && equals + 1 < arg.size();
  if (inline_value) return i;
  // A separate value must exist and must not look like an option. For example, "--page --all" gets
  // "needs …" for --page, and --all is then checked as its own option.
  if (equals != std::wstring::npos || i + 1 == args.size() || IsOption(args[i + 1])) {
    faults.push_back(Wide(option->name) + L" needs " + Wide(option->value_noun) + L": " +
                     Wide(option->name) + L" " + Wide(option->value));
    return i;
  }
  // Returning i + 1 makes the caller's ++i step over the value.
  return i + 1;
}

// The faults of the verb's own rules: export's forms (which alone judge an export with at
// most one operand), reset's one way of naming settings, then the count of operands.
void AddVerbFaults(const VerbSpec& verb, const std::vector<std::wstring>& operands,
                   const std::vector<OptionId>& given, std::vector<std::wstring>& faults) {
  // An export with at most one operand is judged only by ExportFaults, which stands in for the
  // count check. With two or more operands, it falls through to the count check.
  if (verb.verb == Verb::Export && operands.size() <= 1) {
    for (std::wstring& fault : ExportFaults(!operands.empty(), given)) {
      faults.push_back(std::move(fault));
    }
    return;
  }
  if (verb.verb == Verb::Reset) {
    // reset needs exactly one of three ways to name its settings: operands, --page or --all.
    const int ways = (operands.empty() ? 0 : 1) + (Has(given, OptionId::Page) ? 1 : 0) +
                     (Has(given, OptionId::All) ? 1 : 0);
    if (ways != 1) {
      faults.emplace_back(L"reset takes setting ids, --page PAGE or --all; " +
                          std::wstring(ways == 0 ? L"none was given" : L"give only one"));
    }
  }
  if (std::wstring fault = OperandCountFault(verb, operands); !fault.empty()) {
    faults.push_back(std::move(fault));
  }
}

}  // namespace

std::vector<std::wstring> UsageFaults(std::span<const std::wstring> args) {
  // Help and version requests are never faulted, even next to unknown words.
  if (AsksForHelpOrVersion(args)) return {};
  std::vector<std::wstring> faults;
  const VerbSpec* verb = nullptr;
  std::vector<std::wstring> operands;
  std::vector<OptionId> given;
  bool only_operands = false;  // after "--"
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    // After "--", every word, even one starting with "-", is an operand. "--" is accepted only
    // after a verb, so a verb is always set here.
    if (only_operands || !IsOption(arg)) {
      if (verb != nullptr) {
        operands.push_back(arg);
        continue;
      }
      verb = FindVerb(ToUtf8(arg));
      // An unknown verb returns only its own fault, dropping any option faults found before it,
      // since the remaining options cannot be judged without a verb.
      if (verb == nullptr) return {UnknownVerb(arg)};
      continue;
    }
    if (arg == L"--") {
      if (verb == nullptr) return {L"\"--\" comes after the verb: it ends the options"};
      only_operands = true;
      continue;
    }
    // CheckOption returns the index of the last argument it consumed, so a value given as its own
    // argument is not read again as an operand.
    i = CheckOption(args, i, verb, given, faults);
  }
  // With no verb, option faults found so far are kept and this message is added after them.
  if (verb == nullptr) {
    faults.push_back(L"no verb given; the verbs are " + VerbNames() +
                     L" (marrowfen-cli VERB [OPERANDS] [OPTIONS])");
    return faults;
  }
  AddVerbFaults(*verb, operands, given, faults);
  return faults;
}

}  // namespace mf::cli
