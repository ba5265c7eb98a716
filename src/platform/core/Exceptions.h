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

// The clipboard is held open by another program.
class EClipboardException : public Exception {
public:
    EClipboardException() : Exception("Cannot open clipboard") {}
};

// Text that does not convert to the number asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened or read.
class EFOpenError : public Exception {
public:
    EFOpenError() : Exception("Cannot open the file") {}
};

// An integer computation left its range; raised instead of letting the value wrap.
class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception("Integer overflow") {}
};

// A picture's data is not what its format promises, or is a kind this system does not read.
class EInvalidGraphic : public Exception {
public:
    explicit EInvalidGraphic(std::string Message = "Bitmap image is not valid")
        : Exception(std::move(Message)) {}
};

// A picture asked for something it cannot do: a row it does not have, a format it lacks.
class EInvalidGraphicOperation : public Exception {
public:
    explicit EInvalidGraphicOperation(std::string Message) : Exception(std::move(Message)) {}
};

class EListError : public Exception {
public:
    explicit EListError(int32_t Index)
        : Exception("List index out of bounds (" + std::to_string(Index) + ")") {}
};

// Memory for a picture could not be sized or reserved; the OS's own wording.
class EOutOfResources : public Exception {
public:
    EOutOfResources() : Exception("Not enough storage is available to process this command.") {}
};

// A registry key or value that could not be made, read or written; the platform's wording.
class ERegistryException : public Exception {
public:
    using Exception::Exception;

    static ERegistryException CreateKeyFailed(const std::string& Key) {
        return ERegistryException("Failed to create key " + Key);
    }
    static ERegistryException GetDataFailed(const std::string& Name) {
        return ERegistryException("Failed to get data for '" + Name + "'");
    }
    static ERegistryException SetDataFailed(const std::string& Name) {
        return ERegistryException("Failed to set data for '" + Name + "'");
    }
    static ERegistryException InvalidDataType(const std::string& Name) {
        return ERegistryException("Invalid data type for '" + Name + "'");
    }
};

// The program holds no resource of that name and kind.
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const std::string& Name) : Exception("Resource " + Name + " not found") {}
};

} // namespace nivora
