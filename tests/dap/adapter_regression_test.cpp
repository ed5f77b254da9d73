// Inputs the fuzz target found, each as the frames that broke the adapter.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dap/debug_adapter.h"

namespace zepbc::dap {
namespace {

class CollectingSink final : public base::MessageSink {
 public:
  void Send(const std::string& body) override { bodies.push_back(Json::parse(body)); }
  std::vector<Json> bodies;
};

// A message whose "type" is not a string ended the process with an uncaught type_error.
TEST(AdapterRegressionTest, AMessageWhoseTypeIsNoStringIsRefused) {
  CollectingSink sink;
  std::ostringstream log;
  DebugAdapter adapter(sink, log);
  for (const char* body : {R"({"seq": 1, "type": {}, "command": "initialize"})", R"({"seq": 2, "type": 5})",
                           R"({"seq": 3, "type": "request", "command": "initialize", "arguments": {}})"}) {
    adapter.HandleFrame(base::Frame{body, std::nullopt});
  }
  ASSERT_EQ(sink.bodies.size(), 3u);
  EXPECT_EQ(sink.bodies[0]["success"], false);
  EXPECT_EQ(sink.bodies[1]["success"], false);
  EXPECT_EQ(sink.bodies[2]["success"], true);
  EXPECT_EQ(sink.bodies[2]["command"], "initialize");
}

}  // namespace
}  // namespace zepbc::dap
