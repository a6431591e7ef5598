/*
 * Remembers, per value, what the registry last held or that it was absent, keyed by ValueIndex.
 * Writes and deletions go down first and then update known_ from their answer, and reads after the
 * first are served from known_. When the bookkeeping itself throws, known_ is cleared, so a later
 * read asks the registry instead of trusting a partial entry.
 */
#include "cli/run_cache.h"

#include <span>

#include "cli/value_index.h"

namespace mf::cli {
namespace {

namespace error = registry::error;

}  // namespace

registry::Outcome RunCache::SetValue(registry::Hive hive, std::wstring_view key,
                                     std::wstring_view name, registry::ValueType type,
                                     const std::uint8_t* data, std::size_t size) noexcept {
  const registry::Outcome outcome = ForwardingStore::SetValue(hive, key, name, type, data, size);
  try {
    const std::wstring index = ValueIndex(hive, key, name);
    const std::span<const std::uint8_t> bytes(data, size);
    if (outcome.ok()) {
      known_[index] = {true,
                       {static_cast<std::uint32_t>(type),
                        std::vector<std::uint8_t>(bytes.begin(), bytes.end())}};
    } else {
      known_.erase(index);  // whatever the refusal left, the next read asks the registry
    }
  } catch (...) {
    // Clearing loses only cached answers, never a write, since the write has already gone down.
    known_.clear();
  }
  return outcome;
}

registry::Outcome RunCache::QueryValue(registry::Hive hive, std::wstring_view key,
                                       std::wstring_view name, registry::RawValue& out) noexcept {
  try {
    const std::wstring index = ValueIndex(hive, key, name);
    if (const auto it = known_.find(index); it != known_.end()) {
      if (!it->second.present) return {error::kNotFound};
      out = it->second.value;
      return {};
    }
    const registry::Outcome outcome = ForwardingStore::QueryValue(hive, key, name, out);
    // Only found and absent are cached; any other failure is left out, so the next read asks
    // again.
    if (outcome.ok()) {
      known_[index] = {true, out};
    } else if (outcome.error == error::kNotFound) {
      known_[index] = {false, {}};
    }
    return outcome;
  } catch (...) {
    return {error::kNotEnoughMemory};
  }
}

registry::Outcome RunCache::DeleteValue(registry::Hive hive, std::wstring_view key,
                                        std::wstring_view name) noexcept {
  const registry::Outcome outcome = ForwardingStore::DeleteValue(hive, key, name);
  try {
    const std::wstring index = ValueIndex(hive, key, name);
    // Deleting a missing value still means it is absent, so later reads answer kNotFound without
    // asking the registry.
    if (outcome.ok() || outcome.error == error::kNotFound) {
      known_[index] = {false, {}};
    } else {
      known_.erase(index);
    }
  } catch (...) {
    known_.clear();
  }
  return outcome;
}

}  // namespace mf::cli
