#pragma once
// Known answers of every table-driven variant, each on a message that runs
// its tables: "abc" as librhash digests it (Snefru, GOST R 34.11-94 with
// the test parameters, Streebog, Whirlpool) and Grindahl's worked digests
// of the empty message. A digest from tables not yet built is none of them.
#include "factory/HlpHashFactory.h"

#include <string>

namespace testutil {

struct TTableAnswer {
    const char* Name;
    HashLib::IHashPtr (*Create)();
    const char* Message;
    const char* Digest; // upper-case, as ToString gives it
};

inline const TTableAnswer kTableAnswers[] = {
    {"Grindahl256", &HashLib::THashFactory::CreateGrindahl256, "",
     "45A7600159AF54AE110FCB6EA0F38AD57875EAC814F74D2CBC247D28C89923E6"},
    {"Grindahl512", &HashLib::THashFactory::CreateGrindahl512, "",
     "EE0BA85F90B6D232430BA43DD0EDD008462591816962A355602ED214FAAE54A9"
     "A4607D6F577CE950421FF58AEA53F51A7A9F5CCA894C3776104D43568FEA1207"},
    {"WhirlPool", &HashLib::THashFactory::CreateWhirlPool, "abc",
     "4E2448A4C6F486BB16B6562C73B4020BF3043E3A731BCE721AE1B303D97E6D4C"
     "7181EEBDB6C57E277D0E34957114CBD6C797FC9D95D8B582D225292076D4EEF5"},
    {"Snefru_8_128", &HashLib::THashFactory::CreateSnefru_8_128, "abc", "553D0648928299A0F22A275A02C83B10"},
    {"Snefru_8_256", &HashLib::THashFactory::CreateSnefru_8_256, "abc",
     "7D033205647A2AF3DC8339F6CB25643C33EBC622D32979C4B612B02C4903031B"},
    {"Gost", &HashLib::THashFactory::CreateGost, "abc",
     "F3134348C44FB1B2A277729E2285EBB5CB5E0F29C975BC753B70497C06A4D51D"},
    {"GOST3411_2012_256", &HashLib::THashFactory::CreateGOST3411_2012_256, "abc",
     "4E2919CF137ED41EC4FB6270C61826CC4FFFB660341E0AF3688CD0626D23B481"},
    {"GOST3411_2012_512", &HashLib::THashFactory::CreateGOST3411_2012_512, "abc",
     "28156E28317DA7C98F4FE2BED6B542D0DAB85BB224445FCEDAF75D46E26D7EB8"
     "D5997F3E0915DD6B7F0AAB08D9C8BEB0D8C64BAE2AB8B3C8C6BC53B3BF0DB728"},
};

/// AHash's digest of AMessage, as ToString gives it.
inline std::string DigestOf(HashLib::IHash& AHash, const std::string& AMessage)
{
    return AHash.ComputeBytes(HashLib::TBytes(AMessage.begin(), AMessage.end()))->ToString();
}

} // namespace testutil
