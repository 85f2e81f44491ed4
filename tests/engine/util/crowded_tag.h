#pragma once
// An XML element of n distinct attributes, a0="0" a1="1" ... (the values i mod 10),
// closed in place unless cut short. Far more of them than any file of ours carries
// would have the parser alone compare each with every earlier one for minutes.

#include <cstddef>
#include <cstdio>
#include <string>

namespace sarn::testing_util {

inline std::string CrowdedTag(const char* name, size_t n, bool whole = true) {
  std::string text = std::string("<") + name;
  text.reserve(text.size() + n * 14 + 2);
  // Formatted by the C library: the tests' own code is built unoptimised.
  char attribute[48];
  for (size_t i = 0; i < n; ++i) {
    const int length = std::snprintf(attribute, sizeof attribute, " a%zu=\"%zu\"", i, i % 10);
    text.append(attribute, static_cast<size_t>(length));
  }
  return whole ? text + "/>" : text;
}

}  // namespace sarn::testing_util
