// Runs probe(), defined elsewhere, and returns its result as exit code.
int probe();

int main() { return probe(); }
