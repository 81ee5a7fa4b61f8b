#pragma once
// The devini tool: scrambles and unscrambles device INI files, shows the
// model that the loader builds from one, and builds one from its readable
// description.

#include "platform/status.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace devini {

// How a failed run is told on the standard error stream.
enum class FailureKind {
    Message,    // "devini: " and the message, on a line of its own
    Usage,      // the usage text alone: the command line is none that devini runs
    Unreported, // nothing: the help or version text, all the run had to say, did not reach its stream
};

// How a run ended: success, or a failure of a kind; a Message failure
// carries its message ("FILE: what went wrong"), which is printed once.
class [[nodiscard]] Outcome {
public:
    Outcome(Status status) : m_status(std::move(status)) {}
    static Outcome Failure(FailureKind kind)
    {
        Outcome outcome(Status::Failure(""));
        outcome.m_kind = kind;
        return outcome;
    }

    bool IsOk() const { return m_status.IsOk(); }
    FailureKind Kind() const { return m_kind; }
    // Empty for success and for the kinds without a message.
    const std::string& Message() const { return m_status.Message(); }

private:
    Status m_status;
    FailureKind m_kind = FailureKind::Message;
};

// Runs one devini command line (the arguments after the program name).
// Results go to out; nothing goes to the standard error stream, the
// failure comes back.
Outcome RunDevini(const std::vector<std::string>& args, std::FILE* out);

// What a run prints on the standard error stream: "devini: MESSAGE" for
// a Message failure, the usage text for a Usage one, nothing otherwise.
std::string ProgramMessages(const Outcome& outcome);

// The exit status of a run: 0 for success, 1 for every failure.
inline int ExitStatus(const Outcome& outcome) { return outcome.IsOk() ? 0 : 1; }

} // namespace devini
