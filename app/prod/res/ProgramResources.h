// The program's resources: its tables, and their registration with the platform at start.
#pragma once

#include "Resources.h"

// Registers every resource of the program; FALSE when the platform refuses the tables.
BOOL RegisterProgramResources();

// The tables themselves, as registered.
const ResourceTables& ProgramResourceTables();
