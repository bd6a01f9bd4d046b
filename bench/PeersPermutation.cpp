// Peers of GOST R 34.11-94, GOST R 34.11-2012, Snefru and Whirlpool. All
// deliver digests in our byte order, except Botan's GOST-34.11, whose
// CryptoPro S-boxes give other digests for the same work.
#include "PeerLibs.h"

namespace {

using namespace bench;

TMaybePeer SameWorkOtherSBoxes(TMaybePeer APeer)
{
    if (APeer.Peer) {
        APeer.Peer->Digest = nullptr;
        APeer.Peer->Note = "CryptoPro S-boxes: same work, other digest";
    }
    return APeer;
}

const bool registered =
    AddPeer("CreateGost", RhashPeer(RHASH_GOST94, "GOST94")) &&
    AddPeer("CreateGost", SameWorkOtherSBoxes(BotanPeer("GOST-34.11"))) &&
    AddPeer("CreateGOST3411_2012_256", RhashPeer(RHASH_GOST12_256, "GOST12-256")) &&
    AddPeer("CreateGOST3411_2012_256", BotanPeer("Streebog-256")) &&
    AddPeer("CreateGOST3411_2012_512", RhashPeer(RHASH_GOST12_512, "GOST12-512")) &&
    AddPeer("CreateGOST3411_2012_512", BotanPeer("Streebog-512")) &&
    AddPeer("CreateSnefru_8_128", RhashPeer(RHASH_SNEFRU128, "SNEFRU128")) &&
    AddPeer("CreateSnefru_8_256", RhashPeer(RHASH_SNEFRU256, "SNEFRU256")) &&
    AddPeer("CreateWhirlPool", OpenSslPeer("WHIRLPOOL")) && AddPeer("CreateWhirlPool", BotanPeer("Whirlpool"));

} // namespace
