/*
 * Defines the cloning for the 64-bit-word RadioGatun hasher.
 */
#include "permutation/HlpRadioGatun64.h"

namespace HashLib {

IHashPtr TRadioGatun64::Clone() const { return CloneOf(*this); }

} // namespace HashLib
