#pragma once
#include <vector>

namespace VRAXLibV3::OVFile {

// The listeners of one kind of event source, called in registration order. Listeners are not
// owned; they must outlive the source's run.
template <class Listener> class TEventTarget {
public:
    void AddListener(Listener* listener) {
        if (listener != nullptr) {
            m_listeners.push_back(listener);
        }
    }
    template <class F> void Send(F&& f) const {
        for (Listener* listener : m_listeners) {
            f(*listener);
        }
    }
    // The answer of the last listener; false with none.
    template <class F> bool Ask(F&& f) const {
        bool answer = false;
        for (Listener* listener : m_listeners) {
            answer = f(*listener);
        }
        return answer;
    }

private:
    std::vector<Listener*> m_listeners;
};

} // namespace VRAXLibV3::OVFile
