#pragma once
#include <concepts>

#include "app/shell/IExtractProgressSink.h"
#include "app/shell/IExtractQuestions.h"
#include "app/shell/IExtractRunner.h"

namespace VRAX::PortableTivorn {

// The three faces of a front end the driver talks to during one extraction: its questions,
// where progress goes, and how workers are run. One object may play all three.
struct CExtractFrontEnd {
    IExtractQuestions& questions;
    IExtractProgressSink& progress;
    IExtractRunner& runner;

    CExtractFrontEnd(IExtractQuestions& q, IExtractProgressSink& p, IExtractRunner& r)
        : questions(q), progress(p), runner(r) {}
    // A front end that plays all three roles.
    template <class TAll>
    requires std::derived_from<TAll, IExtractQuestions> &&
        std::derived_from<TAll, IExtractProgressSink> && std::derived_from<TAll, IExtractRunner>
        CExtractFrontEnd(TAll& all) : questions(all), progress(all), runner(all) {}
};

} // namespace VRAX::PortableTivorn
