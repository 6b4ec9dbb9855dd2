// In the sanitizer build: no leak check of this test program itself at its
// exit. One of its threads carries a dynamic thread-local block that glibc
// 2.36 marks in a way the leak checker of GCC 12 reads as an address, and
// the checker then crashes stopping the threads. The app these tests start
// is a program of its own and keeps its leak check, and the harness code
// this program shares with the X11 suite is checked there.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "detect_leaks=0";
}
#endif
