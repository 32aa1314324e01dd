/*
 * Converts the general block's DOS dates and times into file times, and gives an extraction item
 * its display path and its attribute record.
 */
#include "library/container/format/CFileExtractorData.h"

#include <chrono>

#include "library/utility/FileTime.h"

namespace VRAXLibV3::OVFile {

std::uint64_t DosDateTimeToFileTime(std::uint16_t date, std::uint16_t time) {
    using namespace std::chrono;
    // The date bits hold the day in 0-4, the month in 5-8 and the years since 1980 in 9-15. A day
    // or month of 0, or a day past the month's end, fails ok() and yields 0.
    const unsigned day = date & 0x1F;
    const unsigned month = (date >> 5) & 0x0F;
    const int year = 1980 + (date >> 9);
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                             std::chrono::day{day}};
    if (date == 0 || !ymd.ok()) {
        return 0;
    }
    const unsigned hours = time >> 11;
    const unsigned minutes = (time >> 5) & 0x3F;
    // The field counts two-second steps: 29 gives 58 seconds, while 30 and 31 give 60 and 62 and
    // are refused.
    const unsigned seconds = (time & 0x1F) * 2;
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return 0;
    }
    const std::int64_t days = sys_days{ymd}.time_since_epoch().count();
    return utility::UnixToFileTime(days * 86400 + hours * 3600 + minutes * 60 + seconds);
}

std::wstring CFileExtractorData::Path() const {
    const std::wstring base = baseFolder != nullptr ? *baseFolder : std::wstring();
    return node != nullptr ? CItemPathTree::Path(base, *node) : base;
}

CWinFileAttributeData CFileExtractorData::Record() const {
    if (windows) {
        return *windows;
    }
    CWinFileAttributeData record;
    if (general == nullptr) {
        return record;
    }
    const auto& g = general->general;
    record.attributes = g.attributes & OVFILE_ATTRIBUTE_GENERAL_MASK;
    record.creationTime = DosDateTimeToFileTime(g.creationDate, g.creationTime);
    record.accessTime = DosDateTimeToFileTime(g.accessDate, g.accessTime);
    record.writeTime = DosDateTimeToFileTime(g.writeDate, g.writeTime);
    // The 64-bit size splits into two halves: 0x100000005 gives sizeHigh 1 and sizeLow 5.
    record.sizeHigh = static_cast<std::uint32_t>(g.fileSize >> 32);
    record.sizeLow = static_cast<std::uint32_t>(g.fileSize);
    return record;
}

} // namespace VRAXLibV3::OVFile
