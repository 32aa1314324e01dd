#pragma once
#include <cstddef>
#include <functional>

namespace VRAXLibV3 {

// Runs the parts of one piece of work, some of them on other threads. Parts are independent;
// Run returns once every part has run, rethrowing the first failure.
class IPartRunner {
public:
    virtual ~IPartRunner() = default;
    virtual void Run(std::size_t parts, const std::function<void(std::size_t)>& part) = 0;
};

} // namespace VRAXLibV3
