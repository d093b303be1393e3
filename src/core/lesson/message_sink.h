#pragma once

#include <string_view>

namespace kelo {

// The modal message box, as the core sees it: the call returns once the user has closed the box.
// Texts are UTF-8.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(std::string_view text) = 0;
};

} // namespace kelo
