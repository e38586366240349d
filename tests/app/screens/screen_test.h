#pragma once
// Moved to support/screen_test.h; kept while tests written against the old path merge.
#include "support/screen_test.h"
