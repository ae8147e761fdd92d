// These frames are drawn with Mesa's software GL, whose driver allocations live until the
// process ends; the leak check cannot tell them from ours, so it is off for this program alone.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
