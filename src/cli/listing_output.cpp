#include "cli/listing_output.h"

namespace zepbc::cli {

std::vector<std::string> ListingLines(std::string_view listing) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string_view::npos) end = listing.size();
    std::string_view line = listing.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

void PrintListing(std::string_view listing, std::ostream& out) {
  for (const std::string& line : ListingLines(listing)) out << line << '\n';
}

}  // namespace zepbc::cli
