// Linked into every program of a sanitizer build (ZEL_SANITIZE): the
// sanitizers' defaults, so that ctest, a test run by hand and the host
// started by a test behave alike without anything set in the environment.
// ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still override them.
#include <dlfcn.h>
#include <stdlib.h>

extern "C" {

const char* __asan_default_options()
{
    return "detect_leaks=1";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// What the ODBC layer keeps and never frees, whatever the caller does:
// psqlODBC loses the result of a statement the server refused; the SQLite
// driver's lookup of a data source name leaves libodbcinst's copy of the
// settings behind.
const char* __lsan_default_suppressions()
{
    return "leak:psqlodbcw.so\n"
           "leak:libsqlite3odbc.so\n"
           "leak:libodbcinst.so\n";
}

} // extern "C"

namespace {

__attribute__((constructor)) void sanitizerBuildSetup()
{
    // The SQLite driver opens libodbcinst for each lookup and closes it
    // after: a leak of the closed library is in no known module, and no
    // suppression can name it. Kept loaded, its leaks carry its name.
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    // Everything runs two to three times slower: Qt Test's watchdog gets
    // fifteen minutes a test function instead of five.
    setenv("QTEST_FUNCTION_TIMEOUT", "900000", 0);
}

} // namespace
