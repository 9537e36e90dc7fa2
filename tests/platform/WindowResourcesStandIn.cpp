// Carries the window program's resources (Tessmoor.rc) in a build without Qt, so the Windows tests
// can check the version record, icon and manifest that Tessmoor.exe gets.
int main() { return 0; }
