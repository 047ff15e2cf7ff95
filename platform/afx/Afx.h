// The application framework: everything a program written for it includes.
#pragma once

#include "AfxControls.h"
#include "AfxCore.h"
#include "AfxGdi.h"
#include "AfxString.h"
#include "AfxWin.h"
#include "Resources.h"
