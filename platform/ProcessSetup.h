#pragma once
// Process-wide settings the platform makes once, before the first connection.

namespace platform {

// Pins the local time zone to the system's own (TZ=":/etc/localtime") when
// TZ is unset. Safe to call many times; only the first call acts.
void ensureProcessSetup();

} // namespace platform
