// Its first compile is held by test_prefix.sh until the test releases it.
int heldValue() { return 7; }
