// No compiler warns of this.
int twice(int value) { return 2 * value; }
