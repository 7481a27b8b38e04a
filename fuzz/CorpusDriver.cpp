// Runs a fuzz target over every file of the folders (or files) it is given, once each, in
// name order: the regression run of the committed corpus in builds without libFuzzer. An
// input that takes more than a second fails the run, as one that crashes does: a file that
// stalls the editor is a finding too. The time counted is the processor's, so that a busy
// machine does not make a quick input slow.

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        } else {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    const double maxSeconds = 1.0;
    size_t slow = 0;
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
        std::fprintf(stderr, "%s\n", path.filename().c_str());
        const std::clock_t start = std::clock();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        if (seconds > maxSeconds) {
            std::fprintf(stderr, "%s took %.2f s, more than the %.0f s an input may take\n",
                         path.c_str(), seconds, maxSeconds);
            ++slow;
        }
    }
    std::fprintf(stderr, "%zu inputs ran, %zu too slow\n", inputs.size(), slow);
    return slow > 0 ? 1 : 0;
}
