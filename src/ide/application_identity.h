#pragma once

// Who the IDE is to the desktop: its application, organisation and desktop-entry names
// (which also place its per-user files) and its version.

namespace zepbc::ide {

// Call once the application object exists. No display name is set: the platform would append
// it to every window's title (" — NAME"), and each caption is exactly its own text.
void SetApplicationIdentity();

}  // namespace zepbc::ide
