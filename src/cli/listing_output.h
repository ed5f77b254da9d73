#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zepbc::cli {

// The error listing's entries, one per line, without their CR LF (the listing file keeps
// them; a terminal wants plain line ends).
std::vector<std::string> ListingLines(std::string_view listing);

// Prints the listing's entries on a terminal, each ended by "\n".
void PrintListing(std::string_view listing, std::ostream& out);

}  // namespace zepbc::cli
