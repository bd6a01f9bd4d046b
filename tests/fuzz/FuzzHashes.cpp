// Random bytes in random splits to every variant of the library, keyed and
// configured ones with keys and parameters from the input: the digest must
// be that of ComputeBytes of the whole message, and a Clone taken anywhere
// must go on alike.
#include "FuzzInput.h"

#include "core/HlpHashLibException.h"
#include "factory/HlpHashFactory.h"
#include "sponge/HlpBlake2BParams.h"
#include "sponge/HlpBlake2SParams.h"

#include <functional>

using namespace HashLib;

namespace {

// Names() fetches the factory's name list once and keeps it in a static, so every run picks from
// the same list in the same order; Variant's range of picks depends on its size.
const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = THashFactory::Names();
    return names;
}

using TKeyedCreate = IHashWithKeyPtr (*)();
// These keyed constructors serve Variant's first extra pick: an input byte modulo
// std::size(kKeyed) chooses one, and it gets a key of that hash's own key length.
const TKeyedCreate kKeyed[] = {&THashFactory::CreateXXHash32,           &THashFactory::CreateXXHash64,
                               &THashFactory::CreateMurmur2_64,         &THashFactory::CreateMurmurHash3_x86_128,
                               &THashFactory::CreateMurmurHash3_x64_128, &THashFactory::CreateSipHash2_4};

template <typename TConfig, typename TTreeConfig, typename ACreate>
std::function<IHashPtr()> Blake2(fuzz::TInput& AIn, int32_t AMaxSize, ACreate ACreateHash)
{
    // The digest size runs from 1 to AMaxSize: for Blake2B a byte of 200 gives 200 % 64 + 1 = 9.
    // The key takes 0 to AMaxSize bytes.
    auto config = std::make_shared<TConfig>(static_cast<int32_t>(1 + AIn.Byte() % AMaxSize));
    config->SetKey(AIn.Bytes(AIn.Byte() % (AMaxSize + 1)));
    // Salt and personalisation are 16 bytes for Blake2B and 8 for Blake2S; near the input's end
    // Bytes hands back fewer, and the library's refusal is caught by the caller as
    // EHashLibException.
    const size_t saltLength = AMaxSize == 64 ? 16 : 8;
    if (AIn.Byte() & 1) config->SetSalt(AIn.Bytes(saltLength));
    if (AIn.Byte() & 1) config->SetPersonalisation(AIn.Bytes(saltLength));
    std::shared_ptr<TTreeConfig> tree;
    if (AIn.Byte() & 1) {
        tree = std::make_shared<TTreeConfig>();
        tree->SetFanOut(AIn.Byte());
        // The maximum depth stays within 1 to 255 and is never zero; the other tree fields take
        // any input value.
        tree->SetMaxDepth(static_cast<uint8_t>(1 + AIn.Byte() % 255));
        tree->SetNodeDepth(AIn.Byte());
        tree->SetInnerHashSize(static_cast<uint8_t>(AIn.Byte() % (AMaxSize + 1)));
        tree->SetLeafSize(AIn.Number(0xFFFF) * 977u);
        tree->SetNodeOffset(AIn.Number(0xFFFF));
        tree->SetIsLastNode(AIn.Byte() & 1);
    }
    // Every object gets copies: a configuration is shared by reference.
    return [=] {
        // A run without a tree configuration passes a null pointer to the factory on every call.
        std::shared_ptr<TTreeConfig> t = tree ? std::static_pointer_cast<TTreeConfig>(tree->Clone()) : nullptr;
        return ACreateHash(config->Clone(), t);
    };
}

