// Fails to compile, because undeclared_name is declared nowhere in it.
int broken() { return undeclared_name; }
