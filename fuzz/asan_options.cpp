// Linked into every fuzz target: the address checker's defaults for fuzzing.
//
// Freed blocks wait in a quarantine before their memory is handed out again, so
// that a use after free lands on poisoned memory. The default quarantine (256 MB)
// is far more than any input here allocates, and at that size every input kept
// faulting in fresh pages (hundreds per input, in the steady state): on a virtual
// machine that was most of an input's time. At 64 MB the pages are reused, and the
// quarantine still holds many inputs' worth of freed blocks. ASAN_OPTIONS in the
// environment overrides this.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "quarantine_size_mb=64";
}
