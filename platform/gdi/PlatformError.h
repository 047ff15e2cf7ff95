// The thread's last-error code: a platform call that fails leaves its reason here, with the
// phone platform's numbers, for the caller to read with GetLastError right after the call. A call
// that succeeds leaves the code as it was.
#pragma once

#include "PlatformTypes.h"

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
#define ERROR_READ_FAULT 30L
#define ERROR_INVALID_PARAMETER 87L

DWORD GetLastError();
void SetLastError(DWORD code);
