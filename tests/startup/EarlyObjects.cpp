// A program as a library user writes one: objects of every table-driven
// class at namespace scope, made directly and through the factory by static
// initialisers that run before the library's own units (this file comes
// first in the link). They must hash right from the start, and each table
// step is built exactly once.
#include "core/HlpHashLibStartup.h"
#include "permutation/HlpGOST3411_2012.h"
#include "permutation/HlpGost.h"
#include "permutation/HlpGrindahl256.h"
#include "permutation/HlpGrindahl512.h"
#include "permutation/HlpSnefru.h"
#include "permutation/HlpWhirlPool.h"
#include "TableAnswers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace HashLib;
using namespace testutil;

namespace {

// Digests taken during static initialisation, by answer name.
std::map<std::string, std::string>& EarlyDigests()
{
    static std::map<std::string, std::string> digests;
    return digests;
}

template <typename T>
T Early(const char* AName, T AObject)
{
    IHash& hash = *AObject;
    for (const TTableAnswer& a : kTableAnswers)
        if (std::string(a.Name) == AName) EarlyDigests()[std::string("created ") + AName] = DigestOf(hash, a.Message);
    return AObject;
}

// Through the factory, before anything else of the library ran.
const IHashPtr gSnefru256 = Early("Snefru_8_256", THashFactory::CreateSnefru_8_256());
const IHashPtr gSnefru128 = Early("Snefru_8_128", THashFactory::CreateSnefru_8_128());
const IHashPtr gGost = Early("Gost", THashFactory::CreateGost());
const IHashPtr gStreebog256 = Early("GOST3411_2012_256", THashFactory::CreateGOST3411_2012_256());
const IHashPtr gStreebog512 = Early("GOST3411_2012_512", THashFactory::CreateGOST3411_2012_512());
const IHashPtr gWhirlPool = Early("WhirlPool", THashFactory::CreateWhirlPool());
const IHashPtr gGrindahl256 = Early("Grindahl256", THashFactory::CreateGrindahl256());
const IHashPtr gGrindahl512 = Early("Grindahl512", THashFactory::CreateGrindahl512());

// The classes themselves, as namespace-scope objects.
TWhirlPool gWhirlPoolObject;
TSnefru gSnefruObject(8, 32);
TGost gGostObject;
TGOST3411_2012_256 gStreebog256Object;
TGOST3411_2012_512 gStreebog512Object;
TGrindahl256 gGrindahl256Object;
TGrindahl512 gGrindahl512Object;

const bool gObjectsHashed = [] {
    const std::pair<const char*, IHash*> objects[] = {
        {"WhirlPool", &gWhirlPoolObject},         {"Snefru_8_256", &gSnefruObject},
        {"Gost", &gGostObject},                   {"GOST3411_2012_256", &gStreebog256Object},
        {"GOST3411_2012_512", &gStreebog512Object}, {"Grindahl256", &gGrindahl256Object},
        {"Grindahl512", &gGrindahl512Object},
    };
    for (const auto& [name, hash] : objects)
        for (const TTableAnswer& a : kTableAnswers)
            if (std::string(a.Name) == name) EarlyDigests()[std::string("object ") + name] = DigestOf(*hash, a.Message);
    return true;
}();

const IHashPtr& FactoryObject(const std::string& AName)
{
    static const std::map<std::string, const IHashPtr*> objects = {
        {"Snefru_8_256", &gSnefru256}, {"Snefru_8_128", &gSnefru128},
        {"Gost", &gGost},              {"GOST3411_2012_256", &gStreebog256},
        {"GOST3411_2012_512", &gStreebog512}, {"WhirlPool", &gWhirlPool},
        {"Grindahl256", &gGrindahl256}, {"Grindahl512", &gGrindahl512},
    };
    return *objects.at(AName);
}

} // namespace

TEST(EarlyObjects, HashRightDuringStaticInitialisation)
{
    ASSERT_TRUE(gObjectsHashed);
    // Every factory row made early, and every class but Snefru-128's twin.
    EXPECT_EQ(EarlyDigests().size(), std::size(kTableAnswers) + 7);
    for (const auto& [what, digest] : EarlyDigests()) {
        const std::string name = what.substr(what.find(' ') + 1);
        for (const TTableAnswer& a : kTableAnswers)
            if (name == a.Name) {
                EXPECT_EQ(digest, a.Digest) << what;
            }
    }
}

TEST(EarlyObjects, HashRightLater)
{
    for (const TTableAnswer& a : kTableAnswers) {
        EXPECT_EQ(DigestOf(*FactoryObject(a.Name), a.Message), a.Digest) << a.Name << ", made early";
        EXPECT_EQ(DigestOf(*a.Create(), a.Message), a.Digest) << a.Name << ", made now";
    }
    EXPECT_EQ(DigestOf(gWhirlPoolObject, "abc"), DigestOf(*THashFactory::CreateWhirlPool(), "abc"));
}

// Each step built once, whether the start-up or a first use ran it, and
// reported with its own place among the builds.
TEST(EarlyObjects, EveryTableStepBuiltOnce)
{
    THashLibStartup::Initialize();
    EXPECT_TRUE(THashLibStartup::IsInitialized());
    std::set<int> orders;
    for (int i = 0; i < THashLibStartup::kTableStepCount; ++i) {
        const auto report = THashLibStartup::StepReport(static_cast<THashLibStartup::TTableStep>(i));
        EXPECT_EQ(report.Runs, 1) << "step " << i;
        EXPECT_GE(report.Order, 0) << "step " << i;
        EXPECT_LT(report.Order, THashLibStartup::kTableStepCount) << "step " << i;
        orders.insert(report.Order);
    }
    EXPECT_EQ(orders.size(), static_cast<size_t>(THashLibStartup::kTableStepCount));
}
