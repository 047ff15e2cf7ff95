// Window classes, registered by name.
#pragma once

#include "CoreState.h"

// Class names compare without regard to ASCII letter case; an atom given as a name also finds.
WindowClass* FindClass(LPCWSTR name);
std::u16string ClassNameText(LPCWSTR name);
