// Peers of MD2, RIPEMD, HAS-160, HAVAL, Tiger and Tiger2.
#include "PeerLibs.h"

#include "md/HlpTiger.h"

#include <cryptopp/ripemd.h>
#include <cryptopp/tiger.h>
// The macro must come before md2.h so that Crypto++ declares MD2 in the Weak namespace used in the
// registrations below.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md2.h>

namespace {

using namespace bench;

/// A peer whose digest is not ours to compare (another pass count or
/// padding byte, the same compression work or less): measured, not checked.
TMaybePeer Unchecked(TMaybePeer APeer, const std::string& ANote)
{
    // A peer that is absent passes through unchanged and keeps its Why.
    if (APeer.Peer) {
        // With Digest cleared, the peer is still timed but is left out of digest checks; the note
        // takes the place of the check.
        APeer.Peer->Digest = nullptr;
        APeer.Peer->Note = ANote;
    }
    return APeer;
}

/// mhash writes each Tiger word most significant byte first.
TMaybePeer MhashTiger()
{
    TMaybePeer peer = MhashPeer(MHASH_TIGER192, "TIGER192");
    if (peer.Peer)
        peer.Peer->Digest = [inner = peer.Peer->Digest](const TBytes& AData) {
            // inner is the original mhash digest, captured by value before Digest is replaced.
            TBytes d = inner(AData);
            // Each whole 8-byte word is reversed in place. A 24-byte digest is reversed at w = 0,
            // 8 and 16; trailing bytes short of a full word would be left as they are.
            for (size_t w = 0; w + 8 <= d.size(); w += 8) std::reverse(d.begin() + w, d.begin() + w + 8);
            return d;
        };
    return peer;
}

/// Tiger with a pass count the factory does not offer, through the base class.
TRow TigerRow(uint8_t APasses, std::vector<TMaybePeer> APeers)
{
    // A full row is built rather than a peer, because the factory offers no entry for this pass
    // count.
    TRow row;
    row.Algorithm = "Tiger_192 (" + std::to_string(APasses) + ")";
    // The timed object and the digest object are two separate instances, so computing the digest
    // never touches the state of the one being timed.
    auto hash = std::make_shared<HashLib::TTiger>(24, APasses);
    row.Ours = LibraryRun(hash);
    row.OursDigest = LibraryDigest(std::make_shared<HashLib::TTiger>(24, APasses));
    // Peers that are present move into the row; absent ones leave their Why in Notes, so the
    // report says why a library is missing.
    for (TMaybePeer& p : APeers) {
        if (p.Peer)
            row.Peers.push_back(std::move(*p.Peer));
        else
            row.Notes.push_back(p.Why);
    }
    return row;
}

// These notes are shared by the five HAVAL entries and the three Tiger2 entries.
const char* kHaval3 = "3 passes, ours 5: 3/5 of the work, not compared";
const char* kTiger2 = "Tiger: same work, first padding byte differs";

// Tiger_128 and Tiger_160 are checked against Botan's Tiger with 16- and 20-byte output and 5
// passes. Pass counts 3 and 4 get rows of their own through TigerRow.
const bool registered =
    AddPeer("CreateMD2", OpenSslPeer("MD2")) &&
    AddPeer("CreateMD2", CryptoppPeer<CryptoPP::Weak::MD2>("MD2")) &&
    AddPeer("CreateMD2", MhashPeer(MHASH_MD2, "MD2")) &&
    AddPeer("CreateRIPEMD128", CryptoppPeer<CryptoPP::RIPEMD128>("RIPEMD128")) &&
    AddPeer("CreateRIPEMD128", MhashPeer(MHASH_RIPEMD128, "RIPEMD128")) &&
    AddPeer("CreateRIPEMD160", OpenSslPeer("RIPEMD160")) &&
    AddPeer("CreateRIPEMD160", CryptoppPeer<CryptoPP::RIPEMD160>("RIPEMD160")) &&
    AddPeer("CreateRIPEMD160", BotanPeer("RIPEMD-160")) &&
    AddPeer("CreateRIPEMD160", RhashPeer(RHASH_RIPEMD160, "RIPEMD160")) &&
    AddPeer("CreateRIPEMD256", CryptoppPeer<CryptoPP::RIPEMD256>("RIPEMD256")) &&
    AddPeer("CreateRIPEMD256", MhashPeer(MHASH_RIPEMD256, "RIPEMD256")) &&
    AddPeer("CreateRIPEMD320", CryptoppPeer<CryptoPP::RIPEMD320>("RIPEMD320")) &&
    AddPeer("CreateRIPEMD320", MhashPeer(MHASH_RIPEMD320, "RIPEMD320")) &&
    AddPeer("CreateHAS160", RhashPeer(RHASH_HAS160, "HAS160")) &&
    AddPeer("CreateHaval_5_128", Unchecked(MhashPeer(MHASH_HAVAL128, "HAVAL128"), kHaval3)) &&
    AddPeer("CreateHaval_5_160", Unchecked(MhashPeer(MHASH_HAVAL160, "HAVAL160"), kHaval3)) &&
    AddPeer("CreateHaval_5_192", Unchecked(MhashPeer(MHASH_HAVAL192, "HAVAL192"), kHaval3)) &&
    AddPeer("CreateHaval_5_224", Unchecked(MhashPeer(MHASH_HAVAL224, "HAVAL224"), kHaval3)) &&
    AddPeer("CreateHaval_5_256", Unchecked(MhashPeer(MHASH_HAVAL256, "HAVAL256"), kHaval3)) &&
    AddPeer("CreateTiger_128", BotanPeer("Tiger(16,5)")) && AddPeer("CreateTiger_160", BotanPeer("Tiger(20,5)")) &&
    AddPeer("CreateTiger_192", BotanPeer("Tiger(24,5)")) &&
    AddPeer("CreateTiger2_128", Unchecked(BotanPeer("Tiger(16,5)"), kTiger2)) &&
    AddPeer("CreateTiger2_160", Unchecked(BotanPeer("Tiger(20,5)"), kTiger2)) &&
    AddPeer("CreateTiger2_192", Unchecked(BotanPeer("Tiger(24,5)"), kTiger2)) &&
    AddRow(TigerRow(3, {RhashPeer(RHASH_TIGER, "TIGER"), BotanPeer("Tiger(24,3)"),
                        CryptoppPeer<CryptoPP::Tiger>("Tiger"), MhashTiger()})) &&
    AddRow(TigerRow(4, {BotanPeer("Tiger(24,4)")}));

} // namespace
