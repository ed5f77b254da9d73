/*
 * Returns the first existing folder of three candidates, an installed copy winning over the source
 * tree.
 */
#include "templates/data_locations.h"

#include <system_error>

namespace zepbc::templates {

std::optional<std::filesystem::path> FindDataFolder(const std::filesystem::path& executableDirectory,
                                                    std::string_view kind) {
  const std::filesystem::path candidates[] = {
      executableDirectory.parent_path() / "share" / "zepbc" / kind,
      executableDirectory / kind,  // the Windows zip and installer keep them beside the executable
      std::filesystem::path(ZEPBC_SOURCE_DIR) / kind,
  };
  for (const auto& folder : candidates) {
    // With the error_code overload a folder that cannot be examined counts as absent instead of
    // throwing, and the search goes on.
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
  }
  return std::nullopt;
}

}  // namespace zepbc::templates
