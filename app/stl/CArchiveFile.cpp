#include "app/stl/CArchiveFile.h"

namespace VRAXLibV3::STL {

#define VRAX_CORE_ARCHIVE_FILE(...) VRAX_STL_DEFINE(CArchiveFile, , __VA_ARGS__)
#define VRAX_CORE_MULTI_AUTH_PARAM(...) VRAX_STL_DEFINE(CMultiAuthParam, , __VA_ARGS__)
#include "library/core/CoreOperations.def"

} // namespace VRAXLibV3::STL
