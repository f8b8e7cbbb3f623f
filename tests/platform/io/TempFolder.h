#pragma once
// Moved to support/TempFolder.h; this spelling stays only until the level tests being moved
// into the engine include the new one.
#include "support/TempFolder.h"
