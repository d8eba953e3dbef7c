// Linked once per design layer with the whole layer and the layers below it (see CMakeLists.txt).
int main() { return 0; }
