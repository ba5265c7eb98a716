#pragma once

#include <exception>
#include <string>
#include <utility>

namespace nivora {

// Common base of every failure the system raises; it carries a fixed message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

} // namespace nivora
