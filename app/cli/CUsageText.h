#pragma once

namespace VRAX::Cli {

// The text of --help, also printed after a usage error.
class CUsageText {
public:
    // In Japanese when the user's locale names Japanese; in English otherwise (also under
    // C/POSIX, where scripts may read it).
    static const char* Get();
    static const char* Get(bool japanese);
};

} // namespace VRAX::Cli
