#include "app/stl/CFileHashGenerator.h"

namespace VRAXLibV3::STL {

#define VRAX_CORE_FILE_HASH_GENERATOR_STATUS(...)                                                  \
    VRAX_STL_DEFINE(CFileHashGeneratorStatus, , __VA_ARGS__)
#define VRAX_CORE_FILE_HASH_GENERATOR_MANAGER(...)                                                 \
    VRAX_STL_DEFINE(CFileHashGeneratorManager, const, __VA_ARGS__)
#define VRAX_CORE_FILE_HASH_GENERATOR(...) VRAX_STL_DEFINE(CFileHashGenerator, , __VA_ARGS__)
#include "library/core/CoreOperations.def"

} // namespace VRAXLibV3::STL
