// File URIs as clients send them, and the paths they stand for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/system_file.h"
#include "lsp/document_uri.h"

namespace zepbc::lsp {
namespace {

TEST(DocumentUriTest, FileUrisAndTheirPaths) {
  struct Case {
    std::string_view uri;
    // Empty where the URI must yield no path: another host, another scheme, a broken escape or an
    // encoded NUL.
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"file:///home/user/grading.bas", "/home/user/grading.bas"},
      {"file:///tmp/with%20space/%C3%A9.bas", "/tmp/with space/\xC3\xA9.bas"},
      {"FILE:///upper/case.bas", "/upper/case.bas"},
      {"file://localhost/srv/p.bas", "/srv/p.bas"},
      {"file:///p.bas?query#fragment", "/p.bas"},
      {"file://server/share/p.bas", std::nullopt},  // another host's file
      {"untitled:Untitled-1", std::nullopt},
      {"file:///bad%2", std::nullopt},
      {"file:///bad%zz", std::nullopt},
      {"file:///nul%00byte", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    const std::optional<std::filesystem::path> path = PathOfFileUri(c.uri);
    EXPECT_EQ(path.has_value(), c.path.has_value());
    // A mismatch in presence has already failed above; this guard only keeps an empty optional
    // from being read.
    if (path && c.path) {
      EXPECT_EQ(path->string(), *c.path);
    }
  }
  // Round trip: '#' and '%' must be escaped on the way out, since a bare '#' would start a
  // fragment and cut the path short.
  for (const std::string path : {"/home/user/grading.bas", "/tmp/with space/#1%.bas", "/x/\xC3\xA9.bas"}) {
    EXPECT_EQ(base::system::PathText(*PathOfFileUri(FileUriOf(base::system::PathFromText(path)))), path);
  }
  // Pins the escaped spelling itself, which the round trip cannot see: matching mistakes in both
  // directions would cancel out there.
  EXPECT_EQ(FileUriOf("/tmp/a b.bas"), "file:///tmp/a%20b.bas");
}

}  // namespace
}  // namespace zepbc::lsp
