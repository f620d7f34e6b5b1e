#pragma once
// Process-wide settings the platform makes once, before the first connection
// or the first window.

namespace platform {

// Pins the local time zone to the system's own (TZ=":/etc/localtime") when
// TZ is unset. Safe to call many times; only the first call acts.
void ensureProcessSetup();

// Qt's widgets speak Brazilian Portuguese whatever the system's language:
// the default locale (names of months and days in calendars and date
// fields) and Qt's own texts (standard buttons, edit menus) from Qt's
// Portuguese translation. The regional formats the module prints (Formats.h)
// stay the system's. Needs the application object; the translator is
// installed once per application. Call it before the first widget is made:
// a widget keeps the locale it was made with.
void useBrazilianPortuguese();

} // namespace platform
