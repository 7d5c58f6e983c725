int main() { return 0; }  // Placeholder until the generator lands.
