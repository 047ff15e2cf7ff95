// The hosts: where the screen goes and where device input comes from. The host library holds
// main(): it reads the device settings from the environment, starts the window system on a
// screen of that size, plugs in the headless host or the SDL window host, sends the platform
// trace to the trace file, runs the program and returns its exit code.
//
// Settings (environment variables):
//   DEVICE_SCREEN=WxH     the screen in pixels (default 240x320)
//   DEVICE_DPI=N          the dpi point sizes are converted at (default 96)
//   DEVICE_HEADLESS=1     no window: input comes from the script only
//   DEVICE_SCRIPT=file    device input and screenshots, one command a line (see HostScript.h)
//   DEVICE_TRACE=file     the platform trace, one event a line
//   DEVICE_SCALE=N        pixels of the window per pixel of the screen (default 2, window only)
#pragma once

// The program's entry (its WinMain), defined by the framework, or by a test program that runs
// raw windows: runs the program and returns its exit code. main() calls it once the window
// system and the host are ready, and shuts the window system down after it.
extern "C++" int AfxProgramMain();

// Exit codes of the host itself.
// A setting, the script or the trace file is unusable: the program did not run.
constexpr int HostExitBadSetup = 2;
// The program ran, but a script command failed (a screenshot or dump could not be written), or
// the program would not close when asked and the host gave up on it. Used when the program's
// own exit code says success.
constexpr int HostExitRunFailed = 3;
