#pragma once
#include <cstdint>
#include <string>

namespace VRAX {

// Where extracted files go.
class COutputSetting {
public:
    // The numbers are those of the settings file.
    enum OUTPUT_LOCATION : std::int32_t {
        OUTPUT_LOCATION_FOLDER = 1,      // the folder in path; empty path = the desktop
        OUTPUT_LOCATION_ASK = 2,         // ask at each extraction
        OUTPUT_LOCATION_SOURCE = 3,      // the folder holding the locked file
        OUTPUT_LOCATION_APPLICATION = 4, // the folder holding the program
    };

    virtual ~COutputSetting() = default;

    static bool IsValidLocationType(std::int64_t value) {
        return value >= OUTPUT_LOCATION_FOLDER && value <= OUTPUT_LOCATION_APPLICATION;
    }

    OUTPUT_LOCATION locationType = OUTPUT_LOCATION_FOLDER;
    std::wstring path;
};

} // namespace VRAX
