// GCC warns of the unknown escape sequence by default, and names no option for it.
const char* pattern() { return "a\qb"; }
