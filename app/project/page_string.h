#pragma once
// The page number as the name of a page document: decimal, padded with zeros to
// four digits (1 -> "0001", 12345 -> "12345"; a negative number gets its three
// zeros before the minus sign, as the padding counts by value).

#include <string>

namespace sarn {

std::string PageString(int n);

}  // namespace sarn
