// Reading administrative templates (formats/admx.h) back: what the tests and the fuzz target
// check the writers' files with. The readers take exactly the shape the writers write (any
// other element or attribute is refused with its line).
#pragma once

#include <cstdint>
#include <span>

#include "base/result.h"
#include "formats/admx.h"
#include "support/xml_reader.h"

namespace mf::formats {

// As ParseXml, then the shape above; a fault of the shape is told with the element's line.
[[nodiscard]] base::Result<PolicyDefinitions, XmlError> ParseAdmx(
    std::span<const std::uint8_t> bytes);
[[nodiscard]] base::Result<PolicyResources, XmlError> ParseAdml(
    std::span<const std::uint8_t> bytes);

}  // namespace mf::formats
