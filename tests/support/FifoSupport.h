#pragma once
#include <functional>
#include <string>

namespace tivorn::test {

// Makes a FIFO at path and runs call on another thread; true when it returned within a
// second. A call stuck opening or reading the FIFO is released by opening its writing end,
// so that a failing test still ends.
bool ReturnsPromptlyOnFifo(const std::string& path, const std::function<void()>& call);

} // namespace tivorn::test
