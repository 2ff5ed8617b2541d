// The start-up sequence: early start-up, late start-up from the framework's initialisation, and
// the event loop.
#pragma once

namespace shell {

// Runs the whole application inside the platform runtime that main has started.
void _Main();
// High-resolution displays, the toolkit, file types, the application object and its handlers.
void _EarlyStartup();
void _InitFileTypes();
void _NewAppInstance();
void _ApplicationAddMenuHandlers();
// Called by the framework's initialisation once the user interface is ready.
void _LateStartup();
void _MakeDefaultView();

} // namespace shell
