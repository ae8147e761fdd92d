// Mesa's software GL, which these tests draw with, keeps driver allocations until the process
// ends (and unloads its modules first, so they cannot be told apart by name): the leak check
// would report them as ours. Memory errors are still caught.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
