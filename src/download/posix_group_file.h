#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace zepbc::download {

// The name of group `gid` in the text of a group file ("name:password:gid:members" per
// line), or nothing. The first line with that id wins, as the system's own lookup does.
std::optional<std::string> GroupNameInText(std::string_view groupFile, gid_t gid);

// The name of group `gid` from /etc/group, else its number. Read directly rather than
// through the name service, so that `zepbc` links statically and starts at once; a group
// known only to a directory service shows as its number.
std::string GroupName(gid_t gid);

}  // namespace zepbc::download
