// Compiled into each end-to-end test program itself (not through the
// harness library, whose objects are linked only when referenced).
#if defined(__SANITIZE_ADDRESS__)
// This compiler's leak checker cannot read the thread-local storage of
// modules loaded at run time (GIO's TLS backend, used by the test server's
// thread) and crashes at exit. The test process is left unchecked; the
// programs it starts, the app first of all, are checked as usual, and
// TearDown reads what they found.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "detect_leaks=0";
}
#endif
