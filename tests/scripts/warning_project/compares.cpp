// Warned of by -Wfloat-equal, which -Wall -Wextra leave out.
bool sameAmount(double a, double b) { return a == b; }
