// The test programs' main. A run capped by QUILLSUM_ISA at a level the
// processor does not go beyond is the uncapped run over again: its tests
// are skipped.
#include "core/HlpCpuFeatures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

using namespace HashLib;

namespace {

class TSkipAll final : public ::testing::Environment {
public:
    void SetUp() override { GTEST_SKIP() << "the uncapped run covers this level"; }
};

bool CapIsRedundant()
{
    const char* isa = std::getenv("QUILLSUM_ISA");
    if (!isa || !*isa) return false;
    const int processor = static_cast<int>(TCpuFeatures::ProcessorLevel());
    for (auto level : {TCpuFeatures::TLevel::Portable, TCpuFeatures::TLevel::SSE41, TCpuFeatures::TLevel::AVX2,
                       TCpuFeatures::TLevel::AVX512})
        if (std::strcmp(isa, TCpuFeatures::LevelName(level)) == 0) return static_cast<int>(level) >= processor;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (CapIsRedundant()) ::testing::AddGlobalTestEnvironment(new TSkipAll);
    return RUN_ALL_TESTS();
}
