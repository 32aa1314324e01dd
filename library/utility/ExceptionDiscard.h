#pragma once

namespace VRAXLibV3::Exception {

// Drops the exception being handled; call only inside a catch block. Releases a thrown
// IException pointer; anything else needs no clean-up. For failures that are deliberately not
// reported (a later or an earlier failure is the one that counts).
void DiscardCurrentException();

} // namespace VRAXLibV3::Exception
