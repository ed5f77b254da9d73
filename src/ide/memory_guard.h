#pragma once

// Running out of memory in a command (an event the IDE handles) stops that command with a
// message instead of ending the IDE: the editor's text stays, so the user can still save it.

#include <QApplication>

#include <functional>

namespace zepbc::ide {

class UserInteraction;

inline constexpr const char* kOutOfMemoryMessage =
    "Out of memory: the command was stopped. The program's text is kept; save it before you go on.";

// Runs `deliver`; when it runs out of memory, says so through `user` and returns false.
bool DeliverGuarded(const std::function<bool()>& deliver, UserInteraction& user);

// The application object of zepbc-ide: every event goes through DeliverGuarded.
class GuardedApplication final : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv, UserInteraction& user) : QApplication(argc, argv), user_(user) {}
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  UserInteraction& user_;
};

}  // namespace zepbc::ide
