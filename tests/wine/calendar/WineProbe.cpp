// Does nothing: if it starts and exits cleanly, Wine can run programs of its architecture.
int main() { return 0; }
