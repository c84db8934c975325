// The program that carries the precompiled headers the test programs share; it does nothing.
int main() { return 0; }
