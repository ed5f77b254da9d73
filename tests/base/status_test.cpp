/*
 * Pins down how Status and Result report success or failure: a message comes back byte for byte, a
 * failure stays one even when its message is empty, and asking for the side that is not held
 * throws. A Result can also hand over its failure as a Status.
 */
#include "base/status.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zepbc::base {
namespace {

// Texts as the tools show them: a message is never trimmed, re-encoded or cut at a NUL.
constexpr char kAwkwardBytes[] = "Can't create the file a\tb: \xA1\x47 no\0space\n";
// The explicit length keeps the NUL inside the text, where a plain C string would stop after 32
// bytes; minus 1 drops the terminator, leaving 39.
const std::string kAwkwardText(kAwkwardBytes, sizeof kAwkwardBytes - 1);

TEST(Status, DefaultIsOkAndAFailureKeepsItsMessageByteForByte) {
  EXPECT_TRUE(Status().ok());
  const Status failed = Failure{kAwkwardText};
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.message(), kAwkwardText);
  EXPECT_EQ(failed.message().size(), 39u);
  const Status empty = Failure{""};
  EXPECT_FALSE(empty.ok()) << "an empty message is still a failure";
}

TEST(Status, ACallerOwnFailureTypeCarriesItsKind) {
  enum class Step { kOpen, kSetLine };
  struct StepFailure {
    Step step;
    std::string message;
  };
  // message() reads the message member of the caller's own struct, while failure() gives access to
  // the whole struct, step included.
  const BasicStatus<StepFailure> failed = StepFailure{Step::kSetLine, "Invalid argument"};
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure().step, Step::kSetLine);
  EXPECT_EQ(failed.message(), "Invalid argument");
  EXPECT_TRUE(BasicStatus<StepFailure>().ok());
}

TEST(Status, TheFailureOfAnOkStatusIsNotThere) {
  EXPECT_THROW(static_cast<void>(Status().failure()), std::bad_optional_access);
}

TEST(Result, HoldsTheValueOrTheFailureNeverBoth) {
  const Result<std::string> value = std::string("/dev/ttyS0");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(*value, "/dev/ttyS0");
  EXPECT_EQ(value->size(), 10u);
  EXPECT_THROW(static_cast<void>(value.failure()), std::bad_variant_access);

  const Result<std::string> failed = Failure{kAwkwardText};
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.message(), kAwkwardText);
  EXPECT_THROW(static_cast<void>(failed.value()), std::bad_variant_access);
}

// The last case holds an empty optional as its value, so value_or returns that and not 7.
TEST(Result, ValueOrFallsBackOnlyOnFailure) {
  EXPECT_EQ(Result<std::string>(std::string("given")).value_or("fallback"), "given");
  EXPECT_EQ(Result<std::string>(Failure{"none"}).value_or("fallback"), "fallback");
  // A value that is itself empty is a value, not a failure.
  EXPECT_EQ(Result<std::optional<int>>(std::optional<int>()).value_or(7), std::nullopt);
}

TEST(Result, AValueThatOnlyMovesIsMovedOut) {
  Result<std::unique_ptr<int>> held = std::make_unique<int>(42);
  ASSERT_TRUE(held.ok());
  // A unique_ptr cannot be copied, so value() has to be called on an rvalue to give the pointer
  // up.
  const std::unique_ptr<int> taken = std::move(held).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 42);
}

TEST(Result, ItsStatusKeepsTheFailure) {
  EXPECT_TRUE(Result<int>(3).status().ok());
  // The Result is a temporary gone after this statement, so the status must own its message for
  // the checks below.
  const Status status = Result<int>(Failure{"truncated header"}).status();
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message(), "truncated header");
}

}  // namespace
}  // namespace zepbc::base
