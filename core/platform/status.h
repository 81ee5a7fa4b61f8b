#pragma once
// The outcome of an operation that can fail: success, or the message that
// says why, which the caller reports once, in its own program's words.
// New and touched code inside the core and the tools returns this (or
// Expected<T> where a value comes back); the functions the device
// description names keep their 1/0.

#include <optional>
#include <string>
#include <utility>

class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Failure(std::string message)
    {
        Status status;
        status.m_bFailed = true;
        status.m_message = std::move(message);
        return status;
    }

    bool IsOk() const { return !m_bFailed; }
    explicit operator bool() const { return !m_bFailed; }
    // Empty for success.
    const std::string& Message() const { return m_message; }

private:
    bool m_bFailed = false;
    std::string m_message;
};

// A value, or the failure that stopped the operation making it.
template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : m_value(std::move(value)) {}
    Expected(Status failure) : m_failure(std::move(failure)) {}

    bool IsOk() const { return m_value.has_value(); }
    explicit operator bool() const { return m_value.has_value(); }
    // Only when IsOk().
    T& Value() { return *m_value; }
    const T& Value() const { return *m_value; }
    // The failure's message; empty for success.
    const std::string& Message() const { return m_failure.Message(); }
    // The failure, to hand on to a caller.
    const Status& Failure() const { return m_failure; }

private:
    std::optional<T> m_value;
    Status m_failure;
};
