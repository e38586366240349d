#pragma once
// Moved to support/activity_test.h; kept while scenes written against the old path merge.
#include "support/activity_test.h"
