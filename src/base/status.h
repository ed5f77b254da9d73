#pragma once

// "Maybe failed", in one shape for the whole core.
//
//   Status     an operation that gives nothing back: ok, or a Failure.
//   Result<T>  an operation that gives a T: the T, or a Failure.
//
// A Failure's message is the text the user sees, exactly as it is shown: a message box or
// stderr shows it unchanged, or after the caller's own words ("Can't create the file X: "
// followed by a file failure's message, the system's reason). Nothing rewords it on the way.
//
// Where a caller must tell failures apart (which of a download's notices to show), the
// failure type is the caller's own: BasicStatus<E> and Result<T, E> carry an E instead.
//
// Not a failure, so not this shape: a lookup that finds nothing (std::optional), a
// cancellation (the download's Outcome), and results that carry more than ok and a message
// (progress, counts, a protocol's outcome): those keep their own structs.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zepbc::base {

struct Failure {
  std::string message;  // as the user sees it
};

template <class E = Failure>
class [[nodiscard]] BasicStatus {
 public:
  BasicStatus() = default;  // ok
  BasicStatus(E failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_.has_value(); }
  // Only when !ok().
  const E& failure() const { return failure_.value(); }
  const std::string& message() const { return failure().message; }

 private:
  std::optional<E> failure_;
};

using Status = BasicStatus<Failure>;

template <class T, class E = Failure>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(E failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }

  // Only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

  // Only when !ok().
  const E& failure() const { return std::get<1>(state_); }
  const std::string& message() const { return failure().message; }

  BasicStatus<E> status() const { return ok() ? BasicStatus<E>() : BasicStatus<E>(failure()); }

 private:
  std::variant<T, E> state_;
};

}  // namespace zepbc::base
