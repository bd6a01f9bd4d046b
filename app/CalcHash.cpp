/*
 * Computes a file's digest for a list entry and runs the Calc hash action through ICalcHashView.
 * The action clears the result, shows the wait caption and repaints, times ComputeEntryText with
 * ATick, then shows the elapsed time. CRC rows use the local routines; the rest go through the
 * library factory by create name.
 */
#include "CalcHash.h"

#include "Actions.h"
#include "AlgorithmList.h"
#include "Crc.h"
#include "Formatting.h"

#include "factory/HlpHashFactory.h"
#include "core/HlpHashResult.h"
#include "core/HlpIHash.h"
#include "core/HlpStreams.h"

#include <ctime>

using namespace HashLib;

namespace {
std::string LowerAZ(std::string AText)
{
    for (char& c : AText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return AText;
}
} // namespace

uint64_t MonotonicTickMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

std::string ComputeEntryText(int AIndex, const std::string& AFileName)
{
    if (AIndex < 0 || AIndex >= kAlgorithmCount) return std::string();
    const TAlgorithmEntry& entry = AlgorithmList()[static_cast<size_t>(AIndex)];
    switch (entry.Kind) {
    case TEntryKind::Crc32:
        return LowerHex(FileCrc32(AFileName), 8);
    case TEntryKind::Crc64:
        return LowerHex(FileCrc64(AFileName), 8);
    case TEntryKind::Library:
        break;
    }
    // An algorithm not yet in the library computes nothing, like no selection.
    const THashFactory::TCreateFunction create = THashFactory::Find(entry.CreateName);
    if (!create) return std::string();
    const IHashPtr hash = create();
    const std::string text = hash->ComputeFile(AFileName, 0, -1)->ToString(false);
    // Only rows flagged UpperCase keep the library's text; the others are lowered in A-Z only.
    return entry.UpperCase ? text : LowerAZ(text);
}

void CalcHashAction(ICalcHashView& AView, TTickFunction ATick)
{
    AView.SetResultText(std::string());
    if (!FileExists(AView.FileText())) return;
    AView.SetStatusCaption(kPleaseWait);
    AView.Repaint();
    const auto start = static_cast<uint32_t>(ATick());
    const int index = AView.SelectedIndex();
    // The unsigned cast turns -1 into a huge value, so with nothing selected no digest is
    // computed, but the time is still shown.
    if (static_cast<uint32_t>(index) <= static_cast<uint32_t>(kAlgorithmCount - 1)) {
        AView.SetResultText(ComputeEntryText(index, AView.FileText()));
    }
    // 32-bit subtraction survives wrap: start 0xFFFFFF00 and end 0x64 give 356 ms.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(ATick()) - start);
    AView.SetStatusCaption(std::string(kCalcTimePrefix) + FormatElapsed(elapsed));
}
