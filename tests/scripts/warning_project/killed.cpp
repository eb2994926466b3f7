// Its compile is killed by test_prefix.sh (SIGKILL), as the system kills a compile when memory runs out.
int killedValue() { return 9; }
