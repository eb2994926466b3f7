// Compiles but does not link alone: neverDefined has no body here.
int neverDefined();
int main() { return neverDefined(); }
