// Not yet built.
int main() { return 0; }