/// The variant the input names, as a way to make fresh objects of it.
std::function<IHashPtr()> Variant(fuzz::TInput& AIn)
{
    // Picks run from 0 to the name count plus four: picks below the count name a factory variant,
    // and the five above it map in order to keyed, Blake2B, Blake2S, Snefru and Blake3. With 100
    // names, a pick of 102 gives case 2, Blake2S.
    const uint32_t pick = AIn.Number(static_cast<uint32_t>(Names().size()) + 5);
    if (pick < Names().size()) return THashFactory::Find(Names()[pick]);
    switch (pick - Names().size()) {
    case 0: {
        const TKeyedCreate create = kKeyed[AIn.Byte() % std::size(kKeyed)];
        // A throwaway object is made only to learn the key length to read from the input.
        const uint32_t length = static_cast<uint32_t>(create()->GetKeyLength().GetValue());
        const TBytes key = AIn.Bytes(length);
        return [=] {
            IHashWithKeyPtr h = create();
            h->SetKey(key);
            return h;
        };
    }
    case 1:
        return Blake2<TBlake2BConfig, TBlake2BTreeConfig>(AIn, 64, [](auto AConfig, auto ATree) {
            return THashFactory::CreateBlake2B(AConfig, ATree);
        });
    case 2:
        return Blake2<TBlake2SConfig, TBlake2STreeConfig>(AIn, 32, [](auto AConfig, auto ATree) {
            return THashFactory::CreateBlake2S(AConfig, ATree);
        });
    case 3: {
        const int32_t level = 1 + AIn.Byte() % 8;
        const uint8_t size = AIn.Byte() & 1 ? 32 : 16;
        return [=] { return THashFactory::CreateSnefru(level, size); };
    }
    default: {
        const TBytes key = AIn.Byte() & 1 ? AIn.Bytes(32) : TBytes();
        return [=] { return THashFactory::CreateBlake3_256(key); };
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    fuzz::TInput in(AData, ASize);
    std::function<IHashPtr()> create;
    IHashPtr h;
    try {
        create = Variant(in);
        // Find may hand back an empty function; that case and a null hash end the run without a
        // check.
        h = create ? create() : nullptr;
    } catch (const EHashLibException&) {
        return 0; // parameters the library refuses, as it must
    }
    if (!h) return 0;
    // One to 16 pieces of 0 to 599 bytes each; the loop's last pass, i equal to pieces, feeds
    // whatever is left.
    const uint32_t pieces = 1 + in.Byte() % 16;
    std::vector<uint32_t> lengths;
    for (uint32_t i = 0; i < pieces; ++i) lengths.push_back(in.Number(600));
    // The clone is taken before piece clonePiece is fed, so a value equal to pieces clones after
    // all listed pieces, before the remainder.
    const uint32_t clonePiece = in.Byte() % (pieces + 1);
    const TBytes msg = in.Rest();

    // The expected digest comes from a separate fresh object, so nothing done to h can affect it.
    const std::string expected = create()->ComputeBytes(msg)->ToString();
    h->Initialize();
    IHashPtr copy;
    size_t at = 0;
    for (uint32_t i = 0; i <= pieces; ++i) {
        if (i == clonePiece) copy = h->Clone();
        // Each length is cut to what remains: for lengths {5, 500} and a 100-byte message, the
        // pieces take 5, then 95, and the last pass takes 0.
        const size_t n = i < pieces ? std::min<size_t>(lengths[i], msg.size() - at) : msg.size() - at;
        // Odd passes feed through the raw-pointer call and even ones through the vector-and-offset
        // call, so both entry points see the message.
        if (i % 2) h->TransformUntyped(msg.data() + at, static_cast<int64_t>(n));
        else h->TransformBytes(msg, static_cast<int32_t>(at), static_cast<int32_t>(n));
        at += n;
    }
    if (h->TransformFinal()->ToString() != expected) fuzz::Fail(h->GetName() + ": split digest differs");
    // The copy goes on with the rest of the message in one call.
    size_t copied = 0;
    // The same clipping as the main loop recomputes how many bytes had been fed when the clone was
    // taken.
    for (uint32_t i = 0; i < clonePiece && i < pieces; ++i) copied += std::min<size_t>(lengths[i], msg.size() - copied);
    copy->TransformBytes(msg, static_cast<int32_t>(copied), static_cast<int32_t>(msg.size() - copied));
    if (copy->TransformFinal()->ToString() != expected) fuzz::Fail(h->GetName() + ": clone's digest differs");
    // The copy is reused here after TransformFinal, and its ComputeBytes result must be as long as
    // h reports its hash to be.
    if (h->GetHashSize() != static_cast<int32_t>(copy->ComputeBytes(msg)->GetBytes().size()))
        fuzz::Fail(h->GetName() + ": digest size");
    return 0;
}
