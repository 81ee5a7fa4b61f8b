// order_dump: writes the property test's generated orders as folders of
// real files (property/order_folder.h), one per seed, named by the seed
// with five digits, so that two builds of the programs can pack the same
// orders (scripts/compare_builds.sh).
//
// Usage: order_dump FOLDER [FIRST_SEED [COUNT]]
//        (default seeds 1 to 3000, the orders of the property test)

#include "property/order_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ParseNumber(const char* text, std::uint64_t& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *text >= '0' && *text <= '9' && end && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t firstSeed = 1;
    std::uint64_t count = 3000;
    if (argc < 2 || argc > 4 || (argc > 2 && !ParseNumber(argv[2], firstSeed))
        || (argc > 3 && !ParseNumber(argv[3], count))) {
        std::fprintf(stderr, "usage: order_dump FOLDER [FIRST_SEED [COUNT]]\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (std::uint64_t seed = firstSeed; seed < firstSeed + count; ++seed) {
        char name[32];
        std::snprintf(name, sizeof name, "%05llu", static_cast<unsigned long long>(seed));
        std::string error;
        if (!property::WriteOrderFolder(property::GenerateOrder(seed), folder + "/" + name, error)) {
            std::fprintf(stderr, "order_dump: order of seed %llu: %s\n", static_cast<unsigned long long>(seed),
                         error.c_str());
            return 1;
        }
    }
    return 0;
}
