// Peers of MD4, MD5, SHA-0, SHA-1 and SHA-2.
#include "BenchPeers.h"
#include "PeerLibs.h"

#include "factory/HlpHashFactory.h"

namespace {

using namespace bench;

// Nothing else implements SHA-0; SHA-1 has the same compression work.
TMaybePeer OurSha1()
{
    // No Digest is set, so this peer is only timed and is never checked against SHA-0's output.
    TPeer peer;
    peer.Label = "ours SHA1";
    // LibraryRun times the library's own SHA-1 object from the factory, the closest work available
    // for SHA-0.
    peer.Run = LibraryRun(HashLib::THashFactory::CreateSHA1());
    peer.Note = "reference: own code, not independent";
    return {peer, {}};
}

// One factory name may receive several peers, such as CreateSHA1 with OpenSSL and Botan. The &&
// chain stops adding at the first AddPeer that returns false.
const bool registered = AddPeer("CreateMD4", OpenSslPeer("MD4")) && AddPeer("CreateMD5", OpenSslPeer("MD5")) &&
                        AddPeer("CreateSHA0", OurSha1()) && AddPeer("CreateSHA1", OpenSslPeer("SHA1")) &&
                        AddPeer("CreateSHA1", BotanPeer("SHA-1")) &&
                        AddPeer("CreateSHA2_224", OpenSslPeer("SHA224")) &&
                        AddPeer("CreateSHA2_224", BotanPeer("SHA-224")) &&
                        AddPeer("CreateSHA2_256", OpenSslPeer("SHA256")) &&
                        AddPeer("CreateSHA2_256", BotanPeer("SHA-256")) &&
                        AddPeer("CreateSHA2_384", OpenSslPeer("SHA384")) &&
                        AddPeer("CreateSHA2_384", BotanPeer("SHA-384")) &&
                        AddPeer("CreateSHA2_512", OpenSslPeer("SHA512")) &&
                        AddPeer("CreateSHA2_512", BotanPeer("SHA-512")) &&
                        AddPeer("CreateSHA2_512_224", OpenSslPeer("SHA512-224")) &&
                        AddPeer("CreateSHA2_512_256", OpenSslPeer("SHA512-256")) &&
                        AddPeer("CreateSHA2_512_256", BotanPeer("SHA-512-256"));

} // namespace
