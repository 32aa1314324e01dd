#include "app/stl/CExtractor.h"

namespace VRAXLibV3::STL {

#define VRAX_CORE_EXTRACTOR_STATUS(...) VRAX_STL_DEFINE(CExtractorStatus, , __VA_ARGS__)
#define VRAX_CORE_EXTRACTOR_UPDATE_STATUS(...)                                                     \
    VRAX_STL_DEFINE(CExtractorUpdateStatus, , __VA_ARGS__)
#define VRAX_CORE_EXTRACTOR_UPDATE_STATUS_WIN(...)                                                 \
    VRAX_STL_DEFINE(CExtractorUpdateStatusWin, , __VA_ARGS__)
#define VRAX_CORE_EXTRACTOR_MANAGER(...) VRAX_STL_DEFINE(CExtractorManager, const, __VA_ARGS__)
#define VRAX_CORE_EXTRACTOR(...) VRAX_STL_DEFINE(CExtractor, , __VA_ARGS__)
#include "library/core/CoreOperations.def"

} // namespace VRAXLibV3::STL
