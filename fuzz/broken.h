#pragma once

#include <string>

namespace quill::hostile {

// A property that a check found broken; the check reports what.
struct Broken {
    std::string what;
};

inline void Require(bool holds, const std::string& what) {
    if (!holds)
        throw Broken{what};
}

} // namespace quill::hostile
