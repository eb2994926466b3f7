// A table of pointers to the system's unlink, kept in data: no line of code names it.
#include <unistd.h>

extern int (*const kDroppers[])(const char*);
int (*const kDroppers[])(const char*) = {&::unlink};
