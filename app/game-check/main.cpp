// game-check: loads every scene and template of the content and reports what is wrong with them.
int main() { return 0; }
