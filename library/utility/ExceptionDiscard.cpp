#include "library/utility/ExceptionDiscard.h"

#include "library/utility/CObjectRelease.h"
#include "library/utility/IException.h"

namespace VRAXLibV3::Exception {

void DiscardCurrentException() {
    try {
        throw;
    } catch (IException* e) {
        utility::CObjectRelease<IException*> hold(e);
    } catch (...) {
    }
}

} // namespace VRAXLibV3::Exception
