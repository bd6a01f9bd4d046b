/*
 * Defines the cloning for the 32-bit-word RadioGatun hasher.
 */
#include "permutation/HlpRadioGatun32.h"

namespace HashLib {

IHashPtr TRadioGatun32::Clone() const { return CloneOf(*this); }

} // namespace HashLib
