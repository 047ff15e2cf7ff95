#include "PlatformError.h"

namespace {

// Each thread has its own, as on the phone.
thread_local DWORD lastError = ERROR_SUCCESS;

} // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }
