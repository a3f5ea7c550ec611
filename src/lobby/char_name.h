#pragma once
// The name filter lives with the records now (the server checks names too).
#include "records/char_name.h"  // IWYU pragma: export
