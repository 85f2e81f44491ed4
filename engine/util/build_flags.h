#pragma once
// What this build is: code that behaves differently per platform asks these.

namespace sarn {

// This build runs on Qt; the Win32 and Android paths are never taken.
bool IsWin32();
bool IsQt();
bool IsAndroid();

// A switch for a parallel-loop facility this build does not have: the setting is
// accepted and UseOpenMP always answers false.
void SetUseOpenMP(bool use);
bool UseOpenMP();

}  // namespace sarn
