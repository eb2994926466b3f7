// A road in a file of another ending, included.
#include "tests/removal/spellings/rename_over.inl"

bool moveThroughInl(const char* from, const char* to) { return renameOver(from, to); }
