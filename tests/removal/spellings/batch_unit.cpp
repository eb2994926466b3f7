// A unit that only includes its source, as a batch of the libraries does (cmake/FeedSuite.cmake).
#include "tests/removal/spellings/batched.inl"
