#pragma once
// The printers of texts are in printers.h, which every test source includes first.
#include "tests/common/printers.h"
