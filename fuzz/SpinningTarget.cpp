// A target that keeps the processor busy for a second and a half on any input: the corpus
// run must report it as too slow (the test fuzz.CorpusRunFailsOnASlowInput).

#include <cstddef>
#include <cstdint>
#include <ctime>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t)
{
    const std::clock_t start = std::clock();
    volatile unsigned long spins = 0;
    while (double(std::clock() - start) / CLOCKS_PER_SEC < 1.5)
        spins = spins + 1;
    return 0;
}
